/*
 * Assembles the practice yard in the engine's scene and returns pointers to the pieces the
 * tutorial works with. The paving, fence and shed are drawn in one mesh, while their collision
 * comes from separate boxes built from the same constants, so a moved fence or shed stays solid
 * where it is seen. The truck and trailer are found among the engine's resources by path, so those
 * must be registered before buildPracticeGround is called; if one is not found, it throws.
 */
#include "content/assets/tutorial_ground.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "content/kit/kit.h"
#include "content/screens/minimap_view.h"
#include "platform/physics.h"
#include "platform/sky.h"
#include "vehicle/TrailerScriptUpdated.h"
#include "world/MiniMapFollower.h"

namespace ov::content {

namespace {

// kTutorialTruckStart has the same x of 14, which puts the waiting truck on the right straight;
// change one and the other must follow.
constexpr float kLoopHalfWidth = 14;   // centre line of the two straights, metres from the middle
constexpr float kLoopHalfLength = 26;  // where the straights end and the bends begin
constexpr float kRoadWidth = 7;
constexpr float kYardHalfSize = 55;
const Color kGrass{0.34f, 0.45f, 0.27f};
const Color kAsphalt{0.26f, 0.26f, 0.28f};
const Color kPaint{0.92f, 0.92f, 0.88f};
const Color kCone{1, 0.45f, 0.05f};
const Color kFence{0.55f, 0.5f, 0.44f};
constexpr Vec3 kShed{-38, 3, 38};
constexpr Vec3 kShedSize{14, 6, 10};

struct FenceSide {
  Vec3 at, size;
};
std::vector<FenceSide> fenceSides() {
  const float h = kYardHalfSize;
  return {{{0, 1, -h}, {2 * h, 2, 0.6f}}, {{0, 1, h}, {2 * h, 2, 0.6f}}, {{-h, 1, 0}, {0.6f, 2, 2 * h}},
          {{h, 1, 0}, {0.6f, 2, 2 * h}}};
}

// The yard's fixed scenery in one mesh: paving, the loop with its centre
// dashes, the bay lines, the fence and a shed by the gate.
std::shared_ptr<const MeshData> sceneryMesh() {
  MeshBuilder m;
  m.box({0, 0.01f, 0}, {2 * kYardHalfSize, 0.02f, 2 * kYardHalfSize}, Color(0.36f, 0.36f, 0.37f));
  std::vector<Vec3> loop;
  constexpr int kBendPoints = 16;
  // Each pass lays one bend of 17 points. The first runs from (14, 26) over z = 40 to (-14, 26),
  // the second from (-14, -26) round to (14, -26), so the left straight is simply the gap between
  // them, and repeating the first point closes the right one.
  for (float end : {1.0f, -1.0f})
    for (int i = 0; i <= kBendPoints; ++i) {
      float angle = kPi * float(i) / kBendPoints;  // from +x round to -x
      float x = end * kLoopHalfWidth * std::cos(angle);
      loop.push_back({x, 0, end * (kLoopHalfLength + kLoopHalfWidth * std::sin(angle))});
    }
  loop.push_back(loop.front());
  m.ribbon(loop, 0, kRoadWidth, 0.03f, kAsphalt);
  // Dashes start at z = -24 and repeat every 6 m up to 24, nine to a side. Their boxes span
  // heights 0.04 to 0.05, above the paving's top at 0.02, so the two surfaces do not flicker
  // through each other.
  for (float x : {-kLoopHalfWidth, kLoopHalfWidth})
    for (float z = -kLoopHalfLength + 2; z < kLoopHalfLength; z += 6) m.box({x, 0.045f, z}, {0.2f, 0.01f, 2.5f}, kPaint);
  for (float x : {-2.6f, 2.6f}) m.box(kTutorialTrailerSpot + Vec3{x, 0.04f, 6}, {0.15f, 0.01f, 26}, kPaint);
  for (const FenceSide& side : fenceSides()) m.box(side.at, side.size, kFence);
  m.box(kShed, kShedSize, Color(0.62f, 0.3f, 0.22f));
  m.gable(kShed + Vec3{0, kShedSize.y / 2, 0}, {kShedSize.x, 1.6f, kShedSize.z}, Color(0.3f, 0.3f, 0.33f));
  return m.build();
}

void buildGroundAndScenery(Engine& e, SceneObject& yard) {
  // The collider is 1 m thick and centred half a metre down, which brings its top to y = 0, level
  // with the grass.
  SceneObject& ground = child(e, &yard.transform(), "Ground", {0, -0.5f, 0});
  solid(ground, {}, {400, 1, 400});
  part(e, &yard.transform(), "Grass", MeshKind::Plane, {0, 0, 0}, {400, 1, 400}, kGrass);
  meshPart(e, &yard.transform(), "Scenery", sceneryMesh(), Material{"Scenery", Color::white()});
  for (const FenceSide& side : fenceSides()) solid(child(e, &yard.transform(), "Fence"), side.at, side.size);
  solid(child(e, &yard.transform(), "Shed"), kShed, kShedSize);
}

// A slalom on the left straight and a bay round the parked trailer. The
// cones are light enough to knock over.
void buildCones(Engine& e, SceneObject& yard) {
  SceneObject& cones = child(e, &yard.transform(), "Cones");
  auto cone = [&](Vec3 at) {
    SceneObject& c = part(e, &cones.transform(), "Cone", MeshKind::Cylinder, at + Vec3{0, 0.4f, 0}, {0.45f, 0.8f, 0.45f},
                          kCone);
    c.add<BoxCollider>();
    c.addWith<Rigidbody>([](Rigidbody& r) { r.mass = 8; });
  };
  // Even cones stand at x = -15.6 and odd ones at -12.4, 8 m apart from z = -16 to 16, so the
  // truck has to weave across the centre line at x = -14.
  for (int i = 0; i < 5; ++i) cone({-kLoopHalfWidth + (i % 2 ? 1.6f : -1.6f), 0, -16.0f + 8.0f * float(i)});
  for (float x : {-2.2f, 2.2f})
    for (float dz : {-6.0f, 0.0f, 6.0f}) cone(kTutorialTrailerSpot + Vec3{x, 0, dz});
}

MiniMapFollower* practiceMiniMap(Engine& e, std::shared_ptr<RenderTexture>& picture) {
  MiniMapRigSettings practice;
  practice.textureSize = 256;
  practice.farClip = 200;
  practice.far = {{0, 20, 0}, {90, 0, 0}};
  practice.near = {{0, -22, -10}, {62, 0, 0}};
  practice.clearColor = Color(0.25f, 0.35f, 0.25f, 1);
  MiniMapView view = buildMiniMap(e, practice);
  picture = view.picture;
  return view.follower;
}

SceneObject& spawn(Engine& e, const std::string& path, Vec3 at, float yaw) {
  const Resource* resource = e.loadResource(path);
  if (!resource) throw std::runtime_error("the practice ground needs the resource '" + path + "'");
  return e.instantiate(*resource, at, Quat::euler(0, yaw, 0));
}

}  // namespace

PracticeGround buildPracticeGround(Engine& e, int truckNumber, int trailerNumber) {
  PracticeGround out;
  e.createObject("Sky").add<SkySystem>();
  SceneObject& yard = e.createObject("PracticeGround");
  buildGroundAndScenery(e, yard);
  buildCones(e, yard);
  out.miniMap = practiceMiniMap(e, out.miniMapPicture);
  out.truck = &spawn(e, "Vehicles/Vehicle (" + std::to_string(truckNumber) + ")", kTutorialTruckStart, kTutorialTruckYaw);
  SceneObject& trailer = spawn(e, "Trailers/Trailer" + std::to_string(trailerNumber), kTutorialTrailerSpot,
                               kTutorialTrailerYaw);
  // The trailer is placed first because the lift is read from the script on the new object; a
  // trailer without that script stays at ground level.
  if (auto* script = trailer.get<TrailerScriptUpdated>())  // resting on its legs, lifted by its height offset
    trailer.transform().setPosition(kTutorialTrailerSpot + Vec3{0, script->ydiff, 0});
  out.trailer = &trailer;
  return out;
}

}  // namespace ov::content
