// The game idling in a window on the about-us screen for 10 s: the CPU time
// it takes, which must stay at most 1 s (the frame cap holds the display's
// rate and unchanged frames are not drawn again). Needs a display (make bench
// runs it under Xvfb).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double kIdleSeconds = 10;
constexpr double kCpuBudget = 1.0;

std::string gameExecutable() {
  char self[PATH_MAX] = {};
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "ostrevine";
  return (std::filesystem::path(std::string(self, static_cast<size_t>(n))).parent_path() / "ostrevine").string();
}

// Runs the game for the idle time and returns its CPU seconds (user + system), or -1.
double idleCpuSeconds(const std::string& dataDir, int& exitCode) {
  std::string exe = gameExecutable(), seconds = std::to_string(kIdleSeconds);
  std::vector<std::string> args = {exe, "--data-dir", dataDir, "--seconds", seconds, "--size", "1280x720"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto secs = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return secs(usage.ru_utime) + secs(usage.ru_stime);
}

void BM_AboutUsScreenIdle(benchmark::State& state) {
  for (auto _ : state) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ostrevine-idle-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);  // a fresh profile starts on the about-us screen
    int exitCode = 0;
    double cpu = idleCpuSeconds(dir.string(), exitCode);
    std::filesystem::remove_all(dir);
    if (cpu < 0 || exitCode != 0) {
      state.SkipWithError("the game did not run in a window (is there a display?)");
      return;
    }
    state.counters["cpu_s_per_10s"] = cpu;
    if (cpu > kCpuBudget) state.SkipWithError(("idle CPU " + std::to_string(cpu) + " s over the 1 s budget").c_str());
  }
}
BENCHMARK(BM_AboutUsScreenIdle)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
