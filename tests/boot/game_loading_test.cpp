/*
 * Checks the boot scene's GameLoading component: its timed dialogue, its button, and the choice of
 * the next scene. buildBoot lays out the panels and texts, and the fixture's start() registers
 * that layout as the boot scene and loads it. The tests then step the harness clock and read
 * texts, panel states, play counts and preferences. A probe in the scene copies the caption into
 * the fixture, where it stays readable once the boot scene has gone.
 */
#include <gtest/gtest.h>

#include "boot/GameLoading.h"
#include "boot/SceneNames.h"
#include "content/assets/audio_setup.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "presentation/AudioController.h"
#include "state/GameController.h"
#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;

namespace {

// Each line carries its own newline, so the expected dialogue is the plain concatenation, such as
// "One.\nTwo.\n" after the second line.
const std::vector<std::string> kLines = {"One.\n", "Two.\n", "Three.\n"};

// A boot scene as scene data lays it out, with plain objects for the panels.
void buildBoot(Engine& e, std::vector<std::string> lines) {
  content::addAudioController(e);
  SceneObject& about = e.createObject("AboutUsPanel");
  SceneObject& loading = e.createObject("LoadingPanel");
  SceneObject& letsGo = e.createObject("LetsGo", &about.transform());
  // Hidden from the start, so that a test finding it active knows GameLoading showed it.
  letsGo.setActive(false);
  Text& dialogue = e.createObject("Dialoguetext", &about.transform()).add<Text>();
  Text& caption = e.createObject("LoadingPanelText", &loading.transform()).add<Text>();
  e.createObject("GameLoading").addWith<GameLoading>([&](GameLoading& g) {
    g.AboutUsPanel = &about;
    g.LoadingPanel = &loading;
    g.LetsGo = &letsGo;
    g.Dialogues = lines;
    g.Dialoguetext = &dialogue;
    g.LoadingPanelText = &caption;
  });
}

// Records the caption after every frame's sequences, up to the boot scene's end.
struct CaptionProbe : Component {
  std::string* seen = nullptr;
  void onAfterFrame() override {
    // Once the boot scene is replaced the search finds nothing, and the last caption copied stays
    // in place.
    if (auto* g = engine().findObjectOfType<GameLoading>(true)) *seen = g->LoadingPanelText->text;
  }
};

// The boot scene loads inside start(), so a test sets lines, preferences and static flags before
// calling it.
struct BootFixture : ::testing::Test {
  Harness h;
  std::vector<std::string> lines = kLines;
  std::string lastCaption;

