#pragma once
// What the 3D world looks like: mesh renderers with their materials, cameras
// (one may draw into a texture shown by an interface image), lights,
// particle systems and the sky-and-fog environment. Data only and headless;
// particles are simulated here so that tests can count them. The window's
// renderer reads these, and the quality settings in engine.app().quality.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace ov {

// Column-major 4x4 matrix (OpenGL's layout).
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  Mat4 operator*(const Mat4& o) const;
  Vec3 transformPoint(Vec3 p) const;  // with the perspective divide
  static Mat4 perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
  static Mat4 orthographic(float halfWidth, float halfHeight, float nearClip, float farClip);
  // A view looking from `eye` along `forward` (right-handed view space, -Z ahead).
  static Mat4 lookAlong(Vec3 eye, Vec3 forward, Vec3 up);
  static Mat4 fromTransform(const Transform& t);
};

// --- Meshes ------------------------------------------------------------------

enum class MeshKind { Box, Cylinder, Sphere, Plane, Capsule, Wedge, Terrain, Custom };

// Heights on a regular grid in the XZ plane, centred on the object.
struct HeightField {
  int columns = 0;  // samples along X
  int rows = 0;     // samples along Z
  float cellSize = 1;
  std::vector<float> heights;  // rows x columns, row by row (Z), X within a row
  float at(int column, int row) const { return heights[static_cast<size_t>(row) * columns + column]; }
  // Interpolated height at a local (x, z); the border value beyond the edge.
  float heightAt(float x, float z) const;
};

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
  Vec3 boundsMin, boundsMax;
  // Optional, one per position when present: a colour multiplied with the
  // material's (empty: white), and texture coordinates in metres of the
  // surface, scaled by the material's textureScale (empty: none).
  std::vector<Color> colors;
  std::vector<Vec2> uvs;

  // Recomputes boundsMin / boundsMax from the positions.
  void computeBounds();
};

// The generated meshes, centred on the origin and sized by the transform's
// scale: a 1x1x1 box; a cylinder of diameter 1 and height 1 along Y; a
// sphere of diameter 1; a capsule of diameter 0.5 and height 1 (caps
// included); a 1x1 plane at y = 0 facing up; a wedge filling the lower-front
// half of the unit box (a ramp rising from the bottom front edge at
// z = -0.5 to the top back edge at z = +0.5); a terrain from a height field
// (null: one flat cell). Round meshes have `segments` around; a capsule's
// caps have `capStacks` rings each (0: a quarter of the segments, at least 2).
MeshData generateMesh(MeshKind kind, const HeightField* terrain = nullptr, int segments = 16, int capStacks = 0);

// Small textures the renderer generates itself, tiled by a mesh's uvs.
enum class SurfaceTexture { None, Asphalt, AsphaltLaneMarkings, Grass, Dirt, Gravel, Water, Concrete, Brick, Wood, Metal };

// The texture's own colours are multiplied by the material colour (white
// shows it as it is) and by a mesh's vertex colours. Meshes without uvs (the
// generated ones) take them from their surface: metres along the two axes of
// the object across each face's main direction.
struct Material {
  std::string name = "Default";
  Color color = Color::white();
  Color emission = Color::black();  // added unlit (lamps, lenses)
  bool unlit = false;
  // Unlit only: not faded by fog, so a beacon reads from far off in any weather.
  bool throughFog = false;
  SurfaceTexture texture = SurfaceTexture::None;
  float textureScale = 1;  // metres of surface per texture repeat
};

class MeshRenderer : public Component {
 public:
  MeshKind mesh = MeshKind::Box;
  // One colour per material. The generated meshes have one part, drawn with
  // the first material; the list lets scene data swap materials by index.
  std::vector<Material> materials{Material{}};
  // For MeshKind::Terrain: drawn in chunks of 32 cells, each coarser the
  // farther it is (every 2nd to 16th sample), with gently varied colours.
  std::shared_ptr<const HeightField> terrain;
  std::shared_ptr<const MeshData> customMesh;  // for MeshKind::Custom, in local space
  // Beyond this distance from the camera the object is not drawn (0: only
  // the camera's far plane limits it), stretched or shortened by the quality
  // level's draw distance. Small props set it so that a big world stays
  // cheap. Whatever the distance, a piece smaller than about a pixel is not
  // drawn, and big custom meshes are culled in cells of about 128 m: content
  // may build a whole road network as one mesh.
  float cullDistance = 0;
  bool castShadows = true;
  bool receiveShadows = true;

  Material& material() { return materials.at(0); }
  const Material& material() const { return materials.at(0); }
  // Replaces the material at an index (growing the list if needed).
  void setMaterial(size_t index, Material m);
};

// --- Cameras, render textures, lights ------------------------------------------

// A texture a camera draws into (a minimap), shown by an interface image.
class RenderTexture {
 public:
  RenderTexture(int width, int height) : width_(width), height_(height) {}
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
};

class Camera : public Component {
 public:
  float fieldOfView = 60;   // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in metres
  int depth = 0;               // cameras draw in increasing depth
  uint32_t cullingMask = ~0u;  // layers drawn (bit n = layer n)
  bool clearWithSky = true;    // false: clearColor
  Color clearColor{0.1f, 0.1f, 0.12f, 1};
  std::shared_ptr<RenderTexture> targetTexture;  // null: the window
  // Into a texture: draws every n-th frame (1: every frame); a picture that
  // changes slowly, such as a map from above, needs no more.
  int drawEvery = 1;

