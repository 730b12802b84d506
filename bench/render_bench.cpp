

// Frame time of the window renderer: 2,000 meshes and 200 interface elements
// at 1280x720 (under Mesa's software renderer on the test machines). Each
// iteration draws one whole frame and waits for the GPU; the median frame
// time is reported as median_ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/gl.h"
#include "app/renderer.h"
#include "app/window.h"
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
  ground.add<MeshRenderer>().mesh = MeshKind::Plane;
  const MeshKind kinds[] = {MeshKind::Box, MeshKind::Cylinder, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Wedge};
  for (int i = 0; i < 2000; ++i) {
    SceneObject& o = e.createObject("Mesh");
    int col = i % 50, row = i / 50;
    o.transform().setPosition({(col - 25) * 3.0f, 0.8f, row * 3.0f - 20});
    o.transform().setEulerAngles({0, static_cast<float>(i * 17 % 360), 0});
    o.addWith<MeshRenderer>([&](MeshRenderer& r) {
      r.mesh = kinds[i % 5];
      r.material().color = Color{0.3f + (i % 7) * 0.1f, 0.4f, 0.9f - (i % 5) * 0.15f, 1};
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
  QualitySettings& q = engine.app().quality;
  q.shadows = state.range(0) ? ShadowMode::All : ShadowMode::Disable;
  q.shadowResolution = ShadowResolution::Medium;
  q.antiAliasing = static_cast<int>(state.range(1));
  Renderer renderer(engine, *window);
  for (int i = 0; i < 3; ++i) {  // warm up: shaders, buffers
    engine.advance(1.0f / 60);
    renderer.drawFrame();
    glFinish();
  }
  std::vector<double> ms;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    engine.advance(1.0f / 60);
    renderer.drawFrame();
    glFinish();
    window->swap();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
  state.counters["meshes_drawn"] = renderer.worldStats().meshes;
  state.counters["ui_elements"] = static_cast<double>(UiSystem::of(engine).drawList().size());
}
// Arguments: shadows (0 off, 1 medium soft), multisample count.
BENCHMARK(RenderFrame)->Args({0, 0})->Args({1, 0})->Args({1, 4})->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

BENCHMARK_MAIN();
