// The game idling in a window, 10 s on each still screen: the about-us
// screen of a fresh profile (CPU time, at most 1 s), and the home scene's
// main screen after its intro, the garage and the settings (cores busy over
// the 10 s, at most 0.1: a frame is drawn only when the picture can change),
// and a run paused behind its pause panel.
// Needs a display (make bench runs it under Xvfb).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../tests/loop/loop_script.h"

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

constexpr double kCoreBudget = 0.1;

pid_t spawnGame(const std::vector<std::string>& options) {
  std::vector<std::string> args{gameExecutable()};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

int waitExit(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// User and system seconds of every thread of a running process so far.
double processCpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string skip;
  for (int i = 3; i < 14; ++i) fields >> skip;  // state .. cmajflt
  double user = 0, system = 0;
  fields >> user >> system;
  return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The cores a windowed game keeps busy over the idle time on one screen of
// the home scene, after a headless first start has taken the profile past the
// about-us screen and the tutorial. `screen` are script lines from the main
// screen to the screen measured; -1 when the game did not get there.
double homeScreenCores(const std::filesystem::path& dir, const std::string& screen, bool frameCap) {
  std::filesystem::create_directories(dir);
  ov::testing::LoopScript first;
  first.firstStart();
  std::ofstream(dir / "first.txt") << first.text();
  pid_t prep = spawnGame({"--headless", "--data-dir", (dir / "data").string(), "--script", (dir / "first.txt").string()});
  if (prep < 0 || waitExit(prep) != 0) return -1;
  if (!frameCap) std::ofstream(dir / "data" / "desktop.json") << R"({"frameCap": false})";
  // The screenshot says the screen is up; the window then idles well past the measurement.
  std::filesystem::path mark = dir / "still.png";
  std::ofstream(dir / "idle.txt") << "+0 wait 60 interactable GarageBtn\n"
                                  << screen << "+1 screenshot " << mark.string() << "\n+"
                                  << kIdleSeconds + 4 << " quit\n";
  pid_t pid = spawnGame({"--data-dir", (dir / "data").string(), "--script", (dir / "idle.txt").string(), "--size",
                         "1280x720"});
  if (pid < 0) return -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
  while (!std::filesystem::exists(mark) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the screenshot's own frames end
  double before = processCpuSeconds(pid);
  auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(kIdleSeconds));
  double after = processCpuSeconds(pid);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (waitExit(pid) != 0 || before < 0 || after < 0 || !std::filesystem::exists(mark)) return -1;
  return (after - before) / wall;
}

void BM_HomeScreenIdle(benchmark::State& state, const std::string& name, const std::string& screen,
                       bool frameCap = true) {
  for (auto _ : state) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ostrevine-home-idle-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    double cores = homeScreenCores(dir, screen, frameCap);
    if (const char* keep = std::getenv("OV_BENCH_FRAMES")) {  // the screen as it stood
      std::error_code ignored;
      std::filesystem::copy_file(dir / "still.png", std::filesystem::path(keep) / ("idle-" + name + ".png"),
                                 std::filesystem::copy_options::overwrite_existing, ignored);
    }
    std::filesystem::remove_all(dir);
    if (cores < 0) {
      state.SkipWithError("the game did not reach the screen in a window (is there a display?)");
      return;
    }
    state.counters["cores"] = cores;
    if (cores > kCoreBudget)
      state.SkipWithError(("idle at " + std::to_string(cores) + " cores, over the 0.1 budget").c_str());
  }
}
BENCHMARK_CAPTURE(BM_HomeScreenIdle, main_screen, "main_screen", std::string())->Iterations(1)->Unit(benchmark::kSecond);
// With the frame cap lifted an undrawn frame still waits for the next one.
BENCHMARK_CAPTURE(BM_HomeScreenIdle, main_screen_uncapped, "main_screen_uncapped", std::string(), false)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_HomeScreenIdle, garage, "garage",
                  std::string("+0 click GarageBtn\n+0 wait 5 shown HomeCanvas/TruckUpgradePanel\n"))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
// From the main screen a job set up on the maps, the run started, driven by
// the autopilot to its cargo and paused.
std::string pausedRun() {
  std::string out;
  auto click = [&](const std::string& path, int timeout) {
    out += "+0 wait " + std::to_string(timeout) + " interactable " + path + "\n+0.05 click " + path + "\n";
  };
  click("NextBtn", 10);
  click("SelectTrailerBtn", 5);
  click("HomeCanvas/LocationPanel/Map/Buttons/Farmland", 5);
  click("LocationSelectedBtn", 5);
  click("HomeCanvas/DestinationPanel/Map/Buttons/Market", 5);
  click("DestinationSelectedBtn", 5);
  click("LetsPlayBtn", 30);
  out += "+0 wait 60 shown PlayPanel\n+0 autopilot\n";  // it drives to the cargo and picks one
  click("PauseBtn", 180);
  return out + "+0 wait 5 shown PausePanel\n";
}

BENCHMARK_CAPTURE(BM_HomeScreenIdle, paused_run, "paused_run", pausedRun())->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_HomeScreenIdle, settings, "settings",
                  std::string("+0 click SettingsBtn\n+0 wait 5 shown HomeCanvas/SettingsPanel\n"))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
