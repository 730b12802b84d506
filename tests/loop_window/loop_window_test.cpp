// The whole loop in a real window (under Xvfb in `make test`): the script
// of the headless loop test with a screenshot of every screen on the way,
// each checked for a drawn, non-blank frame. The game runs in fixed frames
// as headless (a job takes minutes of game time) and the window draws the
// frames just before each screenshot. The pictures are kept under the test
// area (loop-window/) for a look.
//
// LoopDemo (disabled; `make demo` runs it) plays the same loop in the
// game's own window in real time, for a person to watch.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <fstream>

#include "app/renderer.h"
#include "app/runtime.h"
#include "app/screenshot.h"
#include "app/script.h"
#include "app/window.h"
#include "loop/loop_script.h"
#include "platform/ui.h"
#include "support/harness.h"
#include "support/run_program.h"
#include "support/screenshots.h"
#include "support/window.h"

namespace ov {
namespace {

using testing::TempDir;

constexpr int kWidth = 1280, kHeight = 720;

// The loop both tests play.
testing::LoopScript loopScript(const std::string& shots) {
  testing::LoopScript script(shots);
  script.firstStart();
  script.job({"Farmland", "Market", 0, false});
  script.job({"Market", "Farmland", 0, false});
  script.job({"Farmland", "Market", 1, true});
  return script;
}

// Runs a script in a window, drawing only the frames before its screenshots.
std::string playInWindow(const std::string& dataDir, const std::string& scriptFile) {
  app::Options options;
  options.dataDir = dataDir;
  options.script = scriptFile;
  options.width = kWidth;
  options.height = kHeight;
  auto engine = app::makeEngine(options);
  if (!engine) return "the engine did not start";
  std::string error;
  auto window = app::GlWindow::open(kWidth, kHeight, false, error);
  if (!window) return "no window: " + error;
  app::Renderer renderer(*engine, *window);
  auto& hook = engine->addSystem<app::RenderHook>();
  app::Script script = app::loadScript(scriptFile);
  app::ScriptRunner runner(*engine, script.commands);
  bool drawNow = false, drew = false;
  hook.draw = [&] {
    if (!drawNow) return;
    renderer.drawFrame();
    drew = true;
  };
  int dw = kWidth, dh = kHeight;
  const double limit = 3600;
  while (!engine->app().quitRequested && engine->time().unscaledTime < limit) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
    }
    window->drawableSize(dw, dh);
    UiSystem::of(*engine).setScreenSize({static_cast<float>(dw), static_cast<float>(dh)});
    if (!runner.beforeFrame()) break;
    // A frame or two ahead as well: what the renderer makes on its first sight is ready.
    drawNow = runner.screenshotSoon(0.035);
    drew = false;
    engine->advance(testing::kFrame);
    if (!runner.afterFrame([&](const std::string& file) { app::writePng(file, app::readWindowPixels(dw, dh)); }))
      break;
    if (drew) window->swap();
  }
  hook.draw = nullptr;
  if (!runner.error().empty()) return runner.error();
  if (!runner.done()) return "the script did not reach its end";
  return {};
}

TEST(LoopWindow, EveryScreenOfTheLoopIsDrawn) {
  REQUIRE_DISPLAY();
  TempDir dir;
  const std::string shots = testing::keptShotDir("loop-window", true);
  testing::LoopScript script = loopScript(shots);
  std::ofstream(dir.file("loop.txt")) << script.text();
  ASSERT_EQ(playInWindow(dir.file("data"), dir.file("loop.txt")), "") << script.text();

  ASSERT_GE(script.shots().size(), 40u);
  for (const std::string& name : script.shots()) {
    SCOPED_TRACE(name);
    app::PixelImage img = testing::loadPng(shots + "/" + name + ".png");
    ASSERT_EQ(img.width, kWidth) << "no picture";
    ASSERT_EQ(img.height, kHeight);
    // A loading screen is a plain fill with a few words and a bar on it.
    bool loading = name.find("loading") != std::string::npos || name.find("job-search") != std::string::npos;
    EXPECT_GT(testing::colourCount(img), loading ? 2u : 20u) << "looks blank";
  }
}

TEST(LoopDemo, DISABLED_PlaysTheLoopInTheGamesWindow) {
  REQUIRE_DISPLAY();
  TempDir dir;
  std::ofstream(dir.file("loop.txt")) << loopScript({}).text();
  auto r = testing::runGame({"--data-dir", dir.file("data"), "--script", dir.file("loop.txt")}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

}  // namespace
}  // namespace ov
