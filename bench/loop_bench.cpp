// The whole game played headless from a fresh profile, as the loop test
// plays it (boot, about-us, the tutorial, home, three jobs set up by clicks
// and driven by the autopilot, the second truck bought), in the 1/60 s frames
// of the headless game. Reported: each job from the run's load to its
// complete panel, as game seconds per wall second (target: at least 150), and
// the peak memory of the whole loop (target: at most 150 MB).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include <sys/resource.h>

#include "../tests/loop/loop_script.h"
#include "app/runtime.h"
#include "app/script.h"
#include "peak_memory.h"
#include "platform/engine.h"
#include "run/PlayController.h"

using namespace ov;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct JobTime {
  double game = 0, wall = 0, cpu = 0;
};

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Plays the loop once in a fresh data directory; the jobs' times, or empty
// when the script failed (the reason printed).
std::vector<JobTime> playLoop(const std::string& dir) {
  testing::LoopScript script;
  script.firstStart();
  script.job({"Farmland", "Market", 0, false});
  script.job({"Market", "Farmland", 0, false});
  script.job({"Farmland", "Market", 1, true});
  std::ofstream(dir + "/loop.txt") << script.text();
  app::Options options;
  options.headless = true;
  options.dataDir = dir + "/data";
  options.script = dir + "/loop.txt";
  auto engine = app::makeEngine(options);
  app::ScriptRunner runner(*engine, app::loadScript(options.script).commands);
  using Clock = std::chrono::steady_clock;
  std::vector<JobTime> jobs;
  bool inRun = false, complete = false;
  double loadedAt = 0;
  Clock::time_point wallAt;
  double cpuAt = 0;
  while (!engine->app().quitRequested && engine->time().unscaledTime < 3600) {
    if (!runner.beforeFrame()) {
      std::fprintf(stderr, "%s\n", runner.error().c_str());
      return {};
    }
    engine->advance(kFrame);
    auto* run = engine->firstEnabledOfType<PlayController>();
    if (run && !inRun) {  // the run's scene has just loaded
      loadedAt = engine->time().unscaledTime;
      wallAt = Clock::now();
      cpuAt = cpuSeconds();
      complete = false;
    }
    inRun = run != nullptr;
    if (run && !complete && run->CompletePanel && run->CompletePanel->activeInHierarchy()) {
      complete = true;
      jobs.push_back({engine->time().unscaledTime - loadedAt, std::chrono::duration<double>(Clock::now() - wallAt).count(),
                      cpuSeconds() - cpuAt});
    }
  }
  return jobs;
}

void BM_WholeLoop(benchmark::State& state) {
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("ov-loop-bench-" + std::to_string(std::random_device{}()));
  std::vector<JobTime> jobs;
  for (auto _ : state) {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    jobs = playLoop(root.string());
    if (jobs.size() != 3) {
      state.SkipWithError("the loop did not complete its three jobs");
      break;
    }
  }
  std::filesystem::remove_all(root);
  double slowest = 1e9;
  for (size_t i = 0; i < jobs.size(); ++i) {
    double factor = jobs[i].game / jobs[i].wall;
    slowest = std::min(slowest, factor);
    std::printf("job %zu: %.1f s of game time from the run's load to the complete panel in %.2f s (%.2f s of CPU): "
                "%.0fx real time\n",
                i + 1, jobs[i].game, jobs[i].wall, jobs[i].cpu, factor);
  }
  std::printf("peak memory through the whole loop: %.0f MB (target 150 MB); slowest job %.0fx (target 150x)\n",
              bench::peakMegabytes(), slowest);
  state.counters["slowest_job_x_real_time"] = slowest;
  state.counters["peak_MB"] = bench::peakMegabytes();
}
BENCHMARK(BM_WholeLoop)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
