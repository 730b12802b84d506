// The fleet's trucks and trailers as drivable resources: the body and wheels
// from the fleet models, and around them the colliders, wheel colliders,
// light groups, coupling points, camera anchors and controllers, with the
// physics the tables give.
#include "content/assets/vehicle_resources.h"

#include <cmath>
#include <stdexcept>

#include "content/assets/cargo_models.h"
#include "content/assets/fleet_models.h"
#include "content/assets/sounds.h"
#include "content/kit/kit.h"
#include "content/tables/tables.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/vehicle.h"
#include "run/TruckPlayer.h"
#include "vehicle/TrailerAttach.h"
#include "vehicle/TrailerScriptUpdated.h"
#include "vehicle/TruckVehicleController.h"
#include "vehicle/VehicleExhaust.h"
#include "world/MiniMapProbe.h"
#include "world/VehicleCargoSetup.h"

namespace ov::content {

namespace {

struct BuiltWheel {
  WheelCollider* collider;
  SceneObject* model;
};

BuiltWheel wheel(Engine& e, Transform& parent, const std::string& name, Vec3 at, float radius, float spring,
                 float damper) {
  auto& mount = child(e, &parent, name, at);
  auto& w = mount.addWith<WheelCollider>([&](WheelCollider& c) {
    c.radius = radius;
    c.suspensionDistance = 0.3f;
    c.spring = spring;
    c.damper = damper;
    c.forceAppPointDistance = 0.9f;
    c.mass = 60;
  });
  SceneObject& model = addWheelModel(e, parent, name + " Model", at, radius, at.x < 0);
  return {&w, &model};
}

AudioClipPtr engineStart() {
  const int rate = 22050;
  const int frames = rate;  // the starter's whine rising into the first firing
  std::vector<float> s(frames);
  // The pitch sweeps further than f suggests. The phase is 2 pi (30t + 40t^2), whose rate of
  // change is 30 + 80t, so the tone climbs from 30 Hz to 110 Hz over the second, not to 70. The
  // quieter partial runs at seven times that, and min(1, 4t) fades the sound in over the first
  // quarter second.
  for (int i = 0; i < frames; ++i) {
    float t = float(i) / rate;
    float f = 30 + 40 * t;
    s[i] = (0.2f * std::sin(2 * kPi * f * t) + 0.05f * std::sin(2 * kPi * 7 * f * t)) * std::min(1.0f, t * 4);
  }
  return makeClip("EngineStart", rate, 1, std::move(s));
}

// The six light groups the vehicle layer switches, placed on this truck's body.
void lights(Engine& e, Transform& truck, const TruckEntry& entry, const TruckLayout& l) {
  // Each group hangs under LightsHolder by name. buildTruck looks up the holder and the loop below
  // looks up the headlight groups, so these strings, odd spellings included, must change in both
  // places or in neither.
  auto& holder = child(e, &truck, "LightsHolder");
  const Color amber(1, 0.6f, 0.05f), red(1, 0.05f, 0.05f), white(1, 1, 0.9f);
  // Lamps are 0.05 m deep, so centres 0.1 m ahead of the nose and 0.05 m behind the tail keep them
  // from being buried in the body. 1.05 is the height the cab starts at, the same base the cab
  // collider in buildTruck uses.
  const float f = l.front + 0.1f, r = l.rear - 0.05f, roof = 1.05f + entry.look.cabHeight;
  auto group = [&](const char* name, std::vector<Vec3> at, Vec3 size, Color color) {
    auto& g = child(e, &holder.transform(), name);
    int i = 0;
    for (Vec3 p : at)
      part(e, &g.transform(), std::string(name) + " Lamp " + std::to_string(++i), MeshKind::Box, p, size, color, color);
  };
  group("BrakeLightHolder", {{-1.05f, 1.0f, r}, {1.05f, 1.0f, r}}, {0.34f, 0.16f, 0.05f}, red);
  group("LeftIndicatorHolder", {{-1.15f, 1.3f, f}, {-1.15f, 1.2f, r}}, {0.15f, 0.12f, 0.05f}, amber);
  group("RightIndicatorHolder", {{1.15f, 1.3f, f}, {1.15f, 1.2f, r}}, {0.15f, 0.12f, 0.05f}, amber);
  group("LowHeadLightHodler", {{-0.8f, 1.12f, f}, {0.8f, 1.12f, f}}, {0.38f, 0.2f, 0.05f}, white);
  group("HighHeadLightHodler", {{-0.6f, roof + 0.13f, l.front - 0.25f}, {0.6f, roof + 0.13f, l.front - 0.25f}},
        {0.25f, 0.12f, 0.05f}, white);
  group("ReverseLightHolder", {{-0.65f, 1.0f, r}, {0.65f, 1.0f, r}}, {0.15f, 0.12f, 0.05f}, white);
  // The headlamps light the road once switched on.
  for (const char* name : {"LowHeadLightHodler", "HighHeadLightHodler"}) {
    // As a child of its lamp group, the beam is switched along with the group object. The 12
    // degree downward pitch from 1.4 m up puts the beam's middle on the road about 6.6 m ahead.
    auto& beam = child(e, holder.transform().find(name), "Beam", {0, 1.4f, f + 0.5f}, {12, 0, 0});
    beam.addWith<Light>([&](Light& light) {
      light.type = LightType::Spot;
      light.color = white;
      // The first letter picks the beam: 'L' gives the short, wide one of 40 m and 70 degrees,
      // anything else the long, narrow one of 80 m and 45 degrees.
      light.range = name[0] == 'L' ? 40.0f : 80.0f;
      light.spotAngle = name[0] == 'L' ? 70.0f : 45.0f;
      light.intensity = 2;
    });
  }
}

struct Anchors {
  SceneObject *hood, *wheel, *oldWheel, *top, *left, *right, *front;
};

Anchors cameraAnchors(Engine& e, Transform& t, const TruckEntry& entry, const TruckLayout& l) {
  const float eye = 1.05f + entry.look.cabHeight * 0.8f;
  Anchors a{};
  // The driver's view sits just ahead of the windscreen (inside the cab it
  // would look at the cab's own walls); the wheel view looks back along the
  // left flank from beside the mirror, clear of the bodywork.
  a.hood = &child(e, &t, "HoodCamera", {-0.5f, eye, l.front + 0.35f}, {4, 0, 0});
  // Yaw 166 looks 14 degrees inward from straight back. Starting at x = -2.7, the line of sight
  // reaches the plane of the cab's side at x = -1.2 only about 6 m further back, so the cab does
  // not block it. Both wheel anchors share this pose.
  const Vec3 flank{-2.7f, 1.05f + entry.look.cabHeight * 0.85f, l.front - 0.4f};
  a.wheel = &child(e, &t, "WheelCameraPosition", flank, {7, 166, 0});
  a.oldWheel = &child(e, &t, "OldWheelcamPos", flank, {7, 166, 0});
  a.top = &child(e, &t, "TopCameraPosition", {0, 13, -12}, {40, 0, 0});  // high behind, the road ahead in view
  a.left = &child(e, &t, "LeftSideCameraPosition", {-7, 2.5f, 0}, {10, 90, 0});
  a.right = &child(e, &t, "RightSideCameraPoition", {7, 2.5f, 0}, {10, -90, 0});
  a.front = &child(e, &t, "FrontCameraPosition", {0, 2.5f, l.front + 6}, {8, 180, 0});
  return a;
}

ParticleSystem& exhaustSmoke(Engine& e, Transform& t, const TruckEntry& entry, const TruckLayout& l) {
  float x = entry.look.exhaustStacks == 1 ? 1.1f : -1.1f;
  auto& exhaust = child(e, &t, "ExhaustSmoke", {x, 1.05f + entry.look.cabHeight + 0.95f, l.cabBack - 0.12f});
  return exhaust.addWith<ParticleSystem>([](ParticleSystem& p) {
    p.playOnAwake = false;
    p.maxParticles = 2;
    p.emissionRate = 12;
    p.startColor = Color(0.3f, 0.3f, 0.3f, 0.6f);
    p.endColor = Color(0.5f, 0.5f, 0.5f, 0);
    p.startSize = 0.2f;
    p.endSize = 1.2f;
    p.startLifetime = 1.5f;
    p.startSpeed = 1.5f;
    // In world space the puffs stay where they were released, so a moving truck leaves them behind
    // instead of dragging them along.
    p.space = SimulationSpace::World;
  });
}

}  // namespace

std::string truckResource(int number) { return "Vehicles/Vehicle (" + std::to_string(number) + ")"; }
std::string trailerResource(int number) { return "Trailers/Trailer" + std::to_string(number); }

// Builds one truck from its table row, with +z forward in the root's space. Parts that later
// components point to, such as the lights, smoke, camera anchors and wheels, are made first, and
// the controllers at the end receive references to them.
SceneObject& buildTruck(Engine& e, int number) {
  const TruckEntry& entry = truckEntry(number);
  const TruckLayout l = truckLayout(entry);
  auto& truck = e.createObject("Vehicle (" + std::to_string(number) + ")");
  truck.setTag("Player");
  // The layer has to exist by now; registerVehicleResources defines it before it registers any
  // builder.
  truck.setLayer(PhysicsSystem::of(e).requireLayer("Vehicles"));
  Transform& t = truck.transform();
  addTruckBody(e, truck, entry);
  const float length = l.front - l.rear, h = entry.look.cabHeight;
  solid(truck, {0, 0.95f, (l.front + l.rear) / 2}, {2.2f, 0.4f, length});
  // The cab: on the root, so zones see the "Player" tag.
  solid(truck, {0, 1.05f + h / 2, (l.front + l.cabBack) / 2}, {2.4f, h, l.front - l.cabBack});

  // The coupling point the player backs into the trailer's marker.
  const Vec3 fifth = entry.fifthWheel();
  auto& anchor = part(e, &t, "Anchor", MeshKind::Cylinder, fifth + Vec3{0, 0.02f, 0}, {0.5f, 0.04f, 0.5f},
                      Color(0.1f, 0.9f, 0.2f), Color(0.05f, 0.45f, 0.1f));
  anchor.setTag("Anchor");
  anchor.addWith<SphereCollider>([](SphereCollider& s) {
    s.isTrigger = true;
    s.radius = 0.5f;
  });
  lights(e, t, entry, l);
  ParticleSystem& smoke = exhaustSmoke(e, t, entry, l);
  Anchors cams = cameraAnchors(e, t, entry, l);
  std::vector<Ref<SceneObject>> trailersPos;
  std::vector<TruckPlayer::TrailerCameraConfigure> trailerCameras;
  // The two lists run in parallel: the same index gives a trailer's coupling position on this
  // truck and its camera settings, both in the order of trailerTable().
  for (const TrailerEntry& trailer : trailerTable()) {
    trailersPos.emplace_back(child(e, &t, "TrailerPos" + std::to_string(trailer.number), trailer.couplingOn(entry)));
    trailerCameras.push_back({trailer.cameraDistance, trailer.cameraHeight});
  }

  std::vector<VehicleWheel> wheels;
  int rearIndex = 0;
  // Springs carry the truck and a loaded trailer's kingpin without bottoming
  // out: stiffer for a heavier truck and for fewer wheels.
  const float springScale = entry.TruckWeight / 5000.0f * 6.0f / float(2 * l.axles.size());
  for (const AxleLayout& axle : l.axles) {
    if (!axle.steering) ++rearIndex;
    for (float x : {-l.halfTrack, l.halfTrack}) {
      std::string name = std::string(axle.steering ? "Front" : "Rear") + (x < 0 ? "Left" : "Right") +
                         (rearIndex > 1 ? " " + std::to_string(rearIndex) : "");
      auto built = wheel(e, t, "Wheel " + name, {x, l.mountHeight, axle.z}, l.wheelRadius, 110000 * springScale,
                         9000 * springScale);
      VehicleWheel vw;
      vw.collider = built.collider;
      vw.model = built.model;
      vw.steering = axle.steering;
      // An axle that does not steer is both driven and held by the handbrake; a steering axle gets
      // neither.
      vw.driven = !axle.steering;
      vw.handbrake = !axle.steering;
      wheels.push_back(vw);
    }
  }

  truck.addWith<Rigidbody>([&](Rigidbody& r) {
    r.mass = entry.TruckWeight;
    r.drag = 0.05f;
    r.angularDrag = 0.5f;
    r.interpolation = RigidbodyInterpolation::Interpolate;
    // The balance point is set by hand, 0.9 m up and 0.4 m ahead of the truck's middle: with the
    // front at 3 and the rear at -4 it lies at z = -0.1.
    r.setCenterOfMass({0, 0.9f, (l.front + l.rear) / 2 + 0.4f});
  });
  auto clipRun = sounds::clip("EngineLoop"), clipStart = engineStart();
  truck.addWith<TruckVehicleController>([&](TruckVehicleController& c) {
    c.wheels = wheels;
    // lights() must have run before this, because the holder is found by name and the result is
    // used at once.
    c.LightsHolder = t.find("LightsHolder")->object();
    c.engineRunningClip = clipRun;
    c.engineStartClip = clipStart;
    c.hoodCameraAnchor = *cams.hood;
    c.wheelCameraAnchor = *cams.wheel;
    c.engineTorque = entry.TruckTorque;
    c.maxEngineRPM = entry.TruckRpm;
    c.maxspeed = entry.TruckSpeed;
    c.fuelTankCapacity = entry.TruckFuelCapacity;
    c.fuelTank = entry.TruckFuelCapacity;
    const TruckHandling& drive = entry.handling;
    c.gearRatios = drive.gearRatios;
    c.reverseRatio = drive.reverseRatio;
    c.designTopSpeed = drive.designTopSpeed;
    c.driveEfficiency = drive.driveEfficiency;
    // The table stores a margin below the engine's limit, not the shift speed itself: a limit of
    // 2500 and a margin of 300 shift up at 2200.
    c.gearShiftUpRPM = entry.TruckRpm - drive.shiftUpBelowLimit;
    c.gearShiftDownRPM = drive.shiftDownRpm;
    c.gearShiftingDelay = drive.shiftSeconds;
    c.brakeTorque = drive.brakeTorque;
    c.antiRollFrontHorizontal = drive.antiRoll;
    c.antiRollRearHorizontal = drive.antiRoll;
    c.steerAngle = drive.steerAngle;
    c.highspeedsteerAngle = drive.highSpeedSteerAngle;
    c.highspeedsteerAngleAtspeed = drive.highSpeedSteerAngleAtSpeed;
    c.steerRate = drive.steerRate;
    c.engineBraking = drive.engineBraking;
  });
  truck.addWith<TruckPlayer>([&](TruckPlayer& p) {
    p.CamDistance = length + 4;  // the chase view starts behind the tail
    p.CamHeight = 2.5f;
    p._TrailerCameraConfigure = trailerCameras;
    p.OldWheelcamPos = *cams.oldWheel;
    p.WheelCameraPosition = *cams.wheel;
    p.TopCameraPosition = *cams.top;
    p.LeftSideCameraPosition = *cams.left;
    p.RightSideCameraPoition = *cams.right;
    p.FrontCameraPosition = *cams.front;
    p.TrailersPos = trailersPos;
  });
  truck.addWith<VehicleExhaust>([&](VehicleExhaust& x) { x.SmokeParticle = {smoke}; });
  truck.addWith<MiniMapProbe>([](MiniMapProbe& p) { p.layer = layers::kMiniMapProbe; });
  return truck;
}

// --- trailers --------------------------------------------------------------------------

namespace {

void trailerColliders(SceneObject& trailer, const TrailerEntry& entry, const TrailerLayout& l) {
  // A lowboy needs three boxes, since its load deck has its own height between two ends that span
  // 1.3 to 1.6 m. The deck's box is centred 0.15 m under the load centre, so its top is exactly
  // where the cargo holder stands. Any other body falls through to one flat deck with a headboard.
  if (entry.body == "lowboy") {
    solid(trailer, {0, 1.45f, 3.75f}, {2.5f, 0.3f, 2.5f});
    solid(trailer, {0, l.loadCenter.y - 0.15f, l.loadCenter.z}, {2.5f, 0.3f, l.deckLength});
    solid(trailer, {0, 1.45f, -4.35f}, {2.5f, 0.3f, 2.9f});
    return;
  }
  solid(trailer, {0, 1.35f, -0.25f}, {2.5f, 0.3f, 10.5f});
  solid(trailer, {0, 2.0f, 4.95f}, {2.5f, 1.2f, 0.1f});  // headboard
  if (entry.body == "dropside")
    for (float x : {-1.21f, 1.21f}) solid(trailer, {x, 1.85f, -0.25f}, {0.08f, 0.7f, 10.5f});
}

// One cargo model per kind the trailer carries, hidden until a job picks one.
VehicleCargoSetup& cargo(Engine& e, SceneObject& trailer, const TrailerEntry& entry, const TrailerLayout& l) {
  auto& holder = child(e, &trailer.transform(), "Cargo", l.loadCenter);
  std::vector<Ref<SceneObject>> models;
  for (const std::string& kind : entry.cargoKinds) {
    // Each kind in the table has to be one cargoItemNamed knows, because the result is
    // dereferenced directly. The order of cargoKinds carries over to MyCargoItems.
    SceneObject& model = buildCargoModel(e, *JobDetail::cargoItemNamed(kind));
    model.transform().setParent(&holder.transform(), false);
    model.transform().setLocalPosition({});
    model.setActive(false);
    models.emplace_back(model);
  }
  // The camera aims close to the trailer's origin: turned -45 degrees at (7, 6, -7) it has 9.9 m
  // to cover along the ground, over which a 32 degree pitch drops about 6.2 m.
  auto& preview = child(e, &trailer.transform(), "CargoSelectionCamera", {7, 6, -7}, {32, -45, 0});
  preview.addWith<Camera>([](Camera& c) {
    c.depth = 1;
    c.farClip = 600;
  });
  preview.setActive(false);
  return trailer.addWith<VehicleCargoSetup>([&](VehicleCargoSetup& s) {
    s.MyCargoItems = models;
    s.CargoSelectionCamera = preview;
  });
}

}  // namespace

SceneObject& buildTrailer(Engine& e, int number) {
  const TrailerEntry& entry = trailerEntry(number);
  const TrailerLayout l = trailerLayout(entry);
  auto& trailer = e.createObject("Trailer" + std::to_string(number));
  Transform& t = trailer.transform();
  addTrailerBody(e, trailer, entry);
  trailerColliders(trailer, entry, l);
  auto& com = child(e, &t, "COM", {0, 1.3f, -0.5f});

  auto& marker = part(e, &t, "TrailerAttach", MeshKind::Cylinder, entry.kingpin - Vec3{0, 0.05f, 0}, {0.9f, 0.05f, 0.9f},
                      Color(1, 0.8f, 0.1f), Color(0.5f, 0.4f, 0.05f));
  // The collider is sized in the marker's scaled space: 12 * 0.05 gives the height and 0.7 * 0.9 a
  // width of 0.63 m. A change to the marker's scale therefore resizes the trigger as well.
  solid(marker, {}, {0.7f, 12.0f, 0.7f}, true);  // tall: its scale flattens it to 0.6 m
  marker.add<TrailerAttach>();

  // The guide shown while uncoupled: an arrow and two lines on the ground ahead of the kingpin.
  auto& guide = child(e, &t, "PointerArrowAndLines", {0, 0.03f, entry.kingpin.z + 3});
  for (float x : {-1.2f, 1.2f})
    part(e, &guide.transform(), "Line", MeshKind::Box, {x, 0, 0}, {0.12f, 0.02f, 5.0f}, Color(1, 1, 0.2f),
         Color(0.4f, 0.4f, 0.1f));
  part(e, &guide.transform(), "Arrow", MeshKind::Wedge, {0, 0.1f, -1.6f}, {1.2f, 0.2f, 1.4f}, Color(1, 0.9f, 0.1f),
       Color(0.5f, 0.45f, 0.05f));

  std::vector<TrailerScriptUpdated::TrailerWheel> trailerWheels;
  for (size_t axle = 0; axle < l.axleZ.size(); ++axle)
    for (float x : {-l.halfTrack, l.halfTrack}) {
      std::string name = std::string(x < 0 ? "Left" : "Right") + " " + std::to_string(axle + 1);
      auto built = wheel(e, t, "Wheel " + name, {x, l.mountHeight, l.axleZ[axle]}, l.wheelRadius, 80000, 7000);
      TrailerScriptUpdated::TrailerWheel tw;
      tw.wheelCollider = built.collider;
      tw.wheelModel = built.model;
      trailerWheels.push_back(tw);
    }
  cargo(e, trailer, entry, l);

  trailer.addWith<Rigidbody>([](Rigidbody& r) {
    r.mass = 3000;
    r.drag = 0;  // the truck's drag stands for the air on the whole rig
    r.angularDrag = 0.5f;
  });
  trailer.addWith<ConfigurableJoint>([&](ConfigurableJoint& j) {
    j.anchor = entry.kingpin;
    // With the three linear axes locked the kingpin cannot slide off the coupling. The angular
    // settings then leave yaw free, pitch 12 degrees either way and roll 4, so the trailer can
    // turn and follow bumps yet leans with the truck.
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
    // buildPracticeGround reads this value back to lift the parked trailer.
    s.ydiff = entry.ydiff;
  });
  return trailer;
}

void defineLayers(Engine& engine) {
  auto& physics = PhysicsSystem::of(engine);
  physics.defineLayer(layers::kVehicles, "Vehicles");
  physics.defineLayer(layers::kMiniMap, "MiniMap");
  physics.defineLayer(layers::kMiniMapProbe, "MiniMapProbe");
  // Route pieces meet only the truck's probes.
  for (int layer = 0; layer < PhysicsSystem::kLayerCount; ++layer) {
    // Each pass sets one pair for either minimap layer, turning it off unless it joins the two.
    // That joining pair is written twice, once from each side and both times as true, so the order
    // of the layers does not matter.
    physics.setLayersCollide(layers::kMiniMap, layer, layer == layers::kMiniMapProbe);
    physics.setLayersCollide(layers::kMiniMapProbe, layer, layer == layers::kMiniMap);
  }
}

void registerVehicleResources(Engine& engine) {
  defineLayers(engine);
  // Each builder captures only the number, by value, and looks its table row up again when it
  // runs, so it holds no reference to the loop variable.
  for (const TruckEntry& truck : fleetTable())
    engine.registerResource(truckResource(truck.number), [n = truck.number](Engine& e) -> SceneObject& {
      return buildTruck(e, n);
    });
  for (const TrailerEntry& trailer : trailerTable())
    engine.registerResource(trailerResource(trailer.number), [n = trailer.number](Engine& e) -> SceneObject& {
      return buildTrailer(e, n);
    });
}

}  // namespace ov::content
