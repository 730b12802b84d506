/*
 * Builds the practice ground in code: a fenced yard with a road loop, cones and a trailer bay, a
 * mini-map camera drawing into a texture, and the chosen truck and trailer. buildPracticeGround
 * runs the builders in turn and hands back the vehicles, the mini-map follower and its picture.
 * The vehicles are loaded by resource path, so those resources must be available before it is
 * called. buildPracticeCamera is a separate step that buildPracticeGround does not take.
 */
#include "content/tutorial_ground.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/physics.h"
#include "platform/sky.h"
#include "vehicle/TrailerScriptUpdated.h"
#include "vehicle/TruckVehicleCamera.h"
#include "world/MiniMapFollower.h"

namespace ov::content {

namespace {

constexpr float kLoopHalfWidth = 14;   // centre line of the two straights, metres from the middle
constexpr float kLoopHalfLength = 26;  // where the straights end and the bends begin
constexpr float kRoadWidth = 7;
constexpr float kYardHalfSize = 55;
const Color kGrass{0.34f, 0.45f, 0.27f};
const Color kAsphalt{0.26f, 0.26f, 0.28f};
const Color kPaint{0.92f, 0.92f, 0.88f};
const Color kCone{1, 0.45f, 0.05f};
const Color kFence{0.55f, 0.5f, 0.44f};

struct Piece {
  const char* name;
  MeshKind mesh;
  Vec3 at;
  Vec3 size;
  Color color;
  float yaw = 0;
};

// The size becomes the object's scale and no collider is added, so a piece can be driven through
// until the caller adds one to the returned object.
SceneObject& place(Engine& e, SceneObject& parent, const Piece& p) {
  SceneObject& o = e.createObject(p.name, &parent.transform());
  o.transform().setLocalPosition(p.at);
  o.transform().setLocalScale(p.size);
  o.transform().setLocalEulerAngles({0, p.yaw, 0});
  o.addWith<MeshRenderer>([&](MeshRenderer& m) {
    m.mesh = p.mesh;
    m.material().color = p.color;
  });
  return o;
}

void buildGroundAndFence(Engine& e, SceneObject& yard) {
  SceneObject& ground = e.createObject("Ground", &yard.transform());
  // Lowered by half the slab's 1 m thickness, so that its top face lies at height 0, level with
  // the grass.
  ground.transform().setLocalPosition({0, -0.5f, 0});
  ground.addWith<BoxCollider>([](BoxCollider& b) { b.size = {400, 1, 400}; });
  place(e, yard, {"Grass", MeshKind::Plane, {0, 0, 0}, {400, 1, 400}, kGrass});
  // The flat layers are stacked so that their top faces never share a height and flicker: paving
  // ends at 0.02, road at 0.04 and dashes at 0.05.
  place(e, yard, {"Yard Paving", MeshKind::Box, {0, 0.01f, 0}, {2 * kYardHalfSize, 0.02f, 2 * kYardHalfSize},
                  Color(0.36f, 0.36f, 0.37f)});
  for (int side = 0; side < 4; ++side) {
    // Sides 0 and 1 stand at z -55 and +55, sides 2 and 3 at x -55 and +55.
    float s = side % 2 ? 1.0f : -1.0f;
    bool alongX = side < 2;
    Vec3 at = alongX ? Vec3{0, 1, s * kYardHalfSize} : Vec3{s * kYardHalfSize, 1, 0};
    Vec3 size = alongX ? Vec3{2 * kYardHalfSize, 2, 0.6f} : Vec3{0.6f, 2, 2 * kYardHalfSize};
    place(e, yard, {"Fence", MeshKind::Box, at, size, kFence}).add<BoxCollider>();
  }
  // A shed by the gate, for something to drive past.
  place(e, yard, {"Shed", MeshKind::Box, {-38, 3, 38}, {14, 6, 10}, Color(0.62f, 0.3f, 0.22f)}).add<BoxCollider>();
  place(e, yard, {"Shed Roof", MeshKind::Wedge, {-38, 6.8f, 38}, {14, 1.6f, 10}, Color(0.3f, 0.3f, 0.33f)});
}

// Two straights and two bends of flat road, with a dashed centre line.
void buildLoop(Engine& e, SceneObject& yard) {
  SceneObject& loop = e.createObject("Loop", &yard.transform());
  for (float x : {-kLoopHalfWidth, kLoopHalfWidth}) {
    place(e, loop, {"Straight", MeshKind::Box, {x, 0.03f, 0}, {kRoadWidth, 0.02f, 2 * kLoopHalfLength}, kAsphalt});
    for (float z = -kLoopHalfLength + 2; z < kLoopHalfLength; z += 6)
      place(e, loop, {"Dash", MeshKind::Box, {x, 0.045f, z}, {0.2f, 0.01f, 2.5f}, kPaint});
  }
  constexpr int kBendPieces = 12;
  for (float end : {-1.0f, 1.0f})
    for (int i = 0; i < kBendPieces; ++i) {
      // Each piece covers 15 degrees and the half step aims at its middle, so the first sits at
      // 7.5 degrees.
      float angle = kPi * (i + 0.5f) / kBendPieces;  // 0 at +x, pi at -x
      Vec3 at{kLoopHalfWidth * std::cos(angle), 0.03f, end * (kLoopHalfLength + kLoopHalfWidth * std::sin(angle))};
      // The chord on the centre line is about 3.65 m, but the outer edge, at radius 17.5, needs
      // about 4.61 m to meet its neighbour. The extra 1.2 gives about 4.85 m, so the pieces
      // overlap and leave no wedge-shaped gaps.
      float chord = 2 * kLoopHalfWidth * std::sin(kPi / (2 * kBendPieces)) + 1.2f;
      // The two bends mirror each other, hence the sign: the first piece is turned -7.5 degrees at
      // the +z end and 7.5 at the -z end.
      float yaw = -end * angle / kDegToRad;  // along the bend
      place(e, loop, {"Bend", MeshKind::Box, at, {kRoadWidth, 0.02f, chord}, kAsphalt, yaw});
    }
}

// A slalom on the left straight and a bay round the parked trailer. The
// cones are light enough to knock over.
void buildCones(Engine& e, SceneObject& yard) {
  SceneObject& cones = e.createObject("Cones", &yard.transform());
  auto cone = [&](Vec3 at) {
    SceneObject& c = place(e, cones, {"Cone", MeshKind::Cylinder, at + Vec3{0, 0.4f, 0}, {0.45f, 0.8f, 0.45f}, kCone});
    c.add<BoxCollider>();
    c.addWith<Rigidbody>([](Rigidbody& r) { r.mass = 8; });
  };
  // The cones alternate between x -15.6 and -12.4, every 8 m from z -16 to 16, inside the road's
  // edges at -17.5 and -10.5.
  for (int i = 0; i < 5; ++i) cone({-kLoopHalfWidth + (i % 2 ? 1.6f : -1.6f), 0, -16.0f + 8.0f * float(i)});
  // The bay is laid out along the yard's axes and does not follow kTutorialTrailerYaw, so changing
  // that yaw means changing these offsets too.
  for (float x : {-2.2f, 2.2f})
    for (float dz : {-6.0f, 0.0f, 6.0f}) cone(kTutorialTrailerSpot + Vec3{x, 0, dz});
  // The bay's lines: the truck lines up between them to back under the trailer.
  for (float x : {-2.6f, 2.6f})
    place(e, yard, {"Bay Line", MeshKind::Box, kTutorialTrailerSpot + Vec3{x, 0.03f, 6}, {0.15f, 0.01f, 26}, kPaint});
}

MiniMapFollower* buildMiniMap(Engine& e, std::shared_ptr<RenderTexture>& picture) {
  SceneObject& rig = e.createObject("MiniMap");
  // Created before the camera is set up, because the camera and the caller share this one texture.
  picture = std::make_shared<RenderTexture>(256, 256);
  SceneObject& camera = e.createObject("MiniMapCamera", &rig.transform());
  camera.addWith<Camera>([&](Camera& c) {
    c.targetTexture = picture;
    c.fieldOfView = 60;
    c.farClip = 200;
    c.depth = -1;
    c.clearWithSky = false;
    c.clearColor = Color(0.25f, 0.35f, 0.25f, 1);
  });
  auto spot = [&](const char* name, Vec3 at, Vec3 euler) -> SceneObject& {
    SceneObject& s = e.createObject(name, &rig.transform());
    s.transform().setLocalPosition(at);
    s.transform().setLocalEulerAngles(euler);
    return s;
  };
  SceneObject& far = spot("Far", {0, 20, 0}, {90, 0, 0});
  SceneObject& top = spot("Top", {0, 0, 0}, {90, 0, 0});
  // This spot is 22 below the rig, so it is above the ground only while the rig rides higher than
  // that.
  SceneObject& near = spot("Near", {0, -22, -10}, {62, 0, 0});
  camera.transform().setLocalPosition(far.transform().localPosition());
  camera.transform().setLocalRotation(far.transform().localRotation());
  return &rig.addWith<MiniMapFollower>([&](MiniMapFollower& f) {
    f.MiniMapCamera = camera;
    f.MiniMapFar = far;
    f.MiniMapTop = top;
    f.MiniMapNear = near;
  });
}

SceneObject& spawn(Engine& e, const std::string& path, Vec3 at, float yaw) {
  const Resource* resource = e.loadResource(path);
  if (!resource) throw std::runtime_error("the practice ground needs the resource '" + path + "'");
  return e.instantiate(*resource, at, Quat::euler(0, yaw, 0));
}

}  // namespace

void buildPracticeCamera(Engine& e) {
  SceneObject& rig = e.createObject("VehicleCamera");
  rig.add<TruckVehicleCamera>();
  SceneObject& camera = e.createObject("Camera", &rig.transform());
  camera.setTag("MainCamera");
  camera.add<Camera>();
}

PracticeGround buildPracticeGround(Engine& e, int truckNumber, int trailerNumber) {
  PracticeGround out;
  e.createObject("Sky").add<SkySystem>();
  SceneObject& yard = e.createObject("PracticeGround");
  buildGroundAndFence(e, yard);
  buildLoop(e, yard);
  buildCones(e, yard);
  out.miniMap = buildMiniMap(e, out.miniMapPicture);
  out.truck = &spawn(e, "Vehicles/Vehicle (" + std::to_string(truckNumber) + ")", kTutorialTruckStart, kTutorialTruckYaw);
  SceneObject& trailer = spawn(e, "Trailers/Trailer" + std::to_string(trailerNumber), kTutorialTrailerSpot,
                               kTutorialTrailerYaw);
  // The offset is read from the spawned trailer's own script, so it can only be applied after the
  // spawn. A trailer without the script stays at the spot.
  if (auto* script = trailer.get<TrailerScriptUpdated>())  // resting on its legs, lifted by its height offset
    trailer.transform().setPosition(kTutorialTrailerSpot + Vec3{0, script->ydiff, 0});
  out.trailer = &trailer;
  return out;
}

}  // namespace ov::content
