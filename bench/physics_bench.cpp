// One physics step of the first truck with its trailer coupled, among 300
// static colliders. Target: under 0.25 ms.
#include <benchmark/benchmark.h>

#include <cmath>

#include "content/assets/vehicle_resources.h"
#include "content/content.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "run/DrivingScreen.h"
#include "platform/vehicle.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "vehicle/TrailerScriptUpdated.h"
#include "vehicle/TruckVehicleCamera.h"
#include "vehicle/TruckVehicleController.h"

using namespace ov;

namespace {

// Sets the saved preferences and the static job state first, then creates the objects in one
// batch: the ground, the ring of statics, the camera rig, a display with the parts DrivingScreen
// refers to, and last the truck and its trailer.
void buildScene(Engine& e) {
  content::registerContent(e);
  e.prefs().setString(pref::kIsTruckTutorial, pref::kNo);
  e.prefs().setFloat(pref::fuelKey(0), 62);
  GameController::ThisTruckTotalFuel = 62;
  GameController::TruckMaxSpeed = 60;
  GameController::CurrentTrailer = 1;
  // The coupled trailer's route and finish zone, as the display shows them.
  GameController::StartingLocation = "A";
  GameController::DestinationLocation = "B";
  // The A and B in this name match the start and destination set above, so they have to change
  // together.
  e.registerResource("MiniMap/A/ToB", [](Engine& en) -> SceneObject& {
    auto& route = en.createObject("Route A To B");
    en.createObject("Line", &route.transform()).setActive(false);
    return route;
  });
  e.batch([&] {
    e.createObject("GameController").add<GameController>();
    auto& ground = e.createObject("Ground");
    // The box is 1 thick and centred at -0.5, which puts the driving surface at y = 0.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addWith<BoxCollider>([](BoxCollider& b) { b.size = {4000, 1, 4000}; });
    // The world's static furniture: posts and blocks in a ring round the
    // circle the truck drives.
    for (int i = 0; i < 300; ++i) {
      auto& o = e.createObject("Static");
      // 300 steps of 0.0209 rad come to 6.27, just under a full turn, so the ring closes without
      // doubling up. The radius cycles through 160, 172, 184, 196 and 208.
      float angle = float(i) * 0.0209f, radius = 160.0f + float(i % 5) * 12.0f;
      o.transform().setPosition({radius * std::cos(angle), 1, radius * std::sin(angle)});
      // Every third one is a sphere: 100 spheres and 200 boxes. The boxes are 2 high and centred
      // at y = 1, so they stand on the ground.
      if (i % 3 == 0) o.add<SphereCollider>();
      else o.addWith<BoxCollider>([](BoxCollider& b) { b.size = {1, 2, 1}; });
    }
    auto& rig = e.createObject("VehicleCamera");
    rig.add<TruckVehicleCamera>();
    e.createObject("Camera", &rig.transform()).add<Camera>();
    auto& hud = e.createObject("HUD");
    hud.addWith<DrivingScreen>([&](DrivingScreen& p) {
      auto make = [&](const char* n) { return Ref<SceneObject>(e.createObject(n, &hud.transform())); };
      p.EngineOn = make("On");
      p.EngineOff = make("Off");
      p.EngineArrowIndicator = make("Arrow");
      p.EngineRPMSlider = make("Rpm")->add<Slider>();
      p.FuelSlider = make("Fuel")->add<Slider>();
      p.GearSlider = make("Gear")->add<Slider>();
      p.SeatbeltImage = make("Belt")->add<Image>();
      p.IndicatorAudioSource = make("Tick")->add<AudioSource>();
      p.DriveText = make("Drive")->add<Text>();
      p.ReverseText = make("Reverse")->add<Text>();
      p.FinishPoints = make("FinishPoints");
      // Named after DestinationLocation and created inactive.
      e.createObject("B", &p.FinishPoints->transform()).setActive(false);
    });
    e.instantiate(*e.loadResource(content::kTruckResource), {0, 0, 0}, Quat::identity());
    // 14 m behind the truck on the same line, so that reversing straight back meets it.
    e.instantiate(*e.loadResource(content::kTrailerResource), {0, 0.05f, -14}, Quat::identity());
  });
}

// Brings the truck to a coupled, moving state before the timed loop; a run that never couples is
// reported as an error, not timed without its trailer.
void TruckTrailerAnd300Statics(benchmark::State& state) {
  EngineOptions options;
  Engine e(options);
  buildScene(e);
  auto* truck = e.findObjectOfType<TruckVehicleController>();
  truck->externalController = true;
  e.advanceFrames(2, 0.02f);
  // Couple by backing in, then drive off in a gentle curve.
  truck->StartEngine(true);
  truck->direction = -1;
  truck->canGoReverseNow = true;
  // In reverse the brake input is what moves the truck; the gas is not set until it drives
  // forward.
  truck->brakeInput = 0.3f;
  // At most 1500 steps of 0.02 s, or 30 s of game time, ending as soon as a trailer is attached.
  for (int i = 0; i < 1500 && !truck->attachedTrailer; ++i) e.advance(0.02f);
  if (!truck->attachedTrailer) {
    state.SkipWithError("the trailer did not couple");
    return;
  }
  e.advanceSeconds(1, 0.02f);
  truck->direction = 1;
  truck->brakeInput = 0;
  truck->gasInput = 0.7f;
  truck->steerInput = 1.0f;
  // Three seconds under way, so that timing starts with the rig already rolling and turning.
  e.advanceSeconds(3, 0.02f);
  auto& physics = PhysicsSystem::of(e);
  for (auto _ : state) {
    // Nothing is reset between iterations: the truck drives on, 0.02 s each time, so a longer run
    // also covers more of the curve.
    e.advance(0.02f);  // one frame of one fixed step: the step calls, the world and the contacts
    benchmark::DoNotOptimize(physics.stepCount());
  }
  state.counters["colliders"] = double(physics.colliderCount());
  state.counters["speed_kmh"] = truck->speed;
  // Straight-line distance from the origin, where the truck was placed, not the length of the path
  // driven. The statics begin 160 m out.
  state.counters["distance_m"] = truck->transform().position().length();
}
BENCHMARK(TruckTrailerAnd300Statics)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
