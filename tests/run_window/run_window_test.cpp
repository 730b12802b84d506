// A run in a real window (under Xvfb in `make test`), in the small world of
// the run tests: the loading panel, the play panel, the cargo choice, the
// pause panel and the complete panel, at 1280x720, and the play and pause
// panels at 800x600 and 1920x1080. A stage hand moves the truck where a
// driver would have taken it (into the cargo zone, back under the trailer's
// kingpin, into the finish zone); the zones, the coupling and the panels are
// the real ones. The screenshots stay in the test's folder under
// OV_TEST_TMP when OV_KEEP_SHOTS is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

#include "app/options.h"
#include "app/runtime.h"
#include "run/run_fixture.h"
#include "support/window.h"

using namespace ov;
using namespace ov::testing;

namespace {

// Moves the run's truck to a place at given times of the unscaled clock.
class StageHand : public Component {
 public:
  std::vector<std::pair<double, Vec3>> moves;
  void onFrame() override {
    while (next_ < moves.size() && engine().time().unscaledTime >= moves[next_].first) {
      if (auto* v = VehicleSystem::of(engine()).activePlayerVehicle()) {
        v->transform().setPosition(moves[next_].second);
        v->rigid->setVelocity({});
        v->rigid->setAngularVelocity({});
      }
      ++next_;
    }
  }

 private:
  size_t next_ = 0;
};

struct Shot {
  std::string file;
  int width, height;
};

// Runs the small world's run in a window with a script and stage moves.
int runInWindow(const TempDir& dir, int width, int height, const std::string& script,
                std::vector<std::pair<double, Vec3>> moves) {
  Engine engine(EngineOptions{dir.file("data")});
  content::registerContent(engine);
  RunFixture::prepare(engine);
  engine.registerScene("WindowRun", [moves](Engine& en) {
    content::buildPlayModeScene(en, fixtureWorld());
    en.createObject("StageHand").addWith<StageHand>([&](StageHand& s) { s.moves = moves; });
  });
  engine.loadSceneNow("WindowRun");
  std::ofstream(dir.file("script.txt")) << script;
  app::Options options;
  options.dataDir = dir.file("data");
  options.script = dir.file("script.txt");
  options.seconds = 40;
  options.width = width;
  options.height = height;
  options.sizeGiven = true;
  return app::runWindow(engine, options);
}

bool looksDrawn(const std::string& file, int width, int height) {
  app::PixelImage img = loadPng(file);
  if (img.width != width || img.height != height) return false;
  // Not one flat colour: panels, texts and the world are there.
  int distinct = 0;
  for (size_t i = 3; i < img.rgb.size(); i += 3 * 97)
    if (img.rgb[i] != img.rgb[0] || img.rgb[i + 1] != img.rgb[1]) ++distinct;
  return distinct > 50;
}

TEST(RunWindow, LoadingPlayCargoChoicePauseAndCompletePanels) {
  if (!displayAvailable()) {
    if (std::getenv("CI")) FAIL() << "no display can be opened";
    GTEST_SKIP() << "no display can be opened";
  }
  TempDir dir;
  auto shot = [&](const char* name) { return dir.file(name); };
  std::string script =
      "0.3 screenshot " + shot("loading.png") + "\n" +
      "3.6 screenshot " + shot("play.png") + "\n" +
      "4.6 click Job (1)\n" +
      "5.0 screenshot " + shot("cargo.png") + "\n" +
      "5.3 click LetsPlayBtn\n" +
      "5.6 click EasyMode\n" +
      "7.6 click PauseBtn\n" +
      "9.0 screenshot " + shot("pause.png") + "\n" +
      "9.2 click ControlTab\n" +
      "9.5 screenshot " + shot("pause_controls.png") + "\n" +
      "9.7 click Resume\n" +
      "21.0 screenshot " + shot("complete.png") + "\n" +
      "21.4 quit\n";
  int code = runInWindow(dir, 1280, 720, script,
                         {{4.0, {0, 0.3f, 22}}, {6.0, {0, 0.3f, 0}}, {6.5, {0, 0.3f, -8.2f}}, {10.2, {0, 0.3f, 60}}});
  ASSERT_EQ(code, 0);
  for (const char* name : {"loading.png", "play.png", "cargo.png", "pause.png", "pause_controls.png", "complete.png"})
    EXPECT_TRUE(looksDrawn(shot(name), 1280, 720)) << name;
  if (std::getenv("OV_KEEP_SHOTS"))
    for (const char* name : {"loading.png", "play.png", "cargo.png", "pause.png", "pause_controls.png", "complete.png"})
      std::system(("cp " + shot(name) + " " + std::getenv("OV_KEEP_SHOTS") + "/" + name).c_str());
}

TEST(RunWindow, ThePanelsFitSmallAndLargeWindows) {
  if (!displayAvailable()) {
    if (std::getenv("CI")) FAIL() << "no display can be opened";
    GTEST_SKIP() << "no display can be opened";
  }
  for (auto [w, h] : {std::pair{800, 600}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(w);
    TempDir dir;
    std::string play = dir.file("play.png"), pause = dir.file("pause.png");
    // Each step waits for its button: a slow machine (a sanitizer build, a
    // busy display) takes longer over the start-up than a fixed time allows.
    std::string script = "0 wait 30 interactable Job (1)\n+0.1 screenshot " + play + "\n+0.3 click Job (1)\n" +
                         "+0 wait 10 interactable LetsPlayBtn\n+0.1 click LetsPlayBtn\n" +
                         "+0 wait 10 interactable ToughMode\n+0.1 click ToughMode\n" +
                         "+0 wait 10 interactable PauseBtn\n+0.1 click PauseBtn\n" +
                         "+0 wait 10 interactable ControlTab\n+0.1 click ControlTab\n+0.2 screenshot " + pause +
                         "\n+0.3 quit\n";
    ASSERT_EQ(runInWindow(dir, w, h, script, {{3.8, {0, 0.3f, 22}}}), 0);
    EXPECT_TRUE(looksDrawn(play, w, h));
    EXPECT_TRUE(looksDrawn(pause, w, h));
    if (const char* keep = std::getenv("OV_KEEP_SHOTS")) {
      std::system(("cp " + play + " " + keep + "/play_" + std::to_string(w) + ".png").c_str());
      std::system(("cp " + pause + " " + keep + "/pause_" + std::to_string(w) + ".png").c_str());
    }
  }
}

}  // namespace