  bool draws(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;
  // A world point in the camera's viewport: x, y in 0..1 from the bottom
  // left, z the distance ahead (negative behind the camera).
  Vec3 worldToViewport(Vec3 world, float aspect) const;

  // The camera that draws to the window: the first enabled one tagged
  // "MainCamera", otherwise the window camera with the highest depth.
  static Camera* main(const Engine& engine);
};

enum class LightType { Directional, Point, Spot };

// A directional light is the sun: while one is active, the environment's sun
// direction (its forward axis), colour and intensity follow it. Point and
// spot lights (headlights, lamps) light what is near them.
class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;       // point and spot
  float spotAngle = 30;   // full cone angle, degrees
  bool castsShadows = true;  // directional only

  void onEnable() override;
  void onDisable() override;
};

// --- Particles ---------------------------------------------------------------

enum class ParticleShape { Point, Sphere, Cone, Box };
enum class SimulationSpace { Local, World };

struct Particle {
  Vec3 position;  // in the system's space (local or world)
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 1;
};

// A simple emitter: particles are born at emissionRate per second (up to
// maxParticles alive) from a shape around the object's up axis, move with
// their start speed, a constant velocity and gravity, and die after their
// lifetime. Simulated in scaled time, so a paused game freezes them.
class ParticleSystem : public Component {
 public:
  bool playOnAwake = true;
  bool looping = true;
  float duration = 5;  // seconds of emission when not looping
  int maxParticles = 1000;
  float emissionRate = 10;
  Color startColor = Color::white();
  Color endColor = Color::white();  // colour at the end of a life (blended)
  float startSize = 0.5f;
  float endSize = 0.5f;
  float startLifetime = 2;
  float startSpeed = 1;
  Vec3 velocity{};     // constant, in the simulation space
  float gravity = 0;   // metres per second squared, pulling down
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 0.1f;
  float shapeAngle = 15;   // cone half-angle, degrees
  Vec3 boxSize{1, 1, 1};
  SimulationSpace space = SimulationSpace::Local;
  uint32_t seed = 0;  // 0: drawn from the run's random at the first play or emit
  // Seconds of motion each particle is drawn stretched along (0: round
  // billboards). Rain sets a few hundredths of a second: streaks.
  float velocityStretch = 0;

  void play();
  // Stops emitting; living particles live out their lifetime unless clear.
  void stop(bool clearParticles = false);
  void clear() { particles_.clear(); }
  bool isPlaying() const { return playing_; }
  // Emits up to `count` particles now (within maxParticles).
  void emit(int count);
  size_t particleCount() const { return particles_.size(); }
  const std::vector<Particle>& particles() const { return particles_; }
  Vec3 worldPosition(const Particle& p) const;
  Vec3 worldVelocity(const Particle& p) const;
  Color colorOf(const Particle& p) const;
  float sizeOf(const Particle& p) const;

  void simulate(float dt);
  void onCreate() override;
  void onFrame() override;

 private:
  void spawnOne();
  float random01();
  std::vector<Particle> particles_;
  std::mt19937 rng_{1};
  bool playing_ = false;
  bool seeded_ = false;
  float playTime_ = 0;
  float emitDebt_ = 0;
};

// --- Environment ---------------------------------------------------------------

enum class FogMode { Linear, Exponential, ExponentialSquared };

// The sky, ambient light, sun, moon, fog, clouds and lightning of the world.
// The sky system writes it; the renderer reads it every frame.
class RenderEnvironment : public EngineSystem {
 public:
  explicit RenderEnvironment(Engine& engine);
  static RenderEnvironment& of(Engine& engine);

  Color skyColor{0.45f, 0.65f, 0.9f, 1};      // overhead
  Color horizonColor{0.75f, 0.82f, 0.9f, 1};
  Color ambientColor{0.55f, 0.6f, 0.7f, 1};
  float ambientIntensity = 0.6f;
  Vec3 sunDirection{-0.3f, -0.8f, 0.5f};      // the way sunlight travels
  Color sunColor{1, 0.96f, 0.88f, 1};
  float sunIntensity = 1;
  bool moonVisible = false;
  Vec3 moonDirection{0.3f, -0.6f, -0.7f};
  Color moonColor{0.6f, 0.65f, 0.8f, 1};
  float moonIntensity = 0.15f;
  bool fogEnabled = true;
  FogMode fogMode = FogMode::Linear;
  Color fogColor{0.75f, 0.82f, 0.9f, 1};
  float fogStart = 150;
  float fogEnd = 600;
  float fogDensity = 0.005f;
  float cloudCover = 0;                       // 0 clear .. 1 overcast
  Color cloudColor{1, 1, 1, 1};
  float lightningFlash = 0;                   // 0..1, brightens sky and ambient

  // How much fog covers a point at a distance (0 none .. 1 all).
  float fogAmount(float distance) const;

  // Takes the sun from the active directional light, if there is one.
  void afterFrame() override;

  // The enabled lights of active objects, in the order they were enabled:
  // kept here so that nothing walks the scene for them every frame.
  const std::vector<Light*>& lights() const { return lights_; }
  void lightEnabled(Light& light);
  void lightDisabled(Light& light);

 private:
  Engine& engine_;
  std::vector<Light*> lights_;
};

}  // namespace ov
