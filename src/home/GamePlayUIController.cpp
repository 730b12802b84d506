// The home screen: creation, the loading sequence, the intro and its skip,
// navigation and the guide dots, music, gold, the free-gold video, the horn,
// the hidden gold control and the links.
#include "home/GamePlayUIController.h"

#include "boot/SceneNames.h"
#include "platform/engine.h"
#include "presentation/AudioController.h"
#include "services/AdsManager.h"
#include "services/FeedbackMoreGamesGenericShareManager.h"
#include "state/GameController.h"
#include "state/Gold.h"
#include "state/PrefKeys.h"

namespace ov {

namespace {

// The reward panel's text spells this amount out as "25 GOLD BRICKS", so change both together.
constexpr int32_t kFreeGold = 25;
constexpr int32_t kHiddenGold = 150000;
constexpr double kSkipButtonDelay = 7;  // seconds of real time after the intro starts

}  // namespace

std::string truckNumberLabel(int truckIndex) { return "QUAD BIKE # " + std::to_string(truckIndex + 1); }

void setShown(const Ref<SceneObject>& object, bool shown) { object->setActive(shown); }

void GamePlayUIController::click() { playSfx("BtnClick"); }
void GamePlayUIController::playSfx(const char* name) { AudioController::Instance().PlaySFX(name); }
std::string GamePlayUIController::truckLabel() const { return truckNumberLabel(TruckShowing); }
// Acts on whichever truck TruckShowing names at that moment. To switch trucks, hide first, then
// change the index, then show; otherwise the old model stays visible. An index outside Trucks
// throws.
void GamePlayUIController::showTruck(bool shown) { setShown(Trucks.at(static_cast<size_t>(TruckShowing)), shown); }

void GamePlayUIController::onCreate() {
  defineOperation("TimeLineOnFrontCanvas", [this] { TimeLineOnFrontCanvas(); });
  PrefStore& prefs = engine().prefs();
  GameController& game = GameController::Instance();

  engine().setTimeScale(1);
  startSequence("LoadGameAssets", LoadGameAssets());
  // The truck data is filled in before the current truck is read from it just below.
  game.PopulateTrucksData(static_cast<int32_t>(Trucks.size()), TrucksUnlockedOrNot);

  TruckShowing = game.GetTruckData(kTruckDataCurrentTruck);
  CurrentTruckNmbrText->text = truckLabel();
  // The truck shown at start is the current one, so the buttons go straight to the "selected"
  // state without any check of ownership.
  setShown(SelectTruckObj, false);
  setShown(SelectedTruckObj, true);
  setShown(BuyWithCashObj, false);
  TruckProperties();

  GameController::ThisTruckTotalFuel = TruckFuelCapacity.at(static_cast<size_t>(TruckShowing));
  // A tank level the driving scene saved is kept; only trucks never driven
  // start full.
  for (size_t i = 0; i < TruckFuelCapacity.size(); ++i) {
    const std::string key = pref::fuelKey(static_cast<int>(i));
    if (!prefs.hasKey(key)) prefs.setFloat(key, TruckFuelCapacity[i]);
  }
  UpdateCash();

  setShown(VehiclesHolder, true);
  setShown(TrailersHolder, false);
  setShown(Trailers.at(0), true);
  OpenSettingSec("Display");

  // The two tracks alternate from one home load to the next.
  if (prefs.getInt(pref::kBgMusicNumber) == 1) {
    BgMusic->clip = MedievelBg;
    prefs.setInt(pref::kBgMusicNumber, 2);
  } else {
    BgMusic->clip = SoftBg;
    prefs.setInt(pref::kBgMusicNumber, 1);
  }
  BgMusic->play();

  if (GameController::IsFromPlay) {
    // Cleared at once so that a later load not coming from the driving scene does not take this
    // path.
    GameController::IsFromPlay = false;
    SetSettings();  // settings changed in the driving scene show here
  }
}

// Shows a loading bar that follows a fixed timetable, 0.1 + 3 * 0.1 + 0.5 = 0.9 seconds, rather
// than measured progress. It then takes one of three ways: straight to the main screen when the
// intro has already run in this session, the very first intro ever, or a later intro that can be
// skipped. The waits count real time, so the time scale does not stretch them.
Sequence GamePlayUIController::LoadGameAssets() {
  PrefStore& prefs = engine().prefs();
  setShown(LoadingPanel, true);
  LoadingPanelText->text = GameController::IsFirstTime ? "LOADING HOME" : "LOADING GAME ASSETS";
  LoadingSlider->setValue(20);
  co_await waitRealSeconds(0.1);
  static constexpr float kSteps[] = {40, 60, 80};
  for (float value : kSteps) {
    LoadingSlider->setValue(value);
    co_await waitRealSeconds(0.1);
  }
  LoadingSlider->setValue(100);
  co_await waitRealSeconds(0.5);
  setShown(LoadingPanel, false);
  LoadingSlider->setValue(0);
  SetGraphicsProfile();

  // The flag is static and outlives this component, so only the first load of a session reaches
  // the intro below.
  if (!GameController::IsFirstTime) {
    setShown(TimeLineObj, false);
    setShown(MainScreenPanel, true);
    setShown(FadeCanvas, false);
    setShown(FreeLookCameraObj, true);
    showTruck(true);
    setShown(SkipIntroBtn, false);
    co_return;
  }

  const bool veryFirstIntro = prefs.getString(pref::kIsOneTime) == pref::kYes;
  if (veryFirstIntro) {
    QualitySettings& quality = engine().app().quality;
    // The very first intro runs with the best shadows whatever the profile says.
    // TimeLineOnFrontCanvas applies the profile and settings again when it ends.
    quality.shadows = ShadowMode::All;
    quality.shadowResolution = ShadowResolution::High;
    setShown(FadeCanvas, true);
    setShown(IntroTruck, true);
  } else {
    showTruck(true);
    // The player's settings go in before this intro starts, which is why SkipIntro can leave them
    // alone.
    SetGraphicsProfile();
    ChangeShadows(0);
    ChangeAntiAliasing(0);
    ChangeCameraFar(0);
    SetSettings();
  }
  GameController::IsFirstTime = false;
  setShown(TimeLineObj, true);
  if (veryFirstIntro) {
    prefs.setString(pref::kIsOneTime, pref::kNo);  // the very first intro has no skip button
    co_return;
  }
  // Not cancelled by a skip or by the intro's end: the button may come up
  // after the main screen already shows.
  co_await waitRealSeconds(kSkipButtonDelay);
  setShown(SkipIntroBtn, true);
}

// The regular end of the intro, reachable by name through the operation defined in onCreate.
// Besides swapping intro objects for the main screen, it applies the graphics profile and
// settings, undoing the shadow override of the very first intro.
void GamePlayUIController::TimeLineOnFrontCanvas() {
  setShown(MainScreenPanel, true);
  setShown(FadeCanvas, false);
  setShown(TimeLineObj, false);
  setShown(IntroTruck, false);
  showTruck(true);
  setShown(SkipIntroBtn, false);
  SetGraphicsProfile();
  SetSettings();
}

// Cuts the intro short. The timeline no longer gets to finish its camera work, so the two intro
// cameras are switched off and the rotating one on by hand.
void GamePlayUIController::SkipIntro() {
  setShown(MainScreenPanel, true);
  setShown(FadeCanvas, false);
  setShown(TimeLineObj, false);
  setShown(Camera1, false);
  setShown(Camera2, false);
  setShown(RotateCamera, true);
  setShown(IntroTruck, false);
  showTruck(true);
  setShown(SkipIntroBtn, false);
}

// --- Navigation and the guide dots ----------------------------------------------

void GamePlayUIController::setGuideStep(const char* done, const char* doneFlag, const char* next,
                                        Ref<SceneObject>& dot) {
  PrefStore& prefs = engine().prefs();
  // The guide moves only when the panel opened is the one it is pointing at: TruckUpgrade, then
  // Settings, then Feedback, then Done. Opening the settings while it still says "TruckUpgrade"
  // changes neither the saved step nor the dot.
  if (prefs.getString(pref::kCurrentNoti) != done) return;
  prefs.setString(doneFlag, pref::kYes);
  prefs.setString(pref::kCurrentNoti, next);
  setShown(dot, false);  // the next dot shows at the next home load
}

void GamePlayUIController::OnSettingsClick() {
  click();
  setShown(SettingsPanel, true);
  setShown(MainScreenPanel, false);
  setGuideStep("Settings", pref::kIsSettingDone, "Feedback", SettingNoti);
}

void GamePlayUIController::OnGarageClick() {
  click();
  setShown(TruckUpgradePanel, true);
  setShown(MainScreenPanel, false);
  setGuideStep("TruckUpgrade", pref::kIsTruckUpgradeDone, "Settings", VehicleNoti);
}

void GamePlayUIController::OnFeedbackClick() {
  click();
  setShown(FeedbackPanel, true);
  setShown(MainScreenPanel, false);
  setGuideStep("Feedback", pref::kIsFeedbackDone, "Done", FeedbackNoti);
}

// The name picks which panel to leave, and a name not listed here only plays the click. The job
// panels go back one step at a time: Destination to Location, Location to Trailers, Trailers to
// the main screen.
void GamePlayUIController::BackFrom(std::string name) {
  click();
  if (name == "Settings") {
    setShown(SettingsPanel, false);
    setShown(MainScreenPanel, true);
  } else if (name == "Garage") {
    setShown(TruckUpgradePanel, false);  // the truck on display stays as browsed
    setShown(MainScreenPanel, true);
  } else if (name == "Feedback") {
    setShown(FeedbackPanel, false);
    setShown(MainScreenPanel, true);
  } else if (name == "Truck") {
    // Back has two levels in the garage. From the first footer it leaves for the main screen; from
    // the browsing footer it only drops the browsed truck and returns to the current one.
    if (FooterChangeAndUpgradeTruck->activeInHierarchy()) {
      setShown(TruckUpgradePanel, false);
      setShown(MainScreenPanel, true);
    } else if (FooterChangeTruck->activeInHierarchy()) {
      // Hides the browsed truck while TruckShowing still points at it; the next line overwrites
      // the index.
      showTruck(false);
      TruckShowing = GameController::Instance().GetTruckData(kTruckDataCurrentTruck);
      CurrentTruckNmbrText->text = truckLabel();
      setShown(SelectTruckObj, false);
      setShown(SelectedTruckObj, true);
      setShown(BuyWithCashObj, false);
      showTruck(true);
      TruckProperties();
      setShown(FooterChangeTruck, false);
      setShown(FooterChangeAndUpgradeTruck, true);
    }
  } else if (name == "NotEnoughCurrency") {
    setShown(NotEnoughCurrenyObj, false);
  } else if (name == "Location") {
    setShown(LocationPanel, false);
    setShown(TrailerSlectionPanel, true);
  } else if (name == "Destination") {
    setShown(DestinationPanel, false);
    setShown(LocationPanel, true);
  } else if (name == "Trailers") {
    setShown(VehiclesHolder, true);
    setShown(TrailersHolder, false);
    setShown(MainScreenPanel, true);
    setShown(TrailerSlectionPanel, false);
  }
}

void GamePlayUIController::BackToMain() {
  click();
  engine().loadScene(scenes::kGamePlay);
}

void GamePlayUIController::QuitGame() {
  click();
  engine().quit();
}

// --- Gold --------------------------------------------------------------------------

void GamePlayUIController::UpdateCash() {
  for (auto& text : TotalCashText) text->text = std::to_string(GameController::Instance().GetTotalCash());
}

void GamePlayUIController::FreeCash() {
  click();
  AdsManager& ads = AdsManager::Instance();
  // The tag says what the video is for and is set before the video is requested;
  // FreeGoldRewardedOrNot clears it once the result is in.
  ads.RewardedAdFor = "MainFreeCash";
  ads.ShowRewardedVideoAd();
}

// The gold is added and the tag cleared before the first wait, so the payment does not depend on
// the panel's two seconds running to the end.
Sequence GamePlayUIController::FreeGoldRewardedOrNot(bool isrewarded) {
  if (isrewarded) {
    playSfx("Achievement");
    GameController& game = GameController::Instance();
    game.SetTotalCash(gold::add(game.GetTotalCash(), kFreeGold));
    UpdateCash();
    RewardedOrNotPanelTitleText->text = "CONGRATULATIONS";
    RewardedOrNotPanelDesText->text = "25 GOLD BRICKS REWARDED";
  } else {
    playSfx("Error");
    RewardedOrNotPanelTitleText->text = "ERROR";
    RewardedOrNotPanelDesText->text = "- AD SKIPPED OR NOT AVAILABLE\n- CHECK INTERNET CONNECTION";
  }
  AdsManager::Instance().RewardedAdFor = "";  // a later result is not paid again
  setShown(RewardedOrNotPanel, true);
  co_await waitRealSeconds(2);
  setShown(RewardedOrNotPanel, false);
}

void GamePlayUIController::HiddenGold() {
  ++hiddentap;
  // The test is for equality and the counter is never reset here, so the gold comes once: with a
  // threshold of 5, the fifth tap pays and the sixth does not. The count is already 1 at the first
  // test, so 0 cannot match.
  if (hiddentap != HiddenGoldThreshold) return;
  GameController& game = GameController::Instance();
  game.SetTotalCash(gold::add(game.GetTotalCash(), kHiddenGold));
  UpdateCash();
}

void GamePlayUIController::PlayHorn() {
  // The index may rest one past the end after the last clip and is wrapped only at the next press:
  // three clips play as 0, 1, 2, 0. With no clips, at() throws.
  if (CurrentHorn == static_cast<int>(HornsClips.size())) CurrentHorn = 0;
  HornAudioSource->clip = HornsClips.at(static_cast<size_t>(CurrentHorn));
  HornAudioSource->play();
  ++CurrentHorn;
}

// --- Links -------------------------------------------------------------------------

void GamePlayUIController::GiveFeedback() {
  click();
  FeedbackMoreGamesGenericShareManager::Instance().OpenFeedback();
}

void GamePlayUIController::OnMoreGamesClick() {
  click();
  openLink(engine(), FeedbackMoreGamesGenericShareManager::Instance().DeveloperPageLinkAndroid);
}

void GamePlayUIController::OpenPrivacy() {
  click();
  openLink(engine(), FeedbackMoreGamesGenericShareManager::Instance().PrivacyPolicyWebLink);
}

void GamePlayUIController::OpenGenericShare() {
  click();
  FeedbackMoreGamesGenericShareManager::Instance().OpenShareIt();
}

void GamePlayUIController::OpenMail() {
  click();
  openLink(engine(), feedbackMailLink());
}

void GamePlayUIController::Gdpr(std::string RelevantOrIrrelevant) {
  click();
  // Only the exact text "ShowRelevant" is stored as a yes; every other value counts as a no.
  engine().prefs().setString(pref::kIsPrivacyPolicyAccepted, RelevantOrIrrelevant == "ShowRelevant" ? pref::kYes : pref::kNo);
}

}  // namespace ov
