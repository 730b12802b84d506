// The driving scene "PlayMode": the game state, the vehicle camera, the sky,
// the minimap rig, the markers of the world, the truck's spawner and the
// run's screen controller with its heads-up display and panels.
#include "content/assets/audio_setup.h"
#include "content/assets/playmode_markers.h"
#include "content/assets/world_markers.h"
#include "content/components/big_map_route.h"
#include "content/components/playmode_handover.h"
#include "content/components/playmode_mirrors.h"
#include "content/content.h"
#include "content/scenes/playmode_scene.h"
#include "content/scenes/scenes.h"
#include "content/screens/driving_display.h"
#include "content/screens/guidance_display.h"
#include "content/screens/hud_driving.h"
#include "content/screens/minimap_view.h"
#include "content/screens/playmode_panels.h"
#include "content/tables/tables.h"
#include "platform/render.h"
#include "platform/sky.h"
#include "run/GamePlayVehiclesHandler.h"
#include "run/PlayController.h"
#include "run/RouteGuidance.h"
#include "state/GameController.h"
#include "world/MiniMapFollower.h"
#include "world/SetLayer.h"

namespace ov::content {

namespace {

// The minimap's route pieces show on the minimap only.
void buildCamera(Engine& e) {
  buildDrivingCamera(e).getInChildren<Camera>()->cullingMask = ~(1u << SetLayer::kLayer);
}

// The run's rig looks over a whole world rather than a yard.
MiniMapRigSettings runMiniMap() {
  MiniMapRigSettings run;
  run.textureSize = 384;
  run.farClip = 240;  // the ground seen from the highest spot, not the horizon
  run.far = {{0, 60, 0}, {90, 0, 0}};
  run.top = {{0, 20, 0}, {90, 0, 0}};
  run.near = {{0, -20, -30}, {55, 0, 0}};
  run.cameraStartsAtFar = false;
  run.followerHeight = 90;
  return run;
}

std::vector<float> heightOffsets() {
  std::vector<float> out;
  for (const TruckEntry& t : fleetTable()) out.push_back(t.Vehicle_Y_Diff);
  return out;
}

}  // namespace

void buildPlayModeScene(Engine& e, const WorldTable& world) {
  addGameController(e, firstRunGold());
  addAudioController(e);
  e.createObject("HandOver").addWith<PlayModeHandOver>([&](PlayModeHandOver& h) { h.world = &world; });
  buildCamera(e);
  e.createObject("Sky").add<SkySystem>();
  MiniMapView miniMap = buildMiniMap(e, runMiniMap());

  SceneObject& markers = e.createObject("Markers");
  // The shipped world has its own markers; a test's small world gets them from its table.
  RunMarkers runMarkers;
  if (&world == &worldTable()) {
    WorldMarkers shipped = buildWorldMarkers(e, markers);
    runMarkers = {shipped.StartingPoint, shipped.CargoTrailerPositions, shipped.FinishPoints};
  } else {
    runMarkers = buildRunMarkers(e, markers, world);
  }
  auto& spawner = e.createObject("GamePlayVehiclesHandler").addWith<GamePlayVehiclesHandler>([&](GamePlayVehiclesHandler& g) {
    g.StartingPoint = runMarkers.StartingPoint;
    g.Vehicle_Y_Diff = heightOffsets();
  });

  // The screen's start location decides which jobs it lists.
  std::string start = GameController::StartingLocation;
  const LocationEntry* location = world.location(start);
  if (!location) location = &world.locations.at(0);

  SceneObject& holder = e.createObject("PlayController");
  PlayController& run = holder.add<PlayController>();
  DrivingHud hud = buildDrivingHud(e, run);
  RouteGuidance& guidance = buildRouteGuidance(e, *hud.playPanel, markers, world);
  buildRunPanels(e, run, hud, *location, world, miniMap.picture);
  // The big map draws the guidance's own way, the one the minimap and the beacon show.
  if (auto* bigMap = run.MiniMapBig ? run.MiniMapBig->get<BigMapRoute>() : nullptr) bigMap->guidance = guidance;
  run._GamePlayVehiclesHandler = spawner;
  run.FinishPoints = runMarkers.FinishPoints;
  run.CargoTrailerPositions = runMarkers.CargoTrailerPositions;
  run.miniMapFollower = *miniMap.follower;
  run.MaxSpeedStep = 4;  // the limit starts at the top speed and goes three steps down
  e.createObject("Mirrors").addWith<PlayModeMirrors>([&](PlayModeMirrors& m) {
    m.left = hud.leftMirror;
    m.right = hud.rightMirror;
  });
}

void registerPlayModeScene(Engine& engine) {
  engine.registerScene(kPlayModeSceneName, [](Engine& e) { buildPlayModeScene(e, worldTable()); });
}

}  // namespace ov::content
