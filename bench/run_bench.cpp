// Frame time of a run at 1280x720 with the "Low" quality level (under Mesa's
// software renderer on the test machines): the world, the truck with its
// trailer coupled and loaded, the whole heads-up display, and both side
// mirrors on (two more cameras) or off; with the "Low" profile as the
// settings screen stores it (shadows off) or with the level's own cheap
// shadows (what a run started directly, without the home scene, gets).
// Each iteration advances one frame, draws it and waits for the GPU; the
// median is reported as median_ms. Target: at most 14 ms with the mirrors on.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "app/gl.h"
#include "app/renderer.h"
#include "app/window.h"
#include "window_frames.h"
#include "content/content.h"
#include "content/scenes/playmode_scene.h"
#include "content/tables/tables.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "run/PlayController.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "vehicle/TrailerScriptUpdated.h"

using namespace ov;
using namespace ov::app;

namespace {

// A run of the first job of the first location, coupled and under way.
PlayController& startRun(Engine& e) {
  content::registerContent(e);
  const content::WorldTable& world = content::worldTable();
  GameController::StartingLocation = world.locations.at(0).name;
  GameController::DestinationLocation = world.locations.at(1).name;
  GameController::CurrentTrailer = 1;
  e.prefs().setString(pref::kIsTruckTutorial, pref::kNo);
  e.registerScene("BenchRun", [&world](Engine& en) { content::buildPlayModeScene(en, world); });
  e.loadSceneNow("BenchRun");
  e.advanceSeconds(3, 1.0f / 60);
  if (!VehicleSystem::of(e).activePlayerVehicle()) {
    std::string why;
    for (const LogEntry& entry : e.log().entries())
      if (entry.level == LogLevel::Error) why += entry.text + "; ";
    throw std::runtime_error("the run did not start: " + why);
  }
  PlayController& run = *e.findObjectOfType<PlayController>(true);
  run.SelectJobCargo(0);
  run.OnBtnClick("LetsPlay");
  run.OnBtnClick("EasyMode");
  VehicleController& truck = *VehicleSystem::of(e).activePlayerVehicle();
  e.findObjectOfType<TrailerScriptUpdated>()->AttachTrailer(truck);
  e.advanceSeconds(1, 1.0f / 60);
  truck.StartEngine(true);
  return run;
}

void RunFrame(benchmark::State& state) {
  std::string error;
  auto window = GlWindow::open(1280, 720, true, error);
  if (!window) {
    state.SkipWithError(("no display: " + error).c_str());
    return;
  }
  // A data folder of its own: the run keeps its save file and preferences there.
  std::string dir = std::filesystem::temp_directory_path() / "ostrevine-run-bench";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Engine engine(EngineOptions{dir});
  UiSystem::of(engine).setScreenSize({1280, 720});
  engine.app().quality.presetIndex = 0;  // "Low", with level 0's cheap shadows
  if (state.range(1) == 0) engine.app().quality.shadows = ShadowMode::Disable;  // as the profile stores it
  PlayController& run = startRun(engine);
  bool mirrors = state.range(0) != 0;
  if (mirrors)
    for (int i = 0; i < 3; ++i) run.OnBtnClick("SideMirrors");  // Off -> Left -> Right -> Both
  Renderer renderer(engine, *window);
  bench::warmUp(engine, renderer, 5);
  bench::timeFrames(state, engine, renderer, *window);
  state.counters["mirrors"] = mirrors ? 1 : 0;
  state.counters["meshes_drawn"] = renderer.worldStats().meshes;
  state.counters["triangles"] = renderer.worldStats().triangles;  // every pass: view, shadows, mirrors
  state.counters["draw_calls"] = renderer.worldStats().drawCalls;
  state.counters["ui_elements"] = static_cast<double>(UiSystem::of(engine).drawList().size());
  state.SetLabel(run.SideMirrorState);
}
// Arguments: side mirrors on (1) or off (0); the level's own shadows (1) or
// the stored profile's none (0).
BENCHMARK(RunFrame)
    ->ArgNames({"mirrors", "shadows"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

}  // namespace

BENCHMARK_MAIN();
