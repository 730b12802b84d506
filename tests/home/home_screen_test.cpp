// The home screen: the three kinds of arrival, music, fuel keys, guide dots,
// free gold, the hidden gold control, the horn, back steps and links.
#include "content/kit/ui_style.h"
#include "home_fixture.h"
#include "platform/os.h"
#include "services/AdsManager.h"
#include "services/FeedbackMoreGamesGenericShareManager.h"

namespace ov {
namespace {

using testing::HomeFixture;

// Calls the home controller's operations directly on the fixture's small scene and reads the
// outcome from panels, stored preferences, gold and the click counter. The fixture's fleet is
// fixed, so expected values can be plain numbers. startApplication leaves the loading under way,
// finishLoading lets it end, and startToMainScreen also ends the intro. A reload builds a new
// controller, so tests ask c() again afterwards, while preferences and the GameController statics
// carry over. The fixture's TearDown fails a test that logged an error.
class HomeScreen : public HomeFixture {};

TEST_F(HomeScreen, VeryFirstStartPlaysTheIntroOnTheIntroTruckWithoutASkipButton) {
  startApplication();
  EXPECT_TRUE(shown(c().LoadingPanel));
  EXPECT_EQ(c().LoadingPanelText->text, "LOADING HOME");
  EXPECT_FLOAT_EQ(c().LoadingSlider->value(), 20);
  h.seconds(0.25);
  // The bar starts at 20 and gains 20 with each 0.1 s step. After 0.25 s two steps have passed, so
  // it stands at 20 + 2 x 20 = 60.
  EXPECT_FLOAT_EQ(c().LoadingSlider->value(), 60) << "the bar moves in real time";
  finishLoading();
  EXPECT_FALSE(shown(c().LoadingPanel));
  EXPECT_FLOAT_EQ(c().LoadingSlider->value(), 0);
  EXPECT_TRUE(shown(c().IntroTruck));
  EXPECT_TRUE(shown(c().FadeCanvas));
  EXPECT_TRUE(shown(c().TimeLineObj));
  EXPECT_FALSE(shown(c().Trucks[0])) << "the very first intro shows the intro truck only";
  EXPECT_EQ(quality().shadows, ShadowMode::All);
  EXPECT_EQ(quality().shadowResolution, ShadowResolution::High);
  // This mark is stored and outlives the application, which is how a later start knows that the
  // first intro has been shown; the static below it covers the present start only.
  EXPECT_EQ(prefs().getString("IsOneTime"), "No");
  EXPECT_FALSE(GameController::IsFirstTime);
  EXPECT_FALSE(shown(c().MainScreenPanel)) << "the main screen waits for the intro's end";
  // Well past the seven seconds after which a later start offers the button.
  h.seconds(12);
  EXPECT_FALSE(shown(c().SkipIntroBtn));

  // The fixture's timeline is a bare object that never ends by itself, so the test reports the end
  // in its place.
  c().TimeLineOnFrontCanvas();
  EXPECT_TRUE(shown(c().MainScreenPanel));
  EXPECT_FALSE(shown(c().IntroTruck));
  EXPECT_FALSE(shown(c().FadeCanvas));
  EXPECT_FALSE(shown(c().TimeLineObj));
  EXPECT_TRUE(shown(c().Trucks[0]));
}

TEST_F(HomeScreen, SecondStartShowsTheSkipButtonSevenSecondsAfterTheIntroStartsEvenIfItEnded) {
  startToMainScreen();
  h.restart();  // the application starts again over the same data
  // A restart within one process leaves statics as they were, so the flag a real start would begin
  // with is set by hand.
  GameController::IsFirstTime = true;
  registerScenes();
  startApplication();
  EXPECT_EQ(c().LoadingPanelText->text, "LOADING HOME");
  finishLoading();
  EXPECT_TRUE(shown(c().TimeLineObj));
  EXPECT_FALSE(shown(c().IntroTruck));
  EXPECT_TRUE(shown(c().Trucks[0])) << "the intro runs on the current truck";
  EXPECT_FALSE(shown(c().FadeCanvas));
  EXPECT_EQ(quality().shadows, ShadowMode::Disable) << "the stored Low profile, not the first intro's shadows";
  // Ending the intro early shows that the button's countdown does not depend on the timeline still
  // being there.
  c().TimeLineOnFrontCanvas();  // a short intro ends before the button is due
  // finishLoading lets 1.0 s pass for about 0.9 s of waits, so the intro is already 0.1 s old. 6.8
  // s more makes 6.9 s, just short of seven, and the next 0.3 s makes 7.2 s.
  h.seconds(6.8);
  EXPECT_FALSE(shown(c().SkipIntroBtn));
  h.seconds(0.3);
  EXPECT_TRUE(shown(c().SkipIntroBtn));

  c().SkipIntro();
  EXPECT_FALSE(shown(c().SkipIntroBtn));
  EXPECT_FALSE(shown(c().Camera1));
  EXPECT_FALSE(shown(c().Camera2));
  EXPECT_TRUE(shown(c().RotateCamera));
  EXPECT_TRUE(shown(c().MainScreenPanel));
}

TEST_F(HomeScreen, BackFromARunLoadsGameAssetsWithoutIntroAndRefreshesTheSettings) {
  startToMainScreen();
  prefs().setString("ControlSide", "Right");  // changed in the driving scene
  // The flag marks an arrival from a run. It is used up while the new home scene is created, so it
  // reads false right after the load, before any time has passed.
  GameController::IsFromPlay = true;
  reloadHome();
  EXPECT_FALSE(GameController::IsFromPlay);
  EXPECT_EQ(c().LoadingPanelText->text, "LOADING GAME ASSETS");
  EXPECT_EQ(c().ControlSideText->text, "RIGHT") << "refreshed at creation, before loading ends";
  EXPECT_FALSE(shown(c().MainScreenPanel));
  finishLoading();
  EXPECT_TRUE(shown(c().MainScreenPanel));
  EXPECT_FALSE(shown(c().TimeLineObj));
  EXPECT_TRUE(shown(c().FreeLookCameraObj));
  EXPECT_TRUE(shown(c().Trucks[0]));
  // Longer than the seven seconds of the skip button, which shows that no countdown was started on
  // this arrival.
  h.seconds(8);
  EXPECT_FALSE(shown(c().SkipIntroBtn));
}

TEST_F(HomeScreen, MusicAlternatesBetweenLoads) {
  startApplication();
  EXPECT_EQ(c().BgMusic->clip, c().MedievelBg);
  EXPECT_TRUE(c().BgMusic->isPlaying());
  // The stored number is that of the next load's track, not of the one playing: 2 while the first
  // plays, then back to 1.
  EXPECT_EQ(prefs().getInt("BgMusicNumber"), 2);
  reloadHome();
  EXPECT_EQ(c().BgMusic->clip, c().SoftBg);
  EXPECT_EQ(prefs().getInt("BgMusicNumber"), 1);
  reloadHome();
  EXPECT_EQ(c().BgMusic->clip, c().MedievelBg);
}

TEST_F(HomeScreen, AnExistingFuelKeyIsNeverOverwritten) {
  // Only the persistent objects are loaded, so the fuel keys can be set before a home scene sees
  // them for the first time.
  h.engine().loadSceneNow("Boot");
  prefs().setFloat("Vehicle1CurrentFuel", 12.5f);
  prefs().setFloat("Vehicle2CurrentFuel", 0.0f);  // an empty tank is a level too
  reloadHome();
  // Truck 0 had no key and gets its full tank of 60. Truck 1 keeps 12.5 although its tank holds
  // 80.
  EXPECT_FLOAT_EQ(prefs().getFloat("Vehicle0CurrentFuel"), 60);
  EXPECT_FLOAT_EQ(prefs().getFloat("Vehicle1CurrentFuel"), 12.5f);
  EXPECT_FLOAT_EQ(prefs().getFloat("Vehicle2CurrentFuel"), 0);
  // Three trucks use the indexes 0 to 2, so a key for 3 would mean a loop ran one too far.
  EXPECT_FALSE(prefs().hasKey("Vehicle3CurrentFuel"));
  EXPECT_FLOAT_EQ(GameController::ThisTruckTotalFuel, 60);
}

TEST_F(HomeScreen, GuideDotsMoveOneStepPerLoad) {
  startApplication();
  EXPECT_TRUE(shown(c().VehicleNoti));
  c().OnSettingsClick();  // not this step yet
  // The step in progress is still the garage one, so opening another panel must not move it on.
  EXPECT_EQ(prefs().getString("CurrentNoti"), "TruckUpgrade");
  c().BackFrom("Settings");
  c().OnGarageClick();
  EXPECT_FALSE(shown(c().VehicleNoti));
  EXPECT_FALSE(shown(c().SettingNoti)) << "the next dot waits for the next load";
  EXPECT_EQ(prefs().getString("IsTruckUpgradeDone"), "Yes");
  EXPECT_EQ(prefs().getString("CurrentNoti"), "Settings");
  reloadHome();
  EXPECT_FALSE(shown(c().VehicleNoti));
  EXPECT_TRUE(shown(c().SettingNoti));
  c().OnSettingsClick();
  c().BackFrom("Settings");
  // The settings click above moved the step on, and it counts at once even though the feedback dot
  // would show only after a reload.
  c().OnFeedbackClick();  // the same load: the feedback step is now due
  EXPECT_EQ(prefs().getString("CurrentNoti"), "Done");
  reloadHome();
  EXPECT_FALSE(shown(c().VehicleNoti));
  EXPECT_FALSE(shown(c().SettingNoti));
  EXPECT_FALSE(shown(c().FeedbackNoti));
}

TEST_F(HomeScreen, APaidVideoAddsExactlyTwentyFiveGoldOnce) {
  startApplication();
  finishLoading();
  AdsManager& ads = AdsManager::Instance();
  const int32_t before = gold();
  // Names what the video is to pay for. The test sets it and reports the result itself, so no real
  // advert is needed.
  ads.RewardedAdFor = "MainFreeCash";
  ads.RewardedVideoAdResult(true);
  EXPECT_EQ(gold(), before + 25);
  for (auto& t : c().TotalCashText) EXPECT_EQ(t->text, std::to_string(before + 25));
  EXPECT_EQ(c().RewardedOrNotPanelTitleText->text, "CONGRATULATIONS");
  EXPECT_EQ(c().RewardedOrNotPanelDesText->text, "25 GOLD BRICKS REWARDED");
  EXPECT_TRUE(shown(c().RewardedOrNotPanel));
  // Clearing the purpose is what keeps the second result below from paying again.
  EXPECT_EQ(ads.RewardedAdFor, "");
  ads.RewardedVideoAdResult(true);  // a late second result
  EXPECT_EQ(gold(), before + 25);
  h.seconds(2.1);
  EXPECT_FALSE(shown(c().RewardedOrNotPanel));
}

TEST_F(HomeScreen, AVideoThatIsNotReadyPaysNothingAndSaysWhy) {
  startApplication();
  finishLoading();
  const int32_t before = gold();
  const int clicksBefore = clicks();
  // With no video ready the refusal comes within this call; no frame runs before the checks.
  c().FreeCash();
  EXPECT_EQ(clicks(), clicksBefore + 1);
  EXPECT_EQ(gold(), before);
  EXPECT_EQ(c().RewardedOrNotPanelTitleText->text, "ERROR");
  EXPECT_EQ(c().RewardedOrNotPanelDesText->text, "- AD SKIPPED OR NOT AVAILABLE\n- CHECK INTERNET CONNECTION");
  // Cleared on failure too, so a result that comes later finds nothing to pay for.
  EXPECT_EQ(AdsManager::Instance().RewardedAdFor, "");
}

TEST_F(HomeScreen, TheHiddenControlPaysOncePerLoadOnTheThresholdTap) {
  startApplication();
  const int32_t before = gold();
  // The fixture's threshold is 5: four taps pay nothing and the fifth pays.
  for (int i = 1; i < 5; ++i) c().HiddenGold();
  EXPECT_EQ(gold(), before);
  c().HiddenGold();
  EXPECT_EQ(gold(), before + 150000);
  EXPECT_EQ(c().TotalCashText[1]->text, std::to_string(before + 150000));
  // Twenty more taps would reach the threshold four times over if the count started again after
  // paying.
  for (int i = 0; i < 20; ++i) c().HiddenGold();
  EXPECT_EQ(gold(), before + 150000);
  reloadHome();
  for (int i = 0; i < 5; ++i) c().HiddenGold();
  EXPECT_EQ(gold(), before + 300000) << "the count starts again with the next load";
}

// Gold at the top of the range stays there: neither the hidden control nor a
// paid video wraps the balance round to minus two billion.
TEST_F(HomeScreen, GoldAtTheTopOfTheRangeStaysThere) {
  startApplication();
  finishLoading();
  // Ten below the top, so the 150000 passes it by far. A wrapped sum would read -2147333659.
  GameController::Instance().SetTotalCash(INT32_MAX - 10);
  for (int i = 0; i < 5; ++i) c().HiddenGold();
  EXPECT_EQ(gold(), INT32_MAX);
  EXPECT_EQ(c().TotalCashText[1]->text, std::to_string(INT32_MAX));
  AdsManager& ads = AdsManager::Instance();
  ads.RewardedAdFor = "MainFreeCash";
  // The balance is already at its top here, so even 25 more must leave it unchanged.
  ads.RewardedVideoAdResult(true);
  EXPECT_EQ(gold(), INT32_MAX);
}

TEST_F(HomeScreen, HornClipsPlayInTurnWithoutAClick) {
  startApplication();
  const int clicksBefore = clicks();
  // With three clips the fourth press starts again at index 0.
  for (int expected : {0, 1, 2, 0, 1}) {
    c().PlayHorn();
    EXPECT_EQ(c().HornAudioSource->clip, c().HornsClips[static_cast<size_t>(expected)]);
    EXPECT_TRUE(c().HornAudioSource->isPlaying());
  }
  EXPECT_EQ(clicks(), clicksBefore);
}

TEST_F(HomeScreen, BackStepsCloseTheirViewAndAnUnknownNameOnlyClicks) {
  startToMainScreen();
  // Pairs the view to open and the name given to BackFrom with the controller member that holds
  // the panel, so one loop can check all three.
  struct Row { const char* open; const char* back; Ref<SceneObject> GamePlayUIController::*panel; };
  const Row rows[] = {{"Settings", "Settings", &GamePlayUIController::SettingsPanel},
                      {"Garage", "Garage", &GamePlayUIController::TruckUpgradePanel},
                      {"Feedback", "Feedback", &GamePlayUIController::FeedbackPanel}};
  for (const Row& row : rows) {
    std::string open = row.open;
    if (open == "Settings") c().OnSettingsClick();
    if (open == "Garage") c().OnGarageClick();
    if (open == "Feedback") c().OnFeedbackClick();
    EXPECT_TRUE(shown(c().*row.panel)) << open;
    EXPECT_FALSE(shown(c().MainScreenPanel)) << open;
    c().BackFrom(row.back);
    EXPECT_FALSE(shown(c().*row.panel)) << open;
    EXPECT_TRUE(shown(c().MainScreenPanel)) << open;
  }
  c().OnSettingsClick();
  const int clicksBefore = clicks();
  c().BackFrom("settings");  // case matters
  EXPECT_EQ(clicks(), clicksBefore + 1);
  EXPECT_TRUE(shown(c().SettingsPanel));
}

TEST_F(HomeScreen, MailLinkCarriesTheExactSubjectAndPrivacyChoiceIsStored) {
  startApplication();
  c().OpenMail();
  auto* recording = os::service(h.engine()).recording();
  // The recording keeps what would have been handed to the system. It is a pointer that may be
  // null, so it is asserted before use.
  ASSERT_NE(recording, nullptr);
  ASSERT_FALSE(recording->opened.empty());
  EXPECT_EQ(recording->opened.back(), "mailto:support@example.org?subject=Player Feedback | Ostrevine&body=");
  c().Gdpr("ShowIrrelevant");
  EXPECT_EQ(prefs().getString("IsPrivacyPolicyAccepted"), "No");
  c().Gdpr("ShowRelevant");
  EXPECT_EQ(prefs().getString("IsPrivacyPolicyAccepted"), "Yes");
}

// The privacy section marks the stored choice, and after each click the one
// just chosen; the other reads as a plain button that takes clicks.
TEST_F(HomeScreen, ThePrivacySectionMarksTheStoredChoice) {
  startToMainScreen();
  c().OnSettingsClick();
  c().OpenSettingSec("Privacy");
  h.frames(2);
  ASSERT_TRUE(c().PrivacySec->activeInHierarchy());
  // The first look depends on nothing being stored, so this is made certain before the buttons are
  // read.
  ASSERT_FALSE(prefs().hasKey("IsPrivacyPolicyAccepted"));  // no ads service in this scene
  auto button = [&](const char* name) { return c().PrivacySec->findChild(name)->get<Button>(); };
  auto look = [&](const char* name) { return button(name)->get<content::ui::ButtonLook>()->state(); };
  using State = content::ui::ButtonLook::State;
  EXPECT_EQ(look("RelevantBtn"), State::Normal);  // nothing stored yet: nothing reads as chosen
  EXPECT_EQ(look("IrrelevantBtn"), State::Normal);
  // The second pass clicks the button that the first left unmarked, so the mark has to move from
  // one to the other and not merely appear.
  for (auto [click, other, stored] : {std::tuple{"IrrelevantBtn", "RelevantBtn", "No"},
                                      std::tuple{"RelevantBtn", "IrrelevantBtn", "Yes"}}) {
    SCOPED_TRACE(click);
    EXPECT_TRUE(button(click)->click());
    // The looks are read after a frame, which gives them time to follow the new choice.
    h.frames(1);
    EXPECT_EQ(prefs().getString("IsPrivacyPolicyAccepted"), stored);
    EXPECT_EQ(look(click), State::Chosen);
    EXPECT_EQ(look(other), State::Normal);
  }
}

// Each control scheme's preview draws its own steering (arrow keys, a wheel,
// a phone tipped both ways) opposite the pedals, on both sides.
TEST_F(HomeScreen, EachControlSchemePreviewShowsItsOwnSteering) {
  startToMainScreen();
  struct Case {
    Ref<SceneObject> GamePlayUIController::*holder;
    std::vector<std::string> icons;
  };
  // Arrows and tilt list the same icons, so the icons cannot tell these two apart; the check for
  // the phone after the loop does.
  const Case cases[] = {{&GamePlayUIController::ArrowsSidesHolder, {"ArrowLeft", "ArrowRight"}},
                        {&GamePlayUIController::SteeringSidesHolder, {"SteeringWheel"}},
                        {&GamePlayUIController::TiltSidesHolder, {"ArrowLeft", "ArrowRight"}}};
  for (const Case& k : cases) {
    for (const char* side : {"Left", "Right"}) {
      SCOPED_TRACE(k.icons.front() + std::string(" ") + side);
      SceneObject* pic = (c().*k.holder)->findChild(side);
      ASSERT_NE(pic, nullptr);
      std::vector<std::string> icons;
      // Images without an icon name, such as plain backgrounds, are left out, so the list holds
      // just the drawn symbols in order.
      for (Image* i : pic->findChild("Steer")->getAllInChildren<Image>(true))
        if (!i->iconName.empty()) icons.push_back(i->iconName);
      EXPECT_EQ(icons, k.icons);
      const float pedals = pic->findChild("Pedals")->get<RectTransform>()->anchoredPosition.x;
      const float steer = pic->findChild("Steer")->get<RectTransform>()->anchoredPosition.x;
      // The side's name is that of the pedals: under Left they have the smaller x, under Right the
      // steering has.
      EXPECT_EQ(pedals < steer, std::string(side) == "Left");
    }
  }
  // Only the tilt preview shows the phone that is tipped.
  EXPECT_NE(c().TiltSidesHolder->findChild("Left/Steer/Phone"), nullptr);
  EXPECT_EQ(c().ArrowsSidesHolder->findChild("Left/Steer/Phone"), nullptr);
}

// The feedback panel's links through the home controller: each clicks once
// and hands the manager's address, as it stands, to the system.
TEST_F(HomeScreen, FeedbackMoreGamesPrivacyAndShareLeaveThroughTheManager) {
  startToMainScreen();
  // The addresses are set by the test, so the expectations do not depend on the values the manager
  // starts with.
  auto& links = FeedbackMoreGamesGenericShareManager::Instance();
  links.FeedbackAndroidPackageName = "org.example.ostrevine";
  links.DeveloperPageLinkAndroid = "https://store.example/store/apps/dev?id=77";
  links.PrivacyPolicyWebLink = "https://example.org/privacy";
  links.GameMessageToShareAndroid = "Haul with me";
  auto* recording = os::service(h.engine()).recording();
  ASSERT_NE(recording, nullptr);
  struct Case {
    void (GamePlayUIController::*operation)();
    std::string opened;  // empty: a share
  };
  // FeedbackLink is read when the table is built, so the package name has to be set before this
  // point.
  const Case cases[] = {{&GamePlayUIController::GiveFeedback, links.FeedbackLink()},
                        {&GamePlayUIController::OnMoreGamesClick, "https://store.example/store/apps/dev?id=77"},
                        {&GamePlayUIController::OpenPrivacy, "https://example.org/privacy"},
                        {&GamePlayUIController::OpenGenericShare, ""}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.opened);
    // Cleared for each case, so that what is found afterwards comes from this operation alone.
    recording->opened.clear();
    recording->started.clear();
    const int before = clicks();
    (c().*k.operation)();
    EXPECT_EQ(clicks(), before + 1);
    if (k.opened.empty()) {
      // A share opens no address but starts a request, and the message travels as the last of its
      // extras.
      ASSERT_EQ(recording->started.size(), 1u);
      EXPECT_TRUE(recording->opened.empty());
      EXPECT_EQ(recording->started[0].extras.back().second, "Haul with me");
    } else {
      EXPECT_EQ(recording->opened, std::vector<std::string>{k.opened});
      EXPECT_TRUE(recording->started.empty());
    }
  }
}

// "Back to main" loads the home scene "GamePlay" again: a fresh controller,
// no intro, straight to the main screen.
TEST_F(HomeScreen, BackToMainLoadsTheHomeSceneAgain) {
  // BackToMain loads the home scene by this name and not by the fixture's "Home", so the same
  // builder is registered under it as well.
  h.engine().registerScene("GamePlay", [this](Engine& en) { buildHome(en); });
  startToMainScreen();
  // Kept to show that the old controller is destroyed: a reference to a destroyed object reads as
  // false.
  Ref<GamePlayUIController> before = ui;
  c().OnSettingsClick();
  const int clicksBefore = clicks();
  c().BackToMain();
  EXPECT_EQ(clicks(), clicksBefore + 1);
  // The load takes place with the next frame and not within BackToMain, so one frame must run
  // before the new scene is checked.
  h.frames(1);
  EXPECT_EQ(h.engine().activeScene(), "GamePlay");
  EXPECT_FALSE(before) << "the old controller is gone";
  ASSERT_TRUE(ui);
  // The intro has already played in this start, so the text is the one for a return even though
  // IsFromPlay was not set.
  EXPECT_EQ(c().LoadingPanelText->text, "LOADING GAME ASSETS");
  finishLoading();
  EXPECT_TRUE(shown(c().MainScreenPanel));
  EXPECT_FALSE(shown(c().SettingsPanel));
  EXPECT_FALSE(shown(c().TimeLineObj));
}

}  // namespace
}  // namespace ov
