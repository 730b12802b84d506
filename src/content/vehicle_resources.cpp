// The first truck and the first trailer, built from generated meshes.
#include "content/vehicle_resources.h"

#include "content/sounds.h"

#include "platform/physics.h"
#include "platform/render.h"
#include "platform/vehicle.h"
#include "run/TruckPlayer.h"
#include "vehicle/TrailerAttach.h"
#include "vehicle/TrailerScriptUpdated.h"
#include "vehicle/TruckVehicleController.h"
#include "vehicle/VehicleExhaust.h"
#include "world/SetLayer.h"

namespace ov::content {

namespace {

SceneObject& child(Engine& e, Transform& parent, const std::string& name, Vec3 at = {}) {
  auto& o = e.createObject(name, &parent);
  o.transform().setLocalPosition(at);
  return o;
}

// A visible part: a generated mesh scaled to `size`.
SceneObject& part(Engine& e, Transform& parent, const std::string& name, MeshKind kind, Vec3 at, Vec3 size,
                  Color color, Color glow = Color::black()) {
  auto& o = child(e, parent, name, at);
  // The scale sits on the object itself, so whatever is attached to it or placed under it is
  // scaled too. Lamps, tyres and guide lines therefore hang from unscaled child() holders, which
  // keeps their sizes in metres. No collider is added: a part is only visible unless solid() or
  // the caller gives it one.
  o.transform().setLocalScale(size);
  o.addWith<MeshRenderer>([&](MeshRenderer& m) {
    m.mesh = kind;
    m.material().color = color;
    m.material().emission = glow;
    m.material().name = name;
  });
  return o;
}

void solid(SceneObject& o, Vec3 center, Vec3 size, bool trigger = false) {
  o.addWith<BoxCollider>([&](BoxCollider& b) {
    b.center = center;
    b.size = size;
    b.isTrigger = trigger;
  });
}

// A wheel collider with its visible tyre and rim below a model pivot.
struct BuiltWheel {
  WheelCollider* collider;
  Transform* model;
};

// The collider's mount and the model's pivot are siblings at the same point, not parent and child,
// so moving or turning the model leaves the collider where it is. The returned pointers refer to
// objects in the scene and are not owned by the caller.
BuiltWheel wheel(Engine& e, Transform& parent, const std::string& name, Vec3 at, float radius, float spring,
                 float damper, float forceHeight) {
  auto& mount = child(e, parent, name, at);
  auto& w = mount.addWith<WheelCollider>([&](WheelCollider& c) {
    c.radius = radius;
    c.suspensionDistance = 0.3f;
    c.spring = spring;
    c.damper = damper;
    c.forceAppPointDistance = forceHeight;
    c.mass = 60;
  });
  auto& pivot = child(e, parent, name + " Model", at);
  auto& tyre = part(e, pivot.transform(), "Tyre", MeshKind::Cylinder, {}, {radius * 2, 0.4f, radius * 2},
                    Color(0.08f, 0.08f, 0.09f));
  // The cylinder's axis is its y axis; a quarter turn about the forward axis lays it along the
  // axle, making the 0.4 the tyre's width.
  tyre.transform().setLocalRotation(Quat::angleAxis(90, Vec3::forward()));
  // The rim is narrower than the tyre, 0.36 against 0.4, so it would be buried if centred. Shifted
  // 0.05 outward, it reaches 0.23 from the middle and shows 0.03 beyond the tyre's outer face; the
  // sign of x tells which side is outward.
  auto& rim = part(e, pivot.transform(), "Rim", MeshKind::Cylinder, {at.x < 0 ? -0.05f : 0.05f, 0, 0},
                   {radius * 1.1f, 0.36f, radius * 1.1f}, Color(0.75f, 0.75f, 0.78f));
  rim.transform().setLocalRotation(Quat::angleAxis(90, Vec3::forward()));
  return {&w, &pivot.transform()};
}

AudioClipPtr engineStart() {
  const int rate = 22050;
  const int frames = rate;  // the starter's whine rising into the first firing
  std::vector<float> s(frames);
  for (int i = 0; i < frames; ++i) {
    float t = float(i) / rate;
    // Because f itself grows with t, the phase grows with 30t + 40t², so the pitch heard climbs
    // from 30 Hz to about 110 Hz over the one-second clip, not to 70.
    float f = 30 + 40 * t;
    // The last factor fades the sound in over the first quarter second, which avoids a click at
    // the start. The two sines together stay within 0.25, so the samples cannot clip.
    s[i] = (0.2f * std::sin(2 * kPi * f * t) + 0.05f * std::sin(2 * kPi * 7 * f * t)) * std::min(1.0f, t * 4);
  }
  return makeClip("EngineStart", rate, 1, std::move(s));
}

// --- the truck --------------------------------------------------------------------

constexpr float kWheelRadius = 0.5f;
// Equals the wheel radius of 0.5 plus the 0.3 suspension travel set in wheel(), so a fully
// extended wheel just reaches height 0 of the vehicle. Change the three together.
constexpr float kMountHeight = 0.8f;
constexpr float kHalfTrack = 1.05f;
// Each point is in its own vehicle's space. Both are 1.25 high, so a coupled trailer stands level
// behind the truck.
constexpr Vec3 kFifthWheel{0, 1.25f, -1.8f};  // the coupling point on the truck
constexpr Vec3 kKingpin{0, 1.25f, 4.0f};      // the coupling point on the trailer

void lights(Engine& e, Transform& truck) {
  // Each kind of lamp gets its own group under one holder, so a whole group can be switched
  // through a single object. The lamps use their colour as glow as well.
  auto& holder = child(e, truck, "LightsHolder");
  const Color amber(1, 0.6f, 0.05f), red(1, 0.05f, 0.05f), white(1, 1, 0.9f);
  auto group = [&](const char* name, std::vector<Vec3> at, Vec3 size, Color color) {
    auto& g = child(e, holder.transform(), name);
    int i = 0;
    for (Vec3 p : at) part(e, g.transform(), std::string(name) + " Lamp " + std::to_string(++i), MeshKind::Box, p, size,
                           color, color);
    return &g;
  };
  group("BrakeLightHolder", {{-1.0f, 1.0f, -3.52f}, {1.0f, 1.0f, -3.52f}}, {0.3f, 0.15f, 0.05f}, red);
  group("LeftIndicatorHolder", {{-1.15f, 1.3f, 3.52f}, {-1.15f, 1.0f, -3.52f}}, {0.15f, 0.12f, 0.05f}, amber);
  group("RightIndicatorHolder", {{1.15f, 1.3f, 3.52f}, {1.15f, 1.0f, -3.52f}}, {0.15f, 0.12f, 0.05f}, amber);
  group("LowHeadLightHodler", {{-0.8f, 1.1f, 3.55f}, {0.8f, 1.1f, 3.55f}}, {0.35f, 0.2f, 0.05f}, white);
  group("HighHeadLightHodler", {{-0.8f, 2.9f, 3.1f}, {0.8f, 2.9f, 3.1f}}, {0.25f, 0.15f, 0.05f}, white);
  group("ReverseLightHolder", {{-0.6f, 1.0f, -3.52f}, {0.6f, 1.0f, -3.52f}}, {0.15f, 0.12f, 0.05f}, white);
}

SceneObject& buildTruck(Engine& e) {
  auto& truck = e.createObject("Vehicle (1)");
  truck.setTag("Player");
  // The layer must already be defined; registerVehicleResources calls defineLayers before it
  // registers this builder for that reason.
  truck.setLayer(PhysicsSystem::of(e).requireLayer("Vehicles"));
  Transform& t = truck.transform();
  const Color paint(0.78f, 0.12f, 0.1f), steel(0.25f, 0.25f, 0.28f), glass(0.2f, 0.3f, 0.4f);

  // Body: frame rails, cab with its windscreen, fuel tank, fifth wheel.
  part(e, t, "Chassis", MeshKind::Box, {0, 0.95f, 0}, {1.2f, 0.35f, 7.0f}, steel);
  auto& cab = part(e, t, "Cab", MeshKind::Box, {0, 2.05f, 2.55f}, {2.4f, 2.0f, 1.9f}, paint);
  (void)cab;
  part(e, t, "Bumper", MeshKind::Box, {0, 0.85f, 3.55f}, {2.45f, 0.35f, 0.15f}, steel);
  // The cab's front face is at 2.55 + 0.95 = 3.5, so the glass and the grille, centred at 3.51,
  // stand 0.03 proud of it instead of vanishing inside.
  part(e, t, "Windscreen", MeshKind::Box, {0, 2.45f, 3.51f}, {2.1f, 0.8f, 0.04f}, glass);
  part(e, t, "Grille", MeshKind::Box, {0, 1.5f, 3.51f}, {1.4f, 0.6f, 0.04f}, Color(0.1f, 0.1f, 0.1f));
  part(e, t, "FuelTank", MeshKind::Cylinder, {-1.05f, 0.9f, 0.6f}, {0.6f, 1.2f, 0.6f}, Color(0.7f, 0.7f, 0.72f))
      .transform()
      .setLocalRotation(Quat::angleAxis(90, Vec3::right()));
  part(e, t, "Exhaust Stack", MeshKind::Cylinder, {1.05f, 2.6f, 1.5f}, {0.16f, 1.6f, 0.16f}, steel);
  part(e, t, "FifthWheel", MeshKind::Cylinder, kFifthWheel - Vec3{0, 0.08f, 0}, {1.1f, 0.1f, 1.1f},
       Color(0.15f, 0.15f, 0.15f));
  for (float x : {-1.05f, 1.05f}) {
    // The front guard covers one axle; the rear one spans z -3.55 to -0.95, over both rear wheels,
    // which reach from -3.35 to -1.05. Moving an axle means moving its guard.
    part(e, t, "Mudguard", MeshKind::Box, {x, 1.15f, 2.6f}, {0.45f, 0.08f, 1.2f}, steel);
    part(e, t, "Mudguard", MeshKind::Box, {x, 1.15f, -2.25f}, {0.45f, 0.08f, 2.6f}, steel);
  }
  solid(truck, {0, 0.95f, 0}, {2.2f, 0.4f, 7.0f});
  solid(truck, {0, 2.05f, 2.55f}, {2.4f, 2.0f, 1.9f});  // the cab: on the root, so zones see the "Player" tag

  // The coupling point the player backs into the trailer's marker.
  auto& anchor = part(e, t, "Anchor", MeshKind::Cylinder, kFifthWheel + Vec3{0, 0.02f, 0}, {0.5f, 0.04f, 0.5f},
                      Color(0.1f, 0.9f, 0.2f), Color(0.05f, 0.45f, 0.1f));
  anchor.setTag("Anchor");
  anchor.addWith<SphereCollider>([](SphereCollider& s) {
    s.isTrigger = true;
    s.radius = 0.5f;
  });

  // Has to run before the controller is added below, which looks up LightsHolder by name and uses
  // the result at once.
  lights(e, t);

  auto& exhaust = child(e, t, "ExhaustSmoke", {1.05f, 3.45f, 1.5f});
  auto& smoke = exhaust.addWith<ParticleSystem>([](ParticleSystem& p) {
    p.playOnAwake = false;
    p.maxParticles = 2;
    p.emissionRate = 12;
    p.startColor = Color(0.3f, 0.3f, 0.3f, 0.6f);
    p.endColor = Color(0.5f, 0.5f, 0.5f, 0);
    p.startSize = 0.2f;
    p.endSize = 1.2f;
    p.startLifetime = 1.5f;
    p.startSpeed = 1.5f;
    // Puffs are left behind in the world as the truck drives on, instead of being carried along
    // with the stack.
    p.space = SimulationSpace::World;
  });

  // Camera anchors.
  auto& hood = child(e, t, "HoodCamera", {-0.5f, 2.7f, 2.9f});
  auto& wheelCam = child(e, t, "WheelCameraPosition", {-1.6f, 1.0f, 1.0f});
  wheelCam.transform().setLocalRotation(Quat::euler(5, 170, 0));
  // Starts in the same pose as WheelCameraPosition but is a separate object, so moving one leaves
  // the other in place.
  auto& oldWheel = child(e, t, "OldWheelcamPos", {-1.6f, 1.0f, 1.0f});
  oldWheel.transform().setLocalRotation(Quat::euler(5, 170, 0));
  // From 14 up and 6 behind, a 60 degree tilt meets the ground about 8 m further on, near z 2, so
  // the truck's front half is in the middle of the view.
  auto& top = child(e, t, "TopCameraPosition", {0, 14, -6});
  top.transform().setLocalRotation(Quat::euler(60, 0, 0));
  auto& left = child(e, t, "LeftSideCameraPosition", {-6, 2.5f, 0});
  left.transform().setLocalRotation(Quat::euler(10, 90, 0));
  auto& right = child(e, t, "RightSideCameraPoition", {6, 2.5f, 0});
  right.transform().setLocalRotation(Quat::euler(10, -90, 0));
  auto& front = child(e, t, "FrontCameraPosition", {0, 2.5f, 9});
  front.transform().setLocalRotation(Quat::euler(8, 180, 0));
  // Where the trailer's origin lies when the two coupling points meet: 5.8 m behind the truck's
  // own. The trailer's front wall is then at z -0.8, which leaves 2.4 m to the back of the cab for
  // turning.
  auto& trailerPos = child(e, t, "TrailerPos1", kFifthWheel - kKingpin);

  // Six wheels: one steering axle, two driven axles behind.
  std::vector<VehicleWheel> wheels;
  struct Axle {
    float z;
    bool steering;
  };
  for (Axle axle : {Axle{2.6f, true}, Axle{-1.55f, false}, Axle{-2.85f, false}})
    for (float x : {-kHalfTrack, kHalfTrack}) {
      // Gives names such as "FrontLeft", "RearLeft" and "RearLeft 2". The suffix depends on the
      // axle lying behind z -2, so moving the first rear axle past that would give two wheels the
      // same name.
      std::string name = std::string(axle.steering ? "Front" : "Rear") + (x < 0 ? "Left" : "Right") +
                         (axle.z < -2 ? " 2" : "");
      // Spread evenly over six wheels, the 5000 kg truck presses each spring in by about 0.07 m,
      // well within the 0.3 m travel.
      auto built = wheel(e, t, "Wheel " + name, {x, kMountHeight, axle.z}, kWheelRadius, 110000, 9000, 0.9f);
      VehicleWheel vw;
      vw.collider = built.collider;
      vw.model = built.model->object();
      vw.steering = axle.steering;
      vw.driven = !axle.steering;
      vw.handbrake = !axle.steering;
      wheels.push_back(vw);
    }

  truck.addWith<Rigidbody>([](Rigidbody& r) {
    r.mass = 5000;
    r.drag = 0.05f;
    r.angularDrag = 0.5f;
    r.interpolation = RigidbodyInterpolation::Interpolate;
    // Kept at about frame height, far below the cab box's centre at 2.05, so that the truck does
    // not tip easily in bends.
    r.setCenterOfMass({0, 0.9f, 0.4f});
  });
  auto clipRun = sounds::clip("EngineLoop"), clipStart = engineStart();
  truck.addWith<TruckVehicleController>([&](TruckVehicleController& c) {
    c.wheels = wheels;
    c.LightsHolder = t.find("LightsHolder")->object();
    c.engineRunningClip = clipRun;
    c.engineStartClip = clipStart;
    c.hoodCameraAnchor = hood;
    c.wheelCameraAnchor = wheelCam;
    c.engineTorque = 2200;
    c.maxspeed = 90;
    c.antiRollFrontHorizontal = 20000;
    c.antiRollRearHorizontal = 20000;
  });
  truck.addWith<TruckPlayer>([&](TruckPlayer& p) {
    p.CamDistance = 11;  // a 7 m truck: the chase view starts behind its tail
    p.CamHeight = 2.5f;
    p._TrailerCameraConfigure = {TruckPlayer::TrailerCameraConfigure{18, 5}};
    p.OldWheelcamPos = oldWheel;
    p.WheelCameraPosition = wheelCam;
    p.TopCameraPosition = top;
    p.LeftSideCameraPosition = left;
    p.RightSideCameraPoition = right;
    p.FrontCameraPosition = front;
    p.TrailersPos = {Ref<SceneObject>(trailerPos)};
  });
  truck.addWith<VehicleExhaust>([&](VehicleExhaust& x) { x.SmokeParticle = {smoke}; });
  return truck;
}

// --- the trailer ----------------------------------------------------------------------

SceneObject& buildTrailer(Engine& e) {
  auto& trailer = e.createObject("Trailer1");
  Transform& t = trailer.transform();
  const Color side(0.85f, 0.85f, 0.8f), steel(0.3f, 0.3f, 0.32f), stripe(0.1f, 0.35f, 0.75f);

  part(e, t, "Bed", MeshKind::Box, {0, 1.4f, 0}, {2.5f, 0.2f, 10.0f}, steel);
  part(e, t, "Box", MeshKind::Box, {0, 2.8f, 0}, {2.5f, 2.6f, 10.0f}, side);
  part(e, t, "Stripe Left", MeshKind::Box, {-1.26f, 2.2f, 0}, {0.02f, 0.3f, 9.6f}, stripe);
  part(e, t, "Stripe Right", MeshKind::Box, {1.26f, 2.2f, 0}, {0.02f, 0.3f, 9.6f}, stripe);
  for (float x : {-0.9f, 0.9f}) part(e, t, "Landing Leg", MeshKind::Box, {x, 0.7f, 2.6f}, {0.15f, 1.2f, 0.15f}, steel);
  for (float x : {-1.05f, 1.05f}) part(e, t, "Mudguard", MeshKind::Box, {x, 1.2f, -3.65f}, {0.45f, 0.08f, 2.4f}, steel);
  // One box from 1.3 to 4.1 high covers both the bed and the load box; the space beneath stays
  // open for the truck's frame to back into.
  solid(trailer, {0, 2.7f, 0}, {2.5f, 2.8f, 10.0f});

  // The trailer's Rigidbody below sets no centre of mass; this point is handed to
  // TrailerScriptUpdated instead.
  auto& com = child(e, t, "COM", {0, 1.3f, -0.5f});

  auto& marker = part(e, t, "TrailerAttach", MeshKind::Cylinder, kKingpin - Vec3{0, 0.05f, 0}, {0.9f, 0.05f, 0.9f},
                      Color(1, 0.8f, 0.1f), Color(0.5f, 0.4f, 0.05f));
  // Centred at 1.2, the trigger spans heights 0.9 to 1.5, so the truck's Anchor at 1.27 still
  // meets it when suspension or ground puts the two vehicles at slightly different heights.
  solid(marker, {}, {0.7f, 12.0f, 0.7f}, true);  // tall: its scale flattens it to 0.6 m
  marker.add<TrailerAttach>();

  // The guide shown while uncoupled: an arrow and two lines on the ground ahead of the kingpin.
  auto& guide = child(e, t, "PointerArrowAndLines", {0, 0.03f, 7.0f});
  // The holder is at z 7, 3 m ahead of the kingpin, so the 5 m lines run from z 4.5 to 9.5, where
  // the truck backs in.
  for (float x : {-1.2f, 1.2f})
    part(e, guide.transform(), "Line", MeshKind::Box, {x, 0, 0}, {0.12f, 0.02f, 5.0f}, Color(1, 1, 0.2f),
         Color(0.4f, 0.4f, 0.1f));
  part(e, guide.transform(), "Arrow", MeshKind::Wedge, {0, 0.1f, -1.6f}, {1.2f, 0.2f, 1.4f}, Color(1, 0.9f, 0.1f),
       Color(0.5f, 0.45f, 0.05f));

  std::vector<TrailerScriptUpdated::TrailerWheel> trailerWheels;
  for (float z : {-3.0f, -4.3f})
    for (float x : {-kHalfTrack, kHalfTrack}) {
      std::string name = std::string(x < 0 ? "Left" : "Right") + (z < -4 ? " 2" : " 1");
      auto built = wheel(e, t, "Wheel " + name, {x, kMountHeight, z}, kWheelRadius, 80000, 7000, 0.9f);
      TrailerScriptUpdated::TrailerWheel tw;
      tw.wheelCollider = built.collider;
      tw.wheelModel = built.model->object();
      trailerWheels.push_back(tw);
    }

  trailer.addWith<Rigidbody>([](Rigidbody& r) {
    r.mass = 3000;
    r.drag = 0.05f;
    r.angularDrag = 0.5f;
  });
  trailer.addWith<ConfigurableJoint>([](ConfigurableJoint& j) {
    // The joint turns about the kingpin, given in the trailer's own space. With all three linear
    // motions locked the coupling cannot slide apart, and only the angles below give way. The tail
    // is 9 m behind this point, so 12 degrees of pitch lets it rise or fall by nearly 1.9 m.
    j.anchor = kKingpin;
    j.xMotion = j.yMotion = j.zMotion = ConfigurableJointMotion::Locked;
    j.angularXMotion = ConfigurableJointMotion::Limited;  // pitch over bumps
    j.lowAngularXLimit = -12;
    j.highAngularXLimit = 12;
    j.angularYMotion = ConfigurableJointMotion::Free;  // the trailer swings behind the truck
    j.angularZMotion = ConfigurableJointMotion::Limited;
    j.angularZLimit = 4;
  });
  trailer.addWith<TrailerScriptUpdated>([&](TrailerScriptUpdated& s) {
    s.COM = com;
    s.trailerWheels = trailerWheels;
    // buildPracticeGround reads this to raise the parked trailer by 5 cm.
    s.ydiff = 0.05f;
  });
  return trailer;
}

}  // namespace

void defineLayers(Engine& engine) {
  auto& physics = PhysicsSystem::of(engine);
  physics.defineLayer(kVehiclesLayer, "Vehicles");
  physics.defineLayer(SetLayer::kLayer, "MiniMap");
}

// The layers come first because buildTruck asks for "Vehicles" by name. Call this before anything
// loads the two paths; spawn() in the practice ground throws when a path yields no resource.
void registerVehicleResources(Engine& engine) {
  defineLayers(engine);
  engine.registerResource(kTruckResource, buildTruck);
  engine.registerResource(kTrailerResource, buildTrailer);
}

}  // namespace ov::content
