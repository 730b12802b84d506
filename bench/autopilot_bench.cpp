// A whole job driven by the autopilot headless in the real driving scene on
// the shipped world, in 1/60 s frames as the headless game runs: from the
// run's load through its start-up, the cargo zone, the coupling and the road
// to the complete panel. Targets: at least 150 times faster than real time
// (x_real_time; x_real_time_per_cpu_s counts the CPU time instead of the wall
// clock, steadier on a loaded machine); peak memory at most 150 MB.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "autopilot/AutopilotEntry.h"
#include "autopilot/JobDriver.h"
#include "content/content.h"
#include "content/scenes/scenes.h"
#include "content/tables/tables.h"
#include "peak_memory.h"
#include "platform/engine.h"
#include "run/PlayController.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"

using namespace ov;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// CPU seconds of this process: steadier than the wall clock on a shared machine.
double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto secs = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return secs(usage.ru_utime) + secs(usage.ru_stime);
}

// Loads the run and drives its job; returns the game seconds from the load
// to the complete panel (negative: it did not get there).
double driveJob(Engine& e, const std::string& from, const std::string& to) {
  content::registerContent(e);
  const content::TruckEntry& truck = content::fleetTable().front();
  GameController::StartingLocation = from;
  GameController::DestinationLocation = to;
  GameController::CurrentTrailer = 1;
  GameController::ThisTruckTotalFuel = truck.TruckFuelCapacity;
  GameController::TruckMaxSpeed = truck.TruckSpeed;
  GameController::IsRestarting = false;
  e.prefs().setString(pref::kIsTruckTutorial, pref::kNo);
  e.prefs().setFloat(pref::fuelKey(0), truck.TruckFuelCapacity);
  double start = e.time().time;
  e.loadSceneNow(content::kPlayModeSceneName);
  PlayController& run = *e.findObjectOfType<PlayController>(true);
  while (!run.PlayPanel->activeSelf() && e.time().time - start < 30) e.advance(kFrame);
  if (!run.PlayPanel->activeSelf()) {
    for (const LogEntry& entry : e.log().entries())
      if (entry.level == LogLevel::Error) std::fprintf(stderr, "%s\n", entry.text.c_str());
    return -1;
  }
  autopilot::JobDriver& driver = autopilot::engage(e);
  while (!run.CompletePanel->activeSelf() && e.time().time - start < 3600) {
    if (driver.phase() == autopilot::JobDriver::Phase::Failed) return -1;
    e.advance(kFrame);
  }
  return run.CompletePanel->activeSelf() ? e.time().time - start : -1;
}

void BM_WholeJob(benchmark::State& state) {
  double game = 0, wall = 0, cpu = 0;
  // A fresh data directory, as a first start has.
  auto dir = std::filesystem::temp_directory_path() / ("ostrevine-autopilot-bench-" + std::to_string(getpid()));
  for (auto _ : state) {
    std::filesystem::create_directories(dir);
    {
      EngineOptions options;
      options.fixedFrameTime = kFrame;
      options.dataDir = dir.string();
      Engine e(options);
      auto t0 = std::chrono::steady_clock::now();
      double cpu0 = cpuSeconds();
      game = driveJob(e, "Harbour", "Sawmill");  // one of the longest roads
      wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      cpu = cpuSeconds() - cpu0;
    }
    std::filesystem::remove_all(dir);
    if (game < 0) state.SkipWithError("the autopilot did not finish the job");
  }
  state.counters["game_s"] = game;
  state.counters["wall_s"] = wall;
  state.counters["cpu_s"] = cpu;
  state.counters["x_real_time"] = game / wall;
  state.counters["x_real_time_per_cpu_s"] = game / cpu;
  state.counters["peak_MB"] = bench::peakMegabytes();
}
BENCHMARK(BM_WholeJob)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
