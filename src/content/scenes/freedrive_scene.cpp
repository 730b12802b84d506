// Free driving in the open world: the current truck at a depot of the
// player's choice (the location buttons, or the location the last job set-up
// chose), the trailer waiting at that depot, the minimap, and the stored time
// of day and weather. Coupling the trailer shows the route to the next
// location on the minimap.
#include <stdexcept>

#include "content/assets/audio_setup.h"
#include "content/assets/vehicle_resources.h"
#include "content/assets/world_environment.h"
#include "content/assets/world_markers.h"
#include "content/kit/kit.h"
#include "content/kit/ui_style.h"
#include "content/scenes/scenes.h"
#include "content/screens/driving_display.h"
#include "content/screens/minimap_view.h"
#include "content/tables/tables.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/sky.h"
#include "platform/vehicle.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "vehicle/TrailerScriptUpdated.h"
#include "vehicle/TruckVehicleCamera.h"
#include "world/MiniMapFollower.h"
#include "world/SkyTables.h"

namespace ov::content {

namespace {

// The truck the save names current; truck 1 while there is no save yet.
int currentTruckNumber(Engine& e) {
  try {
    return GameController::Instance().GetTruckData("CurrentTruck") + 1;
  } catch (const std::exception& error) {
    e.log().info(std::string("FreeDrive: no current truck in the save (") + error.what() + "), driving truck 1");
    return 1;
  }
}

const LocationEntry& chosenLocation() {
  const WorldTable& w = worldTable();
  const LocationEntry* l = w.location(GameController::StartingLocation);
  return l ? *l : w.locations.front();
}

// Keeps the free drive's truck and trailer, and puts them at a depot.
class FreeDrive : public Component {
 public:
  Ref<SceneObject> truck, trailer;
  MiniMapFollower* miniMap = nullptr;
  Ref<Camera> camera;
  Ref<DrivingScreen> screen;  // the display each new truck takes over

  // After the scene's objects exist (the game state among them): the first drive.
  void onCreate() override {
    driveFrom(chosenLocation().name);
    SkySystem* sky = engine().findObjectOfType<SkySystem>();
    if (sky && camera) {
      holdSky(*sky);
      setSkyClockFor(*sky, engine().prefs().getString(pref::kTimeOfDay));
      setSkyWeatherFor(*sky, engine().prefs().getString(pref::kWeather));
      sky->assignPlayerAndCamera(*truck, *camera);
      sky->start();
    }
    if (miniMap) miniMap->SetMiniMapPos();
  }

  // The stored time of day or weather moved on to the next word, and applied.
  void nextTimeOfDay() {
    const TimeOfDayEntry* now = findTimeOfDay(engine().prefs().getString(pref::kTimeOfDay));
    std::string next(now ? now->next : kTimesOfDay[0].value);
    engine().prefs().setString(pref::kTimeOfDay, next);
    if (auto* sky = engine().findObjectOfType<SkySystem>()) setSkyClockFor(*sky, next);
  }
  void nextWeather() {
    const WeatherEntry* now = findWeather(engine().prefs().getString(pref::kWeather));
    std::string next(now ? now->next : kWeathers[1].value);
    engine().prefs().setString(pref::kWeather, next);
    if (auto* sky = engine().findObjectOfType<SkySystem>()) setSkyWeatherFor(*sky, next);
  }

  // The next truck of the fleet, where the current one stands.
  void nextTruck() {
    int count = static_cast<int>(fleetTable().size());
    number = (number > 0 ? number : currentTruckNumber(engine())) % count + 1;
    Transform& t = truck->transform();
    Vec3 at = t.position();
    Vec3 fwd = t.forward();
    place(at, std::atan2(fwd.x, fwd.z) * kRadToDeg);
  }

  // The truck alone in the middle of the next road, heading along it.
  void driveOnNextRoad() {
    const WorldTable& w = worldTable();
    road = (road + 1) % static_cast<int>(w.roads.size());
    const auto& p = w.roads[road].points;
    size_t i = p.size() / 2;
    Vec3 ahead = p[i + 1] - p[i];
    place(p[i], std::atan2(ahead.x, ahead.z) * kRadToDeg);
  }

  void driveFrom(const std::string& location) {
    const WorldTable& w = worldTable();
    const LocationEntry* l = w.location(location);
    if (!l) throw std::runtime_error("FreeDrive: no location named '" + location + "'");
    GameController::StartingLocation = l->name;
    const LocationEntry& next = w.locations[(l - w.locations.data() + 1) % w.locations.size()];
    GameController::DestinationLocation = next.name;
    place(l->startingPoints.front().position, l->startingPoints.front().yawDegrees);
    const TrailerEntry& trailerEntry = trailerTable().at(GameController::CurrentTrailer - 1);
    trailer = engine().instantiate(*engine().loadResource(trailerResource(trailerEntry.number)),
                                   l->trailerMarker.position + Vec3{0, trailerEntry.ydiff, 0},
                                   Quat::angleAxis(l->trailerMarker.yawDegrees, Vec3::up()));
  }

