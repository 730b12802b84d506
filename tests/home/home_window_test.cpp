// The home scene in a real window, walked by clicks as a player would: main
// screen, garage (browse, buy, select), settings (profile step, shadows, a
// volume), job set-up (trailer, start, destination, search) and the loading
// of the driving scene. Screenshots of every screen are kept under the test
// area (home-window/) for a look.
#include <gtest/gtest.h>

#include <fstream>

#include "content/content.h"
#include "content/scenes/scenes.h"
#include "content/tables/tables.h"
#include "home/GamePlayUIController.h"
#include "platform/ui.h"
#include "state/GameController.h"
#include "state/SaveFile.h"
#include "support/harness.h"
#include "support/run_program.h"
#include "support/screenshots.h"
#include "support/window.h"

namespace ov {
namespace {

using testing::TempDir;

constexpr int kWidth = 1280, kHeight = 720;

// Where a point on the master volume slider is in the window, from the scene
// itself: `t` of the way along it.
Vec2 masterVolumePoint(float t) {
  Engine engine{EngineOptions{}};
  content::registerContent(engine);
  engine.loadSceneNow(content::kHomeSceneName);
  UiSystem::of(engine).setScreenSize({kWidth, kHeight});
  auto* ui = engine.findObjectOfType<GamePlayUIController>(true);
  ui->SettingsPanel->setActive(true);
  ui->SetSections(false, false, true, false, false, false);
  engine.advanceSeconds(1.0, 1.0f / 60);  // the card slides in first
  Rect r = ui->MasterVolumeSlider->object().get<RectTransform>()->screenRect();
  return {r.x + r.width * t, r.y + r.height * 0.5f};
}

TEST(HomeWindow, APlayerWalksFromTheMainScreenToTheDrivingScene) {
  REQUIRE_DISPLAY();
  TempDir dir;
  {
    // A second start: the intro plays on the current truck and can be skipped.
    EngineOptions o;
    o.dataDir = dir.path();
    Engine seed{o};
    seed.createObject("GameController").addWith<GameController>([](GameController& g) { g.TotalCash = 500; });
    seed.prefs().setString("IsOneTime", "No");
  }
  const std::string shots = testing::keptShotDir("home-window", false);
  auto shot = [&](const char* name) { return shots + "/" + name + ".png"; };
  const Vec2 volume = masterVolumePoint(0.75f);  // -20 dB on a -80..0 slider
  const std::string point = std::to_string(static_cast<int>(volume.x)) + " " + std::to_string(static_cast<int>(volume.y));
  // The skip button comes 7 s after the intro starts (1 s of loading first);
  // every later step leaves the panels' 0.35 s slides time to settle.
  std::string script =
      "0.4 screenshot " + shot("01-loading") + "\n"
      "3.5 screenshot " + shot("02-intro") + "\n"
      "8.4 click SkipIntroBtn\n"
      "9.0 screenshot " + shot("03-main") + "\n";
  for (int i = 0; i < 7; ++i) script += std::to_string(9.1 + i * 0.05) + " click HomeCanvas/MainScreenPanel/Header/Gold/Coin\n";
  script +=
      "9.6 click GarageBtn\n"
      "10.1 screenshot " + shot("04-garage") + "\n"
      "10.2 click ChangeTruckBtn\n"
      "10.3 click NextTruckBtn\n"
      "10.7 screenshot " + shot("05-garage-browse") + "\n"
      "10.8 click BuyWithCashBtn\n"
      "11.2 screenshot " + shot("06-garage-bought") + "\n"
      "11.3 click HomeCanvas/TruckUpgradePanel/BackBtn\n"
      "11.4 click HomeCanvas/TruckUpgradePanel/BackBtn\n"
      "11.6 click SettingsBtn\n"
      "11.8 click HomeCanvas/SettingsPanel/Card/DisplaySec/Graphics/Right\n"
      "11.9 click HomeCanvas/SettingsPanel/Card/DisplaySec/Shadows/Right\n"
      "12.3 screenshot " + shot("07-settings") + "\n"
      "12.4 click SoundSecBtn\n"
      "12.6 pointer " + point + " down\n"
      "12.8 pointer " + point + " up\n"
      "13.0 screenshot " + shot("08-settings-sound") + "\n"
      "13.1 click HomeCanvas/SettingsPanel/Card/BackBtn\n"
      "13.3 click NextBtn\n"
      "13.5 click NextTrailerBtn\n"
      "13.9 screenshot " + shot("09-trailer") + "\n"
      "14.0 click SelectTrailerBtn\n"
      "14.5 click HomeCanvas/LocationPanel/Map/Buttons/Harbour\n"
      "14.7 screenshot " + shot("10-start") + "\n"
      "14.8 click LocationSelectedBtn\n"
      "15.3 click HomeCanvas/DestinationPanel/Map/Buttons/Oilfield\n"
      "15.5 screenshot " + shot("11-destination") + "\n"
      "15.6 click DestinationSelectedBtn\n"  // 2-3 s, a sweep of the map, then 1 s
      "24.4 screenshot " + shot("12-job-found") + "\n"
      "24.5 click LetsPlayBtn\n"
      "25.2 screenshot " + shot("13-loading-job") + "\n"
      "26.4 quit\n";
  std::ofstream(dir.file("script.txt")) << script;
  auto r = testing::runGame({"--scene", content::kHomeSceneName, "--data-dir", dir.path(), "--size",
                             std::to_string(kWidth) + "x" + std::to_string(kHeight), "--script",
                             dir.file("script.txt"), "--seconds", "60"},
                            dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.err.find("'PlayMode'") != std::string::npos || r.err.find("scene: PlayMode") != std::string::npos)
      << "the driving scene is asked for:\n" << r.err;

  EngineOptions o;
  o.dataDir = dir.path();
  Engine after{o};
  EXPECT_EQ(after.prefs().getString("Graphics"), "Custom") << "a shadow step after the profile step";
  EXPECT_EQ(after.prefs().getString("Shadows"), "Medium") << "one step on from Medium's Low";
  EXPECT_EQ(after.prefs().getString("AntiAliasing"), "2X") << "from the Medium profile";
  EXPECT_NEAR(after.prefs().getFloat("MasterVolume"), -20, 3);
  TruckGameData save = SaveFile::inDataDirectory(dir.path()).read();
  EXPECT_EQ(save.CurrentTruck, 1);
  EXPECT_EQ(save.TotalCash, 500 + 150000 - content::fleetTable()[1].TruckUnlockedCashPrice);

  for (const char* name : {"01-loading", "03-main", "04-garage", "07-settings", "09-trailer", "11-destination",
                           "12-job-found", "13-loading-job"}) {
    app::PixelImage img = testing::loadPng(shot(name));
    ASSERT_EQ(img.width, kWidth) << name;
    if (std::string(name) != "01-loading" && std::string(name) != "13-loading-job") {
      EXPECT_GT(testing::colourCount(img), 20u) << name << " looks blank";
    }
  }
}

}  // namespace
}  // namespace ov