  // The flag is static and outlives a test, and LoadingRoutesByTheTutorialFlag changes it.
  void SetUp() override { GameController::IsFirstTime = true; }
  // With false, the two destination scenes stay unregistered, so the load after the wait fails.
  void start(bool withOtherScenes = true) {
    Engine& e = h.engine();
    if (withOtherScenes)
      for (const char* name : {scenes::kPlayTutorial, scenes::kGamePlay}) e.registerScene(name, [](Engine&) {});
    // The scene builder keeps this copy, so a later change to the fixture's lines does not reach a
    // scene already registered.
    auto l = lines;
    std::string* seen = &lastCaption;
    e.registerScene(scenes::kBoot, [l, seen](Engine& en) {
      buildBoot(en, l);
      en.createObject("Probe").addWith<CaptionProbe>([&](CaptionProbe& p) { p.seen = seen; });
    });
    e.loadSceneNow(scenes::kBoot);
  }
  Engine& e() { return h.engine(); }
  GameLoading& boot() { return *e().findObjectOfType<GameLoading>(true); }
  std::string dialogue() { return boot().Dialoguetext->text; }
  std::string caption() { return boot().LoadingPanelText->text; }
  uint64_t transitions() { return AudioController::instance()->SFX_AudioSource->playCount(); }
  bool active(const char* name) { return h.find(name)->activeInHierarchy(); }
};

TEST_F(BootFixture, ThreeLinesAppearThreeSecondsApartThenTheButton) {
  // Zero and the 30 below differ from the values expected after start(), which proves that booting
  // sets both.
  e().setTimeScale(0);
  e().app().sleepTimeout = 30;
  start();
  EXPECT_EQ(e().timeScale(), 1);
  EXPECT_EQ(e().app().sleepTimeout, kSleepNever);
  EXPECT_EQ(e().prefs().getString("IsAboutUsTold"), "No");
  EXPECT_TRUE(active("AboutUsPanel"));
  EXPECT_FALSE(active("LoadingPanel"));
  EXPECT_EQ(dialogue(), "One.\n");
  EXPECT_FALSE(active("AboutUsPanel/LetsGo"));
  EXPECT_EQ(transitions(), 0u);
  e().setTimeScale(0);  // the waits count real time

  // Stops at 2.95 s, just short of the 3 s step; the next 0.1 s reaches 3.05 s and crosses it.
  h.seconds(2.95);
  EXPECT_EQ(dialogue(), "One.\n");
  h.seconds(0.1);
  EXPECT_EQ(dialogue(), "One.\nTwo.\n");
  EXPECT_EQ(transitions(), 1u);
  h.seconds(3.0);
  EXPECT_EQ(dialogue(), "One.\nTwo.\nThree.\n");
  EXPECT_EQ(transitions(), 2u);
  h.seconds(2.9);
  EXPECT_FALSE(active("AboutUsPanel/LetsGo"));
  // The frame that crosses 9 s plays "Transition" twice and shows the button.
  while (!active("AboutUsPanel/LetsGo")) {
    // The count must hold at 2 until the button shows, which pins both extra plays to that single
    // frame.
    ASSERT_EQ(transitions(), 2u);
    h.frames(1);
  }
  // The tolerance is one and a half frames at 60 per second, 0.025 s.
  EXPECT_NEAR(e().time().unscaledTime, 9.0, 1.5 / 60);
  EXPECT_EQ(transitions(), 4u);
  EXPECT_EQ(dialogue(), "One.\nTwo.\nThree.\n");
  EXPECT_EQ(e().activeScene(), scenes::kBoot);  // waits for the player
}

TEST_F(BootFixture, WithoutLinesTheButtonShowsAtOnce) {
  lines.clear();
  start();
  EXPECT_TRUE(active("AboutUsPanel/LetsGo"));
  // One play here, against two in the button's frame when there are lines.
  EXPECT_EQ(transitions(), 1u);
  EXPECT_EQ(dialogue(), "");
}

TEST_F(BootFixture, ContinueStoresTheFlagBeforeTheLoadingWait) {
  start();
  h.seconds(9.1);
  boot().LetsGoOn();
  EXPECT_EQ(e().prefs().getString("IsAboutUsTold"), "Yes");
  EXPECT_FALSE(active("AboutUsPanel"));
  EXPECT_TRUE(active("LoadingPanel"));
  EXPECT_EQ(caption(), "STARTING GAME");
  h.frames(1);  // the flag reaches the disk at the end of the frame

  // The application is closed during the loading wait and started again.
  h.restart();
  // The stored "Yes" survives the restart, so boot skips the dialogue: no text, no sound, straight
  // to the loading panel.
  start();
  EXPECT_FALSE(active("AboutUsPanel"));
  EXPECT_TRUE(active("LoadingPanel"));
  EXPECT_EQ(dialogue(), "");
  EXPECT_EQ(transitions(), 0u);
}

TEST_F(BootFixture, LoadingRoutesByTheTutorialFlag) {
  struct Row {
    const char* tutorial;  // null: missing
    bool firstTime;
    const char* captionDuringWait;
    const char* captionAfter;
    const char* scene;
  };
  // The caption during the wait follows firstTime, and the tutorial flag acts after it. With "Yes"
  // and false, "LOADING GAME ASSETS" turns into "LOADING TUTORIAL"; with "No" the caption stays as
  // it was.
  const Row rows[] = {
      {"Yes", true, "STARTING GAME", "LOADING TUTORIAL", scenes::kPlayTutorial},
      {"No", true, "STARTING GAME", "STARTING GAME", scenes::kGamePlay},
      {"Yes", false, "LOADING GAME ASSETS", "LOADING TUTORIAL", scenes::kPlayTutorial},
      {"No", false, "LOADING GAME ASSETS", "LOADING GAME ASSETS", scenes::kGamePlay},
      {nullptr, true, "STARTING GAME", "STARTING GAME", scenes::kGamePlay},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tutorial ? row.tutorial : "(missing)");
    h.restart();
    GameController::IsFirstTime = row.firstTime;
    e().prefs().setString("IsAboutUsTold", "Yes");  // a later start: straight to loading
    if (row.tutorial) e().prefs().setString("IsTruckTutorial", row.tutorial);
    start();
    EXPECT_EQ(caption(), row.captionDuringWait);
    // 1.95 s is still inside the 2 s wait; the next step ends at 2.05 s.
    h.seconds(1.95);
    EXPECT_EQ(e().activeScene(), scenes::kBoot);
    h.seconds(0.1);  // the load falls in the frame that crosses 2 s
    // Read from the probe's copy, because caption() needs a live GameLoading and the boot scene
    // has been replaced by now.
    EXPECT_EQ(lastCaption, row.captionAfter);  // as the boot scene ended
    EXPECT_EQ(e().activeScene(), row.scene);
  }
}

TEST_F(BootFixture, AMissingSceneIsTheEnginesLoggedLoadFailure) {
  e().prefs().setString("IsAboutUsTold", "Yes");
  e().prefs().setString("IsTruckTutorial", "Yes");
  start(false);
  h.seconds(2.1);
  EXPECT_EQ(e().activeScene(), scenes::kBoot);
  EXPECT_TRUE(h.logged("scene load failed: 'PlayTutorial'"));
  // The failed load leaves the boot scene active, so the caption can be read directly; it had
  // changed before the load was tried.
  EXPECT_EQ(caption(), "LOADING TUTORIAL");
}

}  // namespace
