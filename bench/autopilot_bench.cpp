// A whole job driven by the autopilot headless, in 1/60 s frames as the
// headless game runs: from the depot's starting point through the cargo
// zone, the coupling and the road to the finish zone, on the world's roads
// (a flat ground under them). Targets: at least 80 times faster than real
// time; peak memory at most 150 MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include "autopilot/JobDriver.h"
#include "content/autopilot_sites.h"
#include "content/content.h"
#include "content/scenes.h"
#include "content/tables.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "state/PrefKeys.h"
#include "vehicle/TrailerScriptUpdated.h"

using namespace ov;

namespace {

class NoPanels : public autopilot::JobPanels {
 public:
  bool answer(Engine&) override { return true; }
  bool started() const override { return true; }
};

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Drives one job; returns the game seconds it took (negative: it failed).
double driveJob(const std::string& from, const std::string& to) {
  EngineOptions options;
  options.fixedFrameTime = 1.0f / 60.0f;
  Engine e(options);
  content::registerContent(e);
  e.prefs().setString(pref::kIsTruckTutorial, pref::kNo);  // a run, not the tutorial drive
  e.loadSceneNow(content::kYardSceneName);
  const auto& world = content::worldTable();
  const auto& start = *world.location(from);
  // Tiles: the wheels' rays lose precision on one box of several kilometres.
  for (int x = -4; x < 4; ++x)
    for (int z = -4; z < 4; ++z) {
      auto& tile = e.createObject("World Ground");
      tile.transform().setPosition({float(x) * 1000 + 500, -0.5f, float(z) * 1000 + 500});
      tile.addWith<BoxCollider>([](BoxCollider& b) { b.size = {1000, 1, 1000}; });
    }
  e.advanceFrames(2, 1.0f / 60.0f);
  auto* trailer = e.findObjectOfType<TrailerScriptUpdated>();
  auto* truck = VehicleSystem::of(e).activePlayerVehicle();
  Vec3 marker = start.trailerMarker.position;
  trailer->transform().setPosition({marker.x, trailer->ydiff, marker.z});
  trailer->transform().setRotation(Quat::euler(0, start.trailerMarker.yawDegrees, 0));
  Vec3 at = start.startingPoints[0].position;
  truck->transform().setPosition({at.x, 0, at.z});
  truck->transform().setRotation(Quat::euler(0, start.startingPoints[0].yawDegrees, 0));
  e.advanceFrames(2, 1.0f / 60.0f);

  auto& driver = e.createObject("Autopilot").add<autopilot::JobDriver>();
  driver.panels = std::make_unique<NoPanels>();
  driver.start(*content::jobSiteFor(world, from, to));
  for (int i = 0; i < 60 * 3600; ++i) {
    if (driver.phase() == autopilot::JobDriver::Phase::Finished) return driver.seconds();
    if (driver.phase() == autopilot::JobDriver::Phase::Failed) return -1;
    e.advance(1.0f / 60.0f);
  }
  return -1;
}

void BM_WholeJob(benchmark::State& state) {
  double game = 0, wall = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    game = driveJob("Harbour", "Sawmill");
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (game < 0) state.SkipWithError("the autopilot did not finish the job");
  }
  state.counters["game_s"] = game;
  state.counters["wall_s"] = wall;
  state.counters["x_real_time"] = game / wall;
  state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_WholeJob)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
