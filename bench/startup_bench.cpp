// The game's executable in a window (make bench runs it under Xvfb):
//   ExecToFirstFrame: from starting the program to its log line "first frame
//     on screen" (the boot screen of a fresh profile); the median of seven
//     starts as median_s (target: at most 0.3 s).
//   JobPeakMemoryInWindow: the peak resident memory (KiB / 1024) of a whole
//     job in a window, in real time (five minutes): a run started alone,
//     driven by the autopilot to its complete panel (target: at most 150 MB).
//   JobFromAFreshStartPeakMemoryInWindow: the same for a job as a player
//     comes to it (the loop test's script: a fresh start, the about-us screen
//     and the tutorial, the home scene, the job set up on its maps, back home).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/loop/loop_script.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The game beside this program, or OV_BENCH_GAME (another build, to compare).
std::string gameExecutable() {
  if (const char* other = std::getenv("OV_BENCH_GAME"); other && *other) return other;
  char self[PATH_MAX] = {};
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "ostrevine";
  return (fs::path(std::string(self, static_cast<size_t>(n))).parent_path() / "ostrevine").string();
}

fs::path scratch(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("ostrevine-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Starts the game with its stderr on a pipe (errFd) or discarded (-1).
pid_t start(const std::vector<std::string>& options, int* errFd) {
  std::string exe = gameExecutable();
  std::vector<std::string> args{exe};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  int pipeFds[2] = {-1, -1};
  if (errFd && pipe(pipeFds) == 0) {
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = 0;
  if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (pipeFds[1] >= 0) close(pipeFds[1]);
  if (errFd) *errFd = pipeFds[0];
  return pid;
}

// Seconds from the start until the game says its first frame is on screen,
// or -1 when it ends without saying so.
double secondsToFirstFrame(const fs::path& dir) {
  int err = -1;
  auto started = Clock::now();
  pid_t pid = start({"--data-dir", (dir / "data").string(), "--seconds", "0.5", "--size", "1280x720"}, &err);
  if (pid < 0) return -1;
  double seconds = -1;
  std::string said;
  char buffer[4096];
  for (ssize_t n; seconds < 0 && (n = read(err, buffer, sizeof buffer)) > 0;) {
    said.append(buffer, static_cast<size_t>(n));
    if (said.find("first frame on screen") != std::string::npos)
      seconds = std::chrono::duration<double>(Clock::now() - started).count();
  }
  while (read(err, buffer, sizeof buffer) > 0) {
  }
  close(err);
  int status = 0;
  waitpid(pid, &status, 0);
  return seconds;
}

void ExecToFirstFrame(benchmark::State& state) {
  std::vector<double> times;
  for (auto _ : state) {
    for (int i = 0; i < 7; ++i) {
      fs::path dir = scratch("first-frame");  // a fresh profile: the about-us screen
      double s = secondsToFirstFrame(dir);
      fs::remove_all(dir);
      if (s < 0) {
        state.SkipWithError("the game showed no frame (is there a display?)");
        return;
      }
      times.push_back(s);
    }
  }
  std::sort(times.begin(), times.end());
  state.counters["median_s"] = times[times.size() / 2];
  state.counters["min_s"] = times.front();
  state.counters["max_s"] = times.back();
}
BENCHMARK(ExecToFirstFrame)->Iterations(1)->Unit(benchmark::kSecond);

// Plays a script in a window to its end; the peak resident memory of the
// game's process in MB, or -1 when it did not end well.
double peakMegabytesInWindow(const fs::path& dir, const std::string& script, std::vector<std::string> options) {
  std::ofstream(dir / "script.txt") << script;
  options.insert(options.end(), {"--data-dir", (dir / "data").string(), "--script", (dir / "script.txt").string(),
                                 "--size", "1280x720"});
  pid_t pid = start(options, nullptr);
  int status = 0;
  rusage usage{};
  bool waited = pid > 0 && wait4(pid, &status, 0, &usage) == pid;
  if (!waited || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void report(benchmark::State& state, double peak) {
  if (peak < 0) {
    state.SkipWithError("the job did not run to its end in a window (is there a display?)");
    return;
  }
  state.counters["peak_MB"] = peak;
}

// A run started alone, driven by the autopilot to its complete panel.
void JobPeakMemoryInWindow(benchmark::State& state) {
  for (auto _ : state) {
    fs::path dir = scratch("job-memory");
    double peak = peakMegabytesInWindow(dir, "0 wait 900 shown CompletePanel\n+0.5 quit\n",
                                        {"--scene", "PlayMode", "--autopilot"});
    fs::remove_all(dir);
    report(state, peak);
  }
}
BENCHMARK(JobPeakMemoryInWindow)->Iterations(1)->Unit(benchmark::kSecond);

// The same job as a player comes to it: a fresh start, the about-us screen
// and the tutorial, the home scene, the job set up on its maps, back home.
void JobFromAFreshStartPeakMemoryInWindow(benchmark::State& state) {
  for (auto _ : state) {
    fs::path dir = scratch("loop-memory");
    ov::testing::LoopScript script;
    script.firstStart();
    script.job({"Farmland", "Market", 0, false});
    double peak = peakMegabytesInWindow(dir, script.text(), {});
    fs::remove_all(dir);
    report(state, peak);
  }
}
BENCHMARK(JobFromAFreshStartPeakMemoryInWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
