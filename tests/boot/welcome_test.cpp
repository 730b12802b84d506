/*
 * Checks that WelcomeOneTime waits and then loads the next scene by the stored tutorial flag.
 * registerScenes supplies a welcome scene with just that component and two empty targets. Each
 * test stores the flag and loads the scene, then looks at the active scene shortly before and
 * shortly after the wait ends.
 */
#include <gtest/gtest.h>

#include "boot/SceneNames.h"
#include "boot/WelcomeOneTime.h"
#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;

namespace {

void registerScenes(Engine& e) {
  for (const char* name : {scenes::kPlayTutorial, scenes::kGamePlay}) e.registerScene(name, [](Engine&) {});
  e.registerScene(scenes::kWelcome, [](Engine& en) { en.createObject("Welcome").add<WelcomeOneTime>(); });
}

TEST(WelcomeTest, RoutesAfterTheWaitByTheTutorialFlag) {
  // Only the exact "Yes" leads to the tutorial; a lower-case "yes" and a missing key both lead to
  // the game.
  const std::pair<const char*, const char*> rows[] = {
      {"Yes", scenes::kPlayTutorial}, {"No", scenes::kGamePlay}, {"yes", scenes::kGamePlay}, {nullptr, scenes::kGamePlay}};
  for (auto [flag, expected] : rows) {
    Harness fresh;
    Engine& en = fresh.engine();
    registerScenes(en);
    if (flag) en.prefs().setString("IsTruckTutorial", flag);
    en.loadSceneNow(scenes::kWelcome);
    // 6.9 s and then 7.1 s lie on either side of the default wait.
    fresh.seconds(6.9);
    EXPECT_EQ(en.activeScene(), scenes::kWelcome) << (flag ? flag : "(missing)");
    fresh.seconds(0.2);
    EXPECT_EQ(en.activeScene(), expected) << (flag ? flag : "(missing)");
  }
}

TEST(WelcomeTest, WaitsInRealTimeAndHonoursTheSceneDataWait) {
  Harness h;
  Engine& e = h.engine();
  registerScenes(e);
  e.registerScene("ShortWelcome", [](Engine& en) {
    // The shorter wait is checked at 1.4 s and 1.6 s.
    en.createObject("Welcome").addWith<WelcomeOneTime>([](WelcomeOneTime& w) { w.waittime = 1.5f; });
  });
  e.prefs().setString("IsTruckTutorial", "Yes");
  e.loadSceneNow("ShortWelcome");
  e.setTimeScale(0);  // a paused game does not hold it up
  h.seconds(1.4);
  EXPECT_EQ(e.activeScene(), "ShortWelcome");
  h.seconds(0.2);
  EXPECT_EQ(e.activeScene(), scenes::kPlayTutorial);
}

}  // namespace