 private:
  int road = -1;
  int number = 0;  // the truck driven: 0 for the save's current truck

  // The current truck at a pose (the old truck and trailer go).
  void place(Vec3 at, float yaw) {
    if (truck) engine().destroy(*truck);
    if (trailer) engine().destroy(*trailer);
    const int driven = number > 0 ? number : currentTruckNumber(engine());
    const TruckEntry& entry = fleetTable().at(driven - 1);
    GameController::ThisTruckTotalFuel = entry.TruckFuelCapacity;
    GameController::TruckMaxSpeed = entry.TruckSpeed;
    SceneObject& t = engine().instantiate(*engine().loadResource(truckResource(driven)),
                                          at + Vec3{0, entry.Vehicle_Y_Diff, 0}, Quat::angleAxis(yaw, Vec3::up()));
    truck = t;
    // The old truck goes only at the end of the frame: the new one is the
    // player's from now on.
    VehicleSystem::of(engine()).setActivePlayerVehicle(t.get<VehicleController>());
    if (auto* follow = engine().findObjectOfType<TruckVehicleCamera>())
      follow->SetTarget(t.get<VehicleController>());
    if (miniMap) {
      miniMap->Player = t;
      miniMap->IsStartFollowing = true;
    }
    if (screen) screen->OnPlayerTruckReplaced();
  }
};

// A look-kit button with the driving display's smallest type (the display
// canvas keeps it at 16 px from 800x600 up).
Button& sideButton(Engine& e, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                   const std::string& caption) {
  Button& b = ui::button(e, parent, name, caption, ui::ButtonRole::Secondary, anchor, position, size);
  b.object().findChild("Text")->get<Text>()->fontSize = ui::kMinDisplayTextUnits;
  return b;
}

// Display canvas units. The free drive's buttons stand in one column on the
// left, under the transparency slider, above the arrows and left of the
// wheel, so the road ahead stays clear: the locations, ROAD and TRUCK, then
// the sky's TIME and WEATHER.
constexpr Vec2 kSideButton{190, 46};
constexpr float kSideStep = 50;
constexpr float kSideTop = 290;  // from the top of the canvas

void locationButtons(Engine& e, SceneObject& play, FreeDrive& drive) {
  float y = -kSideTop - kSideButton.y / 2;
  auto add = [&](const std::string& name, const std::string& caption) -> Button& {
    Button& b = sideButton(e, play, name, {0, 1}, {20 + kSideButton.x / 2, y}, kSideButton, caption);
    y -= kSideStep;
    return b;
  };
  Ref<FreeDrive> target(drive);
  for (const LocationEntry& l : worldTable().locations)
    add("Go " + l.name, l.name).onClick.add([target, name = l.name] {
      if (target) target->driveFrom(name);
    });
  add("Go Road", "ROAD").onClick.add([target] {
    if (target) target->driveOnNextRoad();
  });
  add("Next Truck", "TRUCK").onClick.add([target] {
    if (target) target->nextTruck();
  });
  add("NextTimeOfDay", "TIME").onClick.add([target] {
    if (target) target->nextTimeOfDay();
  });
  add("NextWeather", "WEATHER").onClick.add([target] {
    if (target) target->nextWeather();
  });
}

void buildFreeDrive(Engine& e) {
  addGameController(e, 0);
  addAudioController(e);
  GameController::CurrentTrailer = 1;
  SceneObject& env = e.instantiate(*e.loadResource(kEnvironmentResource));
  SceneObject& markers = e.createObject("Markers");
  WorldMarkers m = buildWorldMarkers(e, markers);
  SceneObject& rig = buildDrivingCamera(e, 1200);
  Camera& camera = *rig.getInChildren<Camera>();
  camera.cullingMask = ~(1u << layers::kMiniMap);  // the route pieces show on the minimap only
  e.createObject("Sky").add<SkySystem>();  // set from the stored time of day and weather
  // The mirror views' place on the left is the free drive's own buttons'.
  DrivingHudOptions parts;
  parts.mirrors = false;
  PlainDrivingDisplay display = buildPlainDrivingDisplay(e, DrivingScreenSettings::forFreeDrive(), parts, *m.FinishPoints);
  MiniMapView mini = buildMiniMap(e, 10, 1500);
  mini.follower->FollowerHeight = 160;  // above the highest hill
  buildMiniMapView(e, *display.hud.playPanel, mini.picture);
  auto& drive = e.createObject("FreeDrive").addWith<FreeDrive>([&](FreeDrive& d) {
    d.miniMap = mini.follower;
    d.camera = camera;
    d.screen = *display.screen;
  });
  locationButtons(e, *display.hud.playPanel, drive);
  (void)env;
}

}  // namespace

void registerFreeDriveScene(Engine& engine) { engine.registerScene(kFreeDriveSceneName, buildFreeDrive); }

}  // namespace ov::content
