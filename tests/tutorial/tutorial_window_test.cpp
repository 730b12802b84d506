// A first start in a real window (under Xvfb in `make test`): the about-us
// screen, LetsGo, the tutorial's loading, every instruction panel stepped
// through by clicks with a screenshot of each, LetsGo, and the request for
// the home scene. Under CI=true a missing display fails the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "boot/SceneNames.h"
#include "content/content.h"
#include "content/tables/tutorial_table.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "support/harness.h"
#include "support/scene_layout.h"
#include "support/screenshots.h"
#include "support/run_program.h"
#include "support/window.h"

using namespace ov;
using namespace ov::testing;

namespace {

// The scene path is built from the table's name, so "Horn" gives
// TutorialCanvas/TempInstructionsHolder/HornInstruction. The script's clicks and the measured
// rectangles both depend on this naming.
std::string panelPath(const content::InstructionEntry& entry) {
  return "TutorialCanvas/TempInstructionsHolder/" + entry.name + "Instruction";
}

// Where a panel's parts lie in a 1280x720 window.
struct PanelRects {
  Rect text, next, letsGo;
};
// Only the first panel is measured and its rectangles serve for all of them, so the panels must
// keep their Text and Next in the same place. The layout size must also equal the --size given to
// the game, or the pixel checks look at the wrong spot.
PanelRects panelRects() {
  SceneLayout layout(scenes::kPlayTutorial, {1280, 720});
  std::string panel = panelPath(content::tutorialTable().panels.front());
  return {layout.rect(panel + "/Text"), layout.rect(panel + "/Next"), layout.rect("HUD/PlayPanel/LetsGo")};
}

// The buttons' amber.
bool amber(const uint8_t* p) { return p[0] > 200 && p[1] > 120 && p[1] < 200 && p[2] < 90; }

// Writes the whole script first, runs the game once as a separate program, and then judges the run
// by its screenshots, its error output and the preferences it saved.
TEST(TutorialWindow, AFirstStartStepsThroughEveryPanelAndAsksForTheHomeScene) {
  REQUIRE_DISPLAY();
  TempDir dir;
  // Null when the variable is not set, so it is tested before use.
  const char* keep = std::getenv("OV_KEEP_SHOTS");  // a folder to copy the screenshots to, for a look

  const auto& panels = content::tutorialTable().panels;
  const PanelRects rects = panelRects();
  // Each step waits for what it needs, so a busy machine only makes it slower.
  std::ostringstream script;
  // The screenshot comes before the click, since the click leaves the screen it should record.
  script << "0 wait 20 shown BootCanvas/AboutUsPanel/LetsGo\n"
         << "+0.3 screenshot " << dir.file("about.png") << "\n"
         << "+0.1 click BootCanvas/AboutUsPanel/LetsGo\n";
  // Panels are clicked in table order, and each Next must bring up the panel after it, or the next
  // wait finds nothing to click. The index in the file name, panel0.png onwards, is how the checks
  // below find the shot again.
  for (size_t i = 0; i < panels.size(); ++i) {
    const std::string next = panelPath(panels[i]) + "/Next";
    script << "+0 wait 30 interactable " << next << "\n"
           << "+0.3 screenshot " << dir.file("panel" + std::to_string(i) + ".png") << "\n"
           << "+0.1 click " << next << "\n";
  }
  // LetsGo can be clicked only after the last Next. The shot soon after the click catches the
  // loading screen, and the one 4 seconds later the home scene.
  script << "+0 wait 10 interactable HUD/PlayPanel/LetsGo\n"
         << "+0.3 screenshot " << dir.file("letsgo.png") << "\n"
         << "+0.1 click HUD/PlayPanel/LetsGo\n"
         << "+0.4 screenshot " << dir.file("loading.png") << "\n"
         << "+4 screenshot " << dir.file("home.png") << "\n"
         << "+0.1 quit\n";
  // The temporary stream closes at the end of this statement, so the script is completely on disk
  // before the game starts to read it.
  std::ofstream(dir.file("play.txt")) << script.str();
  ProgramResult r = runGame({"--size", "1280x720", "--data-dir", dir.file("data"), "--script", dir.file("play.txt"),
                             "--seconds", "90"},
                            dir.path());
  // Fatal, because the screenshots mean little if the run did not end properly.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("scene: " + std::string(scenes::kPlayTutorial)), std::string::npos) << r.err;

  // The about-us screen is the first picture to compare with, so even the first panel has to show
  // a change.
  app::PixelImage previous = loadPng(dir.file("about.png"));
  ASSERT_EQ(previous.width, 1280);
  for (size_t i = 0; i < panels.size(); ++i) {
    app::PixelImage shot = loadPng(dir.file("panel" + std::to_string(i) + ".png"));
    ASSERT_EQ(shot.width, 1280) << "no screenshot of panel " << panels[i].name;
    // Measured as a share of the button's rectangle, which leaves room for the label and edges
    // that are not amber.
    EXPECT_GT(pixelShare(shot, rects.next, amber), 0.4) << "panel " << panels[i].name << " shows no next button";
    EXPECT_GT(differingPixels(previous, shot, rects.text, 60), 300) << "panel " << panels[i].name << " looks like the one before";
    // Each panel is compared with the one directly before it, so a click that did nothing leaves
    // the same text and fails.
    previous = shot;
  }
  app::PixelImage done = loadPng(dir.file("letsgo.png"));
  ASSERT_EQ(done.width, 1280);
  EXPECT_GT(pixelShare(done, rects.letsGo, amber), 0.5) << "LetsGo is not shown after the last panel";
  // After the loop, previous holds the last panel, whose text must be gone by now.
  EXPECT_GT(differingPixels(previous, done, rects.text, 60), 300) << "the last panel is still up";
  app::PixelImage loading = loadPng(dir.file("loading.png"));
  ASSERT_EQ(loading.width, 1280);
  EXPECT_LT(pixelShare(loading, rects.letsGo, amber), 0.05) << "LetsGo is still up on the loading screen";

  // An empty value counts as not set. The folder must already exist, since copying a file does not
  // create it.
  if (keep && *keep)
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().extension() == ".png")
        std::filesystem::copy_file(entry.path(), std::filesystem::path(keep) / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
  // Reads the file from the folder passed as --data-dir, so this checks what the game really wrote
  // to disk.
  PrefStore prefs(dir.file("data") + "/prefs.json");
  EXPECT_EQ(prefs.getString("IsTruckTutorial"), "No");
  EXPECT_NE(r.err.find("scene: " + std::string(scenes::kGamePlay)), std::string::npos) << "the home scene never loaded";
  app::PixelImage home = loadPng(dir.file("home.png"));
  ASSERT_EQ(home.width, 1280);
  // The window has 1280 x 720 = 921600 pixels, so about 11 percent of them must change between the
  // two shots.
  EXPECT_GT(differingPixels(loading, home, Rect{0, 0, 1280, 720}, 60), 100000) << "still on the loading screen";
}

}  // namespace
