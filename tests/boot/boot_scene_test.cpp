/*
 * Plays one first start through the boot scene that the content registers, from its opening line
 * to the load that follows it. The steps build on each other: the button cannot be clicked until
 * the dialogue has run its time, and the click stores the flag and begins the loading wait. The
 * end has two accepted outcomes, depending on whether the tutorial scene is registered.
 */
#include <gtest/gtest.h>

#include "boot/GameLoading.h"
#include "boot/SceneNames.h"
#include "content/content.h"
#include "platform/ui.h"
#include "presentation/AudioController.h"
#include "state/GameController.h"
#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;

namespace {

// The build's own boot scene, driven the way a player goes through it.
TEST(BootSceneTest, FirstStartTellsAboutUsThenContinuesToTheTutorial) {
  Harness h;
  Engine& e = h.engine();
  GameController::IsFirstTime = true;
  content::registerContent(e);
  ASSERT_EQ(content::firstSceneName(), scenes::kBoot);
  e.loadSceneNow(scenes::kBoot);

  AudioController* audio = AudioController::instance();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->object().name(), "AudioController");
  EXPECT_TRUE(audio->SFX_AudioSource && audio->BtnClick_AudioSource && audio->TransitionClip);
  GameLoading* boot = e.findObjectOfType<GameLoading>();
  ASSERT_NE(boot, nullptr);
  ASSERT_FALSE(boot->Dialogues.empty());
  EXPECT_EQ(boot->Dialoguetext->text, boot->Dialogues[0]);
  EXPECT_TRUE(boot->AboutUsPanel->activeInHierarchy());
  EXPECT_FALSE(boot->LoadingPanel->activeInHierarchy());

  UiSystem& ui = UiSystem::of(e);
  EXPECT_FALSE(ui.clickButton("BootCanvas/AboutUsPanel/LetsGo").ok);  // not shown yet
  // Three seconds for each line, so the wait follows the scene's own data: four lines would give
  // 12.1 s, where the last 0.1 s carries the run past the frame that shows the button.
  h.seconds(3.0 * static_cast<double>(boot->Dialogues.size()) + 0.1);
  ASSERT_TRUE(boot->LetsGo->activeInHierarchy());
  std::string all;
  for (auto& line : boot->Dialogues) all += line;
  EXPECT_EQ(boot->Dialoguetext->text, all);

  ASSERT_TRUE(ui.clickButton("BootCanvas/AboutUsPanel/LetsGo").ok);
  EXPECT_EQ(e.prefs().getString("IsAboutUsTold"), "Yes");
  EXPECT_EQ(boot->LoadingPanelText->text, "STARTING GAME");
  h.seconds(2.1);
  // The GameController made the tutorial due on this first start.
  if (e.hasScene(scenes::kPlayTutorial)) {
    EXPECT_EQ(e.activeScene(), scenes::kPlayTutorial);
  } else {
    // A failed load leaves the boot scene active, so its caption can still be read.
    EXPECT_TRUE(h.logged("scene load failed: 'PlayTutorial'"));
    EXPECT_EQ(boot->LoadingPanelText->text, "LOADING TUTORIAL");
  }
  EXPECT_EQ(AudioController::instance(), audio);  // survives into the next scene
}

}  // namespace
