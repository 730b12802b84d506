#pragma once
// The one kit of builders every scene and resource uses for the world: parts
// with meshes and colliders, trigger zones and merged meshes for big scenery.
// Interface pieces (labels, buttons, gauges) are the look kit's: ui_style.h.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace ov::content {

// --- scene parts ------------------------------------------------------------------------

// An empty object under `parent` (a root object when null), at a local pose.
SceneObject& child(Engine& e, Transform* parent, const std::string& name, Vec3 at = {}, Vec3 euler = {});
// A visible part: a generated mesh scaled to `size`.
SceneObject& part(Engine& e, Transform* parent, const std::string& name, MeshKind kind, Vec3 at, Vec3 size,
                  Color color, Color glow = Color::black(), Vec3 euler = {});
// A visible part drawn from a built mesh (in the object's space).
SceneObject& meshPart(Engine& e, Transform* parent, const std::string& name, std::shared_ptr<const MeshData> mesh,
                      Material material, float cullDistance = 0);
BoxCollider& solid(SceneObject& o, Vec3 center, Vec3 size, bool trigger = false);
// A spot light on `o`, shining along its forward axis; `angle` is the cone's full width in degrees.
Light& spotLight(SceneObject& o, Color color, float intensity, float range, float angle);
// A box trigger zone with a tag, its centre `at` (local to the parent).
SceneObject& triggerZone(Engine& e, Transform* parent, const std::string& name, Vec3 at, float yawDegrees, Vec3 size,
                         const std::string& tag = "");

// --- merged meshes -------------------------------------------------------------------------

// Collects many simple shapes into one mesh with vertex colours and uvs in
// metres, so a whole area of scenery is one draw.
class MeshBuilder {
 public:
  void box(Vec3 center, Vec3 size, Color color, Quat rotation = Quat::identity());
  // A gable roof over a box of `size` (x wide, z long), its ridge along z.
  void gable(Vec3 baseCenter, Vec3 size, Color color, Quat rotation = Quat::identity());
  void cylinder(Vec3 center, float radius, float height, Color color, int segments = 12,
                Quat rotation = Quat::identity());
  void cone(Vec3 baseCenter, float radius, float height, Color color, int segments = 10);
  // A low-poly ellipsoid of `radii`, `rings` bands from pole to pole, smooth
  // normals: tree crowns, bushes, rounded rocks.
  void blob(Vec3 center, Vec3 radii, Color color, int segments = 6, int rings = 3);
  // A flat ring (a cylinder with a round hole, its bottom left open), upright
  // around `center`: a rim that draws no pixels under what fills its hole.
  void ring(Vec3 center, float innerRadius, float outerRadius, float height, Color color, int segments = 24);
  // A slab over x min.x..max.x, z min.y..max.y, from height y0 to y1, with a
  // round hole through it (a polygon of `segments` sides, its corners where
  // ring() puts them): paving round a turntable or a pit that fills the hole.
  // Uvs in metres from the slab's centre.
  void slabWithHole(Vec2 min, Vec2 max, float y0, float y1, Vec2 holeCenter, float holeRadius, Color color,
                    int segments = 24);
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color);  // counter-clockwise seen from the front
  // The same, turned to face `outward` whatever the corners' order.
  void quadFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Color color);
  // A side profile (z, y; convex) extruded across x from x0 to x1, every
  // edge bevelled by `bevel`: cabs, bonnets, tanks with soft corners.
  void bevelledPrism(const std::vector<Vec2>& profile, float x0, float x1, float bevel, Color color);
  // A strip along a polyline at `offset` metres to the right, `width` wide,
  // lifted by `lift`; uvs run along it (v) and across it (u).
  // With `ground`, every vertex sits `lift` over ground(x, z) instead.
  void ribbon(const std::vector<Vec3>& line, float offset, float width, float lift, Color color,
              const std::function<float(float, float)>& ground = {});
  // A flat rectangle (x0..x1, z0..z1 in a frame at `origin` turned by `yaw`)
  // cut into cells of `step` metres that follow ground(x, z) + lift.
  void groundPatch(Vec3 origin, float yawDegrees, Vec2 min, Vec2 max, float step, float lift, Color color,
                   const std::function<float(float, float)>& ground);
  void append(const MeshData& mesh);
  bool empty() const { return data_.positions.empty(); }
  size_t vertexCount() const { return data_.positions.size(); }
  std::shared_ptr<const MeshData> build();

 private:
  uint32_t vertex(Vec3 p, Vec3 n, Color c, Vec2 uv);
  void triangle(uint32_t a, uint32_t b, uint32_t c);
  MeshData data_;
};

}  // namespace ov::content
