// The home scene "GamePlay":
//  - HomeLoad: from the load request to the first frame in which its buttons
//    answer (the loading sequence's own timed waits are not counted: the scene
//    is interactive under its loading overlay from that frame on).
//    Target: at most 150 ms.
//  - HomeFrame: one frame of the home screen at 1280x720 with the "High"
//    profile, drawn by the window renderer (Mesa's software renderer on the
//    test machines). Target: median at most 12 ms.
// Both report median_ms; HomeFrame also cpu_ms, the CPU time of every thread
// of the process per frame (the software renderer's work, whatever the load).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/gl.h"
#include "app/renderer.h"
#include "app/window.h"
#include "window_frames.h"
#include "content/content.h"
#include "content/scenes/scenes.h"
#include "home/GamePlayUIController.h"
#include "platform/ui.h"
#include "state/GameController.h"

using namespace ov;
using namespace ov::app;

namespace {

using Clock = std::chrono::steady_clock;

void HomeLoad(benchmark::State& state) {
  // Set-up and teardown of each engine are outside the measured span.
  std::vector<double> ms;
  for (auto _ : state) {
    Engine engine{EngineOptions{}};
    content::registerContent(engine);
    GameController::IsFirstTime = false;  // a later arrival: no intro
    engine.loadSceneNow(scenes::kBoot);  // as in the game: the boot makes the home's sounds meanwhile
    engine.advance(1.0f / 60);
    content::prewarmHomeAssets();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms.empty() ? 1500 : 0));  // the boot's own waits
    const auto start = Clock::now();
    engine.loadScene(content::kHomeSceneName);
    engine.advance(1.0f / 60);  // the switch happens at the end of this frame
    engine.advance(1.0f / 60);  // the home scene's first frame
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (engine.activeScene() != content::kHomeSceneName || !engine.findObjectOfType<GamePlayUIController>(true))
      state.SkipWithError("the home scene did not load");
    state.counters["root_objects"] = static_cast<double>(engine.roots().size());
  }
  state.counters["median_ms"] = bench::median(ms);
  state.counters["first_ms"] = ms.empty() ? 0 : ms.front();  // the first home load of the process
}
BENCHMARK(HomeLoad)->Unit(benchmark::kMillisecond)->Iterations(15);

// A home frame at a profile: 1.5 s into the intro, or (`showroom`) with the
// intro skipped, the truck on its turntable in front of the hangar.
void homeFrame(benchmark::State& state, bool showroom) {
  std::string error;
  auto window = GlWindow::open(1280, 720, true, error);
  if (!window) {
    state.SkipWithError(("no display: " + error).c_str());
    return;
  }
  Engine engine{EngineOptions{}};
  UiSystem::of(engine).setScreenSize({1280, 720});
  content::registerContent(engine);
  GameController::IsFirstTime = false;
  engine.loadSceneNow(content::kHomeSceneName);
  static const char* kProfiles[] = {"Low", "Medium", "High", "Special"};
  engine.prefs().setString("Graphics", kProfiles[state.range(0)]);
  Renderer renderer(engine, *window);
  for (int i = 0; i < 90; ++i) engine.advance(1.0f / 60);  // past the loading sequence
  if (auto* ui = engine.findObjectOfType<GamePlayUIController>(true)) {
    ui->SetGraphicsProfile();
    if (showroom) ui->SkipIntro();
  }
  if (showroom)
    for (int i = 0; i < 30; ++i) engine.advance(1.0f / 60);  // the camera settles on the stage
  bench::warmUp(engine, renderer, 3);
  const double cpuStart = bench::processCpuMs();
  const size_t frames = bench::timeFrames(state, engine, renderer, *window);
  state.counters["cpu_ms"] = frames == 0 ? 0 : (bench::processCpuMs() - cpuStart) / static_cast<double>(frames);
  state.counters["meshes_drawn"] = renderer.worldStats().meshes;
  state.counters["triangles"] = renderer.worldStats().triangles;  // every pass: view, shadows, mirrors
  state.counters["draw_calls"] = renderer.worldStats().drawCalls;
  state.counters["ui_elements"] = static_cast<double>(UiSystem::of(engine).drawList().size());
  state.counters["shadows"] = engine.app().quality.shadows == ShadowMode::Disable ? 0 : 1;
  state.counters["msaa"] = engine.app().quality.antiAliasing;
}
void HomeFrame(benchmark::State& state) { homeFrame(state, false); }
void HomeShowroomFrame(benchmark::State& state) { homeFrame(state, true); }
// Argument: the profile (0 "Low", 1 "Medium", 2 "High", 3 "Special"); the target is for "High".
BENCHMARK(HomeFrame)->Arg(2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(HomeShowroomFrame)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

BENCHMARK_MAIN();
