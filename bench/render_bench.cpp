

// Frame time of the window renderer: 2,000 textured meshes on textured
// ground and 200 interface elements at 1280x720 (under Mesa's software
// renderer on the test machines), per quality level. Each iteration draws one
// whole frame and waits for the GPU; the median frame time is reported as
// median_ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/gl.h"
#include "boot/SceneNames.h"
#include "content/content.h"
#include "content/tables/tables.h"
#include "run/DrivingScreen.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "app/renderer.h"
#include "app/screenshot.h"
#include "app/window.h"
#include "window_frames.h"
#include "platform/render.h"
#include "platform/ui.h"

using namespace ov;
using namespace ov::app;

namespace {

void buildScene(Engine& e) {
  SceneObject& cam = e.createObject("Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 25, -70});
  cam.transform().setEulerAngles({22, 0, 0});
  cam.addWith<Camera>([](Camera& c) { c.farClip = 400; });
  e.createObject("Sun").add<Light>().transform().setEulerAngles({50, -30, 0});
  SceneObject& ground = e.createObject("Ground");
  ground.transform().setLocalScale({300, 1, 300});
  ground.addWith<MeshRenderer>([](MeshRenderer& r) {
    r.mesh = MeshKind::Plane;
    r.castShadows = false;  // as the world's ground: nothing lies under it
    r.material().texture = SurfaceTexture::Grass;
    r.material().textureScale = 4;
  });
  const SurfaceTexture textures[] = {SurfaceTexture::None, SurfaceTexture::Brick, SurfaceTexture::Metal,
                                     SurfaceTexture::Wood, SurfaceTexture::Concrete};
  const MeshKind kinds[] = {MeshKind::Box, MeshKind::Cylinder, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Wedge};
  for (int i = 0; i < 2000; ++i) {
    SceneObject& o = e.createObject("Mesh");
    int col = i % 50, row = i / 50;
    o.transform().setPosition({(col - 25) * 3.0f, 0.8f, row * 3.0f - 20});
    o.transform().setEulerAngles({0, static_cast<float>(i * 17 % 360), 0});
    o.addWith<MeshRenderer>([&](MeshRenderer& r) {
      r.mesh = kinds[i % 5];
      r.material().color = Color{0.3f + (i % 7) * 0.1f, 0.4f, 0.9f - (i % 5) * 0.15f, 1};
      r.material().texture = textures[i % 7 % 5];
    });
  }
  SceneObject& canvas = createCanvas(e, "Canvas");
  for (int i = 0; i < 100; ++i) {  // 100 buttons of an image and a label: 200 elements
    SceneObject& b = createElement(e, "Button", canvas);
    auto* rt = b.get<RectTransform>();
    rt->setAnchor({0, 1});
    rt->pivot = {0, 1};
    rt->sizeDelta = {170, 60};
    rt->anchoredPosition = {20.0f + (i % 10) * 188, -20.0f - (i / 10) * 70};
    b.addWith<Image>([](Image& img) {
      img.sprite = SpriteKind::Rounded;
      img.color = Color{0.1f, 0.1f, 0.15f, 0.6f};
    });
    b.add<Button>();
    SceneObject& label = createElement(e, "Label", b);
    label.get<RectTransform>()->stretchToParent();
    label.addWith<Text>([&](Text& t) {
      t.text = "Button " + std::to_string(i);
      t.fontSize = 26;
      t.alignment = TextAnchor::MiddleCenter;
    });
  }
}

// What the settings screen applies for a profile: the quality level, then
// its shadow and multisampling options.
void applyProfile(QualitySettings& q, int profile, bool shadows) {
  struct Profile {
    int preset;
    ShadowResolution resolution;
    int samples;
  } const profiles[] = {{0, ShadowResolution::Low, 0},
                        {2, ShadowResolution::Low, 2},
                        {3, ShadowResolution::Medium, 4},
                        {5, ShadowResolution::High, 8}};
  const Profile& p = profiles[profile];
  q.presetIndex = p.preset;
  q.shadows = p.preset >= 3 ? ShadowMode::All : ShadowMode::HardOnly;  // the level's own mode
  if (profile == 1 || profile == 3) q.shadows = ShadowMode::All;  // "shadows on": hard and soft
  if (profile != 2) q.shadowResolution = p.resolution;            // "High" keeps the level's mode
  else q.shadowResolution = ShadowResolution::Medium;
  if (!shadows) q.shadows = ShadowMode::Disable;
  q.antiAliasing = p.samples;
}

void RenderFrame(benchmark::State& state) {
  std::string error;
  auto window = GlWindow::open(1280, 720, true, error);
  if (!window) {
    state.SkipWithError(("no display: " + error).c_str());
    return;
  }
  Engine engine;
  UiSystem::of(engine);
  buildScene(engine);
  applyProfile(engine.app().quality, static_cast<int>(state.range(0)), state.range(1) != 0);
  Renderer renderer(engine, *window);
  bench::warmUp(engine, renderer, 3);
  // OV_BENCH_FRAMES=DIR: the frame measured, for a look at what was drawn.
  if (const char* dir = std::getenv("OV_BENCH_FRAMES"))
    writePng(std::string(dir) + "/render-" + std::to_string(state.range(0)) + "-" + std::to_string(state.range(1)) +
                 ".png",
             readWindowPixels(1280, 720));
  double cpuStart = bench::processCpuMs();
  size_t frames = bench::timeFrames(state, engine, renderer, *window);
  state.counters["cpu_ms"] = frames == 0 ? 0 : (bench::processCpuMs() - cpuStart) / static_cast<double>(frames);
  state.counters["meshes_drawn"] = renderer.worldStats().meshes;
  state.counters["triangles"] = renderer.worldStats().triangles;
  state.counters["draw_calls"] = renderer.worldStats().drawCalls;
  state.counters["ui_elements"] = static_cast<double>(UiSystem::of(engine).drawList().size());
}
// Arguments: the graphics profile (0 "Low", 1 "Medium", 2 "High", 3
// "Special") and whether shadows are on. The settings screen's "Low" stores
// shadows off; "Low" with shadows is the quality level's own cheap shadows.
BENCHMARK(RenderFrame)
    ->ArgNames({"profile", "shadows"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

// One frame of the driving scene in the world at a depot's starting point,
// with the truck, its trailer, the sky and the heads-up display, as a player
// sees it when a job starts. Arguments: the location (its order in the world
// table) and the profile (0 "Low" with the level's cheap shadows, 1 "Low" as
// the settings screen stores it, shadows off, 2 "High").
void WorldFrame(benchmark::State& state) {
  std::string error;
  auto window = GlWindow::open(1280, 720, true, error);
  if (!window) {
    state.SkipWithError(("no display: " + error).c_str());
    return;
  }
  const int profile = static_cast<int>(state.range(1));
  // A fresh save directory of its own: the run keeps its save file there.
  char dirTemplate[] = "/tmp/ov-world-bench-XXXXXX";
  const char* dataDir = mkdtemp(dirTemplate);
  if (!dataDir) {
    state.SkipWithError("cannot make a data directory");
    return;
  }
  Engine engine(EngineOptions{dataDir});
  content::registerContent(engine);
  const content::WorldTable& world = content::worldTable();
  const auto location = static_cast<size_t>(state.range(0));
  if (location >= world.locations.size() || !engine.loadResource("GamePlay/Environment")) {
    state.SkipWithError("the world has no such location, or no environment");
    return;
  }
  state.SetLabel(world.locations[location].name + (engine.hasScene(scenes::kPlayMode) ? "" : " (FreeDrive)"));
  GameController::StartingLocation = world.locations[location].name;
  GameController::DestinationLocation = world.locations[(location + 1) % world.locations.size()].name;
  GameController::CurrentTrailer = 1;
  GameController::ThisTruckTotalFuel = 60;
  GameController::TruckMaxSpeed = 60;
  GameController::IsRestarting = false;
  GameController::IsFromPlay = false;
  GameController::CurrentJobIndex = 0;
  engine.prefs().setString(pref::kIsTruckTutorial, pref::kNo);
  engine.prefs().setFloat(pref::fuelKey(0), 60);
  engine.prefs().setString(pref::kCameraFar, profile == 2 ? "600m" : "400m");
  applyProfile(engine.app().quality, profile == 2 ? 2 : 0, profile == 0 || profile == 2);
  Renderer renderer(engine, *window);
  // The driving scene; free driving (the same world, truck and camera from
  // the chosen starting location) in builds that do not have it yet.
  const char* scene = engine.hasScene(scenes::kPlayMode) ? scenes::kPlayMode : "FreeDrive";
  if (!engine.hasScene(scene)) {
    state.SkipWithError("no driving scene in this build");
    return;
  }
  engine.loadSceneNow(scene);
  // The start-up sequence (it waits in real time), then a second for the
  // truck to settle.
  auto loading = [&engine] {
    for (DrivingScreen* screen : engine.findObjectsOfType<DrivingScreen>())
      if (screen->LoadingPanel && screen->LoadingPanel->activeInHierarchy()) return true;
    return false;
  };
  for (int i = 0; i < 1000 && (i < 60 || loading()); ++i) {
    engine.advance(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (loading()) {
    std::string why = "the driving scene did not finish loading";
    for (const LogEntry& entry : engine.log().entries())
      if (entry.level == LogLevel::Error) why += ": " + entry.text;
    state.SkipWithError(why.c_str());
    return;
  }
  for (int i = 0; i < 60; ++i) engine.advance(1.0f / 60);
  bench::warmUp(engine, renderer, 3);
  // OV_BENCH_FRAMES=DIR: the frame measured, for a look at what was drawn.
  if (const char* dir = std::getenv("OV_BENCH_FRAMES"))
    writePng(std::string(dir) + "/world-" + world.locations[location].name + "-" + std::to_string(profile) + ".png",
             readWindowPixels(1280, 720));
  bench::timeFrames(state, engine, renderer, *window);
  const WorldStats& s = renderer.worldStats();
  state.counters["meshes_drawn"] = s.meshes;
  state.counters["pieces_drawn"] = s.pieces;
  state.counters["culled"] = s.frustumCulled + s.distanceCulled;
  state.counters["triangles"] = s.triangles;
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(WorldFrame)
    ->ArgNames({"location", "profile"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
