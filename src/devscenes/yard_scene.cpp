// A test yard: the first truck, the first trailer to back into, a few
// obstacles, the driving display and the on-screen controls.
#include "content/assets/audio_setup.h"
#include "content/assets/sounds.h"
#include "content/assets/vehicle_resources.h"
#include "content/kit/kit.h"
#include "content/scenes/scenes.h"
#include "content/screens/driving_display.h"
#include "devscenes/developer_scenes.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "vehicle/TrailerScriptUpdated.h"
#include "vehicle/TruckDashboardDisplay.h"
#include "vehicle/TruckVehicleCamera.h"
#include "world/SetLayer.h"

namespace ov::content {

namespace {

constexpr float kYardFuel = 62;  // the yard's tank, topped up to this when the yard opens
constexpr float kYardTopSpeed = 80;

// Adds a collider unless told otherwise; flat markings pass false so that nothing bumps into them.
SceneObject& box(Engine& e, const std::string& name, Vec3 at, Vec3 size, Color color, bool collides = true) {
  auto& o = part(e, nullptr, name, MeshKind::Box, at, size, color);
  if (collides) o.add<BoxCollider>();
  return o;
}

void buildWorld(Engine& e) {
  auto& sun = e.createObject("Sun");
  sun.transform().setRotation(Quat::euler(50, -30, 0));
  sun.add<Light>();
  auto& ground = e.createObject("Ground");
  // With the 1 m thick box centred on the object, its top lies at y = 0. The asphalt child is
  // raised by the same 0.5, so the visible surface and the one driven on coincide.
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addWith<BoxCollider>([](BoxCollider& b) { b.size = {400, 1, 400}; });
  auto& surface = e.createObject("Asphalt", &ground.transform());
  surface.transform().setLocalPosition({0, 0.5f, 0});
  surface.transform().setLocalScale({400, 1, 400});
  surface.addWith<MeshRenderer>([](MeshRenderer& m) {
    m.mesh = MeshKind::Plane;
    m.material().color = Color(0.3f, 0.32f, 0.3f);
  });
  // Parking bay lines around the trailer, walls and cones.
  for (float x : {-2.2f, 2.2f}) box(e, "Bay Line", {x, 0.01f, -14}, {0.15f, 0.02f, 14}, Color(0.9f, 0.9f, 0.9f), false);
  // The four walls close off an area 80 wide and 120 long. Their centres are at 1.5, half their
  // height of 3, so they stand on the ground.
  box(e, "Wall North", {0, 1.5f, 60}, {80, 3, 1}, Color(0.55f, 0.5f, 0.45f));
  box(e, "Wall South", {0, 1.5f, -60}, {80, 3, 1}, Color(0.55f, 0.5f, 0.45f));
  box(e, "Wall East", {40, 1.5f, 0}, {1, 3, 120}, Color(0.55f, 0.5f, 0.45f));
  box(e, "Wall West", {-40, 1.5f, 0}, {1, 3, 120}, Color(0.55f, 0.5f, 0.45f));
  // The row runs along z from -30 to 26 in steps of 8; the last cone is at -30 + 8 * 7.
  for (int i = 0; i < 8; ++i)  // light enough to knock over
    box(e, "Cone", {12.0f, 0.4f, -30.0f + 8.0f * float(i)}, {0.5f, 0.8f, 0.5f}, Color(1, 0.45f, 0.05f))
        .addWith<Rigidbody>([](Rigidbody& r) { r.mass = 8; });
  box(e, "Container", {-18, 1.3f, 10}, {2.5f, 2.6f, 12}, Color(0.2f, 0.45f, 0.3f));
  auto& finish = e.createObject("FinishPoints");
  // Both this holder and the depot start inactive, so the finish zone stays hidden until both have
  // been activated.
  finish.setActive(false);
  auto& depot = e.createObject("Depot", &finish.transform());
  depot.transform().setPosition({25, 0, 40});
  depot.setActive(false);
  // Placed in world coordinates before it gets its parent, at the same x and z as the depot.
  box(e, "Finish Zone", {25, 0.02f, 40}, {8, 0.04f, 16}, Color(0.1f, 0.8f, 0.2f), false)
      .transform()
      .setParent(&depot.transform(), true);
}

void prepareState(Engine& e) {
  // What the home scene would hand over for a job.
  addGameController(e, 0);
  addAudioController(e);
  GameController::ThisTruckTotalFuel = kYardFuel;
  GameController::TruckMaxSpeed = kYardTopSpeed;
  GameController::CurrentTrailer = 1;
  // These two names recur elsewhere: in the route resource "MiniMap/Yard/ToDepot" and, for the
  // destination, in the "Depot" child of FinishPoints. Keep them in step when renaming.
  GameController::StartingLocation = "Yard";
  GameController::DestinationLocation = "Depot";
}

SceneObject& buildRoute(Engine& e) {
  auto& route = e.createObject("Route Yard To Depot");
  auto& line = e.createObject("Route", &route.transform());
  // The strip starts hidden; only its parent, which is what the builder returns, is active.
  line.setActive(false);
  line.setLayer(SetLayer::kLayer);
  line.transform().setPosition({12, 0.05f, 20});
  line.transform().setLocalScale({1, 0.05f, 40});
  line.addWith<MeshRenderer>([](MeshRenderer& m) {
    m.material().color = Color(0.2f, 0.6f, 1);
    // Unlit, so the sun's direction does not change the colour of the line.
    m.material().unlit = true;
  });
  return route;
}

}  // namespace

// Only registers two builders. The yard itself is built when the scene's function runs, and the
// route when its resource is used.
void registerYardScene(Engine& engine) {
  engine.registerResource("MiniMap/Yard/ToDepot", buildRoute);
  engine.registerScene(kYardSceneName, [](Engine& e) {
    // The shared job state is filled in first, so everything built afterwards finds a truck,
    // trailer, start and destination already chosen.
    prepareState(e);
    buildWorld(e);
    buildDrivingCamera(e);
    DrivingHudOptions parts;
    parts.weatherReport = false;  // the yard has no sky to report on
    // Needs buildWorld to have run, since the result of the search is dereferenced at once. The
    // search must include inactive objects because FinishPoints is switched off there.
    buildPlainDrivingDisplay(e, DrivingScreenSettings::forYard(kYardFuel), parts, *e.findIncludingInactive("FinishPoints"));
    const Resource* truck = e.loadResource(kTruckResource);
    const Resource* trailer = e.loadResource(kTrailerResource);
    // Both pointers are dereferenced below, so a missing registration stops here with a clear
    // message.
    if (!truck || !trailer) throw std::runtime_error("the truck or trailer resource is not registered");
    e.instantiate(*truck, {0, 0, 0}, Quat::identity());
    SceneObject& t = e.instantiate(*trailer, {0, 0, -14}, Quat::identity());
    auto* script = t.get<TrailerScriptUpdated>();
    // The height offset belongs to the trailer's own script and can be read only once the copy
    // exists, hence the second placement. Without the script the trailer stays at y = 0. Its z of
    // -14 is the middle of the bay lines, which run from -21 to -7.
    t.transform().setPosition({0, script ? script->ydiff : 0, -14});
  });
}

}  // namespace ov::content
