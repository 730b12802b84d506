// The open world: building its resource (target: 300 ms at most), one physics
// step with the whole world's colliders, a truck and its coupled trailer
// (target: 0.25 ms at most), and the peak memory of free driving in it
// (target: 150 MB at most).
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <string>

#include "content/assets/vehicle_resources.h"
#include "content/assets/world_environment.h"
#include "content/content.h"
#include "content/scenes/scenes.h"
#include "content/tables/tables.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "vehicle/TrailerScriptUpdated.h"
#include "vehicle/TruckVehicleController.h"

using namespace ov;
using namespace ov::content;

namespace {

double peakMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

void WorldResourceBuild(benchmark::State& state) {
  Engine e{EngineOptions{}};
  registerContent(e);  // the tables are read once, at start-up
  const Resource* world = e.loadResource(kEnvironmentResource);
  for (auto _ : state) {
    SceneObject& env = e.instantiate(*world);
    state.PauseTiming();
    e.destroy(env);
    e.advanceFrames(1, 0.02f);
    state.ResumeTiming();
  }
}
BENCHMARK(WorldResourceBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

// Free driving at the harbour: the world, the truck and its trailer coupled.
Engine& freeDrive(Engine& e) {
  registerContent(e);
  e.prefs().setString(pref::kIsTruckTutorial, pref::kNo);
  e.prefs().setFloat(pref::fuelKey(0), 60);
  GameController::StartingLocation = "Harbour";
  e.loadSceneNow(kFreeDriveSceneName);
  e.advanceFrames(3, 0.02f);
  return e;
}

void WorldPhysicsStepTruckAndTrailer(benchmark::State& state) {
  Engine e{EngineOptions{}};
  freeDrive(e);
  auto* truck = e.findObjectOfType<TruckVehicleController>();
  auto* trailer = e.findObjectOfType<TrailerScriptUpdated>();
  truck->externalController = true;
  trailer->AttachTrailer(*truck);
  e.advanceSeconds(1, 0.02f);
  truck->StartEngine(true);
  truck->gasInput = 0.6f;
  truck->steerInput = 0.3f;
  e.advanceSeconds(2, 0.02f);
  auto& physics = PhysicsSystem::of(e);
  for (auto _ : state) {
    physics.physicsStep(0.02f);  // the world, the wheels' casts and the contacts
    benchmark::DoNotOptimize(physics.stepCount());
  }
  state.counters["colliders"] = double(physics.colliderCount());
  state.counters["bodies"] = double(physics.bodyCount());
  state.counters["coupled"] = trailer->IsTrailerAttached ? 1 : 0;
}
BENCHMARK(WorldPhysicsStepTruckAndTrailer)->Unit(benchmark::kMicrosecond);

void WorldFrameHeadless(benchmark::State& state) {
  Engine e{EngineOptions{}};
  freeDrive(e);
  for (auto _ : state) e.advance(0.02f);  // the frame's components and one fixed step
}
BENCHMARK(WorldFrameHeadless)->Unit(benchmark::kMicrosecond);

void FreeDrivePeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    Engine e{EngineOptions{}};
    freeDrive(e);
    e.advanceSeconds(10, 0.02f);
  }
  state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(FreeDrivePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
BENCHMARK_MAIN();
