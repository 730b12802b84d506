// The boot scene in a real window (under Xvfb in `make test`): the about-us
// screen with its button, a scripted click on LetsGo, the loading screen, and
// the sound that reached the audio device. Skipped only without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "app/screenshot.h"
#include "app/window.h"
#include "boot/SceneNames.h"
#include "content/content.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "support/harness.h"
#include "support/scene_layout.h"
#include "support/screenshots.h"
#include "support/window.h"
#include "support/run_program.h"

using namespace ov;
using namespace ov::testing;

namespace {

// The button's amber.
bool amber(const uint8_t* p) { return p[0] > 200 && p[1] > 140 && p[1] < 220 && p[2] < 110; }

// The three pictures are judged against each other: the amber has to be absent, present and absent
// again, and the text area has to change both times.
TEST(BootWindow, AboutUsScreenThenLetsGoOpensTheLoadingScreen) {
  REQUIRE_DISPLAY();
  TempDir dir;
  Rect button, text;
  {
    // Laid out at the size the game window gets below, so the rectangles fall on the same pixels
    // in the screenshots.
    SceneLayout layout(scenes::kBoot, {1280, 720});
    button = layout.rect("BootCanvas/AboutUsPanel/LetsGo");
    text = layout.rect("BootCanvas/AboutUsPanel/Dialoguetext");
  }
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the game starts. The click at 9.4 needs the button already up, and the picture at 9.8
  // has to fall inside the loading wait.
  std::ofstream(dir.file("play.txt")) << "1.0 screenshot " << dir.file("first.png") << "\n"
                                      << "9.3 screenshot " << dir.file("about.png") << "\n"
                                      << "9.4 click BootCanvas/AboutUsPanel/LetsGo\n"
                                      << "9.8 screenshot " << dir.file("loading.png") << "\n"
                                      << "9.9 quit\n";
  // SDL's disk driver keeps what the device played.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  // Set in this process, for the game to inherit.
  setenv("SDL_DISKAUDIOFILE", dir.file("sound.raw").c_str(), 1);
  ProgramResult r = runGame({"--size", "1280x720", "--data-dir", dir.file("data"), "--script", dir.file("play.txt"),
                             "--seconds", "60"},
                            dir.path());
  // Left set, these would be inherited by games that later tests in this process start.
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  // Checked before the pictures are opened, because a run that failed may have left none.
  ASSERT_EQ(r.exitCode, 0) << r.err;

  app::PixelImage first = loadPng(dir.file("first.png")), about = loadPng(dir.file("about.png")),
                  loading = loadPng(dir.file("loading.png"));
  ASSERT_EQ(about.width, 1280);
  ASSERT_EQ(first.width, 1280);
  ASSERT_EQ(loading.width, 1280);
  EXPECT_LT(pixelShare(first, button, amber), 0.05) << "the button shows before the last line";
  EXPECT_GT(pixelShare(about, button, amber), 0.5) << "the button is not drawn after the last line";
  EXPECT_GT(differingPixels(first, about, text, 40), 1000) << "the later lines did not appear";
  EXPECT_LT(pixelShare(loading, button, amber), 0.05) << "the about-us screen is still up after LetsGo";
  EXPECT_GT(differingPixels(about, loading, text, 40), 1000);

  // The game has ended, so this reads what reached the disk.
  PrefStore prefs(dir.file("data") + "/prefs.json");
  EXPECT_EQ(prefs.getString("IsAboutUsTold"), "Yes");

  std::string bytes = slurp(dir.file("sound.raw"));
  // The division drops an incomplete sample at the end: 10 bytes give 2 floats, and the copy below
  // then takes 8 bytes.
  std::vector<float> heard(bytes.size() / sizeof(float));
  std::memcpy(heard.data(), bytes.data(), heard.size() * sizeof(float));
  // Two channels at 48000 samples for 8 s make 768000 floats; the script quits at 9.9 s, so about
  // 1.9 s may be lost to starting up.
  EXPECT_GT(heard.size(), 2u * 48000 * 8) << "the device did not run for the whole start";
  EXPECT_GT(peakOf(heard), 0.1) << "the transitions were not heard";
}

}  // namespace
