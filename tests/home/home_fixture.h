/*
 * Lets a test start the home controller as the application would, without any real art. SetUp()
 * registers two scene builders; "Boot" creates the game and audio controllers, which live on, and
 * each load of "Home" builds a new interface controller and points ui at it. A test first adjusts
 * the gold, unlocked trucks or prices, then calls a start helper, then acts through c(). When it
 * ends, TearDown() turns logged errors into failures.
 */
#pragma once
// A small home scene for the controller's tests: bare objects for every
// reference (no look), three trucks, three trailers and three locations, a
// click counter on the audio controller, and the game state of a fresh
// install. Loading the scene "Home" again is a new home load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/audio_setup.h"
#include "content/sounds.h"
#include "home/GamePlayUIController.h"
#include "home/MainTutorialNotification.h"
#include "platform/audio.h"
#include "presentation/AudioController.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "support/harness.h"

namespace ov::testing {

inline constexpr const char* kHomeScene = "Home";
// The position in this list is the index of a location in all the lists buildHome() fills from it.
inline const std::vector<std::string> kFixtureLocations{"Harbour", "Quarry", "Farmland"};

class HomeFixture : public ::testing::Test {
 protected:
  Harness h;
  // Empty until Home is loaded, and replaced by each further load, so tests should go through c()
  // and not keep a reference across reloadHome().
  Ref<GamePlayUIController> ui;
  Ref<AudioSource> clickSource, sfxSource;
  // Read only when Boot is built; changing it after the start has no effect on the running game.
  int32_t firstGold = 500;
  // Goes by truck index together with prices. With the default 500 gold, truck 1 at 300 can be
  // bought and truck 2 at 1000 cannot.
  std::vector<bool> unlocked{true, false, false};
  std::vector<int32_t> prices{0, 300, 1000};

  // These fields are static and outlive the engine, so a value left by one test would reach the
  // next. A derived fixture that overrides SetUp() has to call this one, or no scene is
  // registered.
  void SetUp() override {
    GameController::IsFirstTime = true;
    GameController::IsFromPlay = false;
    GameController::StartingLocation.clear();
    GameController::DestinationLocation.clear();
    GameController::CurrentTrailer = 1;
    registerScenes();
  }
  // Errors inside callbacks are contained by the engine: a test that passes
  // over a failed step would prove nothing, so every one is reported here.
  void TearDown() override {
    for (const auto& entry : h.engine().log().entries())
      if (entry.level == LogLevel::Error) ADD_FAILURE() << "logged error: " << entry.text;
  }

  void registerScenes() {
    Engine& e = h.engine();
    // The builders keep this and run again at each load, which is how values changed by a test
    // reach the next scene. The fixture owns the harness, so it outlives the engine that calls
    // them.
    e.registerScene("Boot", [this](Engine& en) { buildPersistent(en); });
    e.registerScene(kHomeScene, [this](Engine& en) { buildHome(en); });
  }

  // A fresh start of the application: persistent singletons, then home.
  void startApplication() {
    // Boot has to come first: gold() and clicks() use the objects it creates.
    h.engine().loadSceneNow("Boot");
    h.engine().loadSceneNow(kHomeScene);
  }
  // Boot is not run again, so gold, purchases and the chosen truck carry over, while unlocked and
  // prices are read afresh.
  void reloadHome() { h.engine().loadSceneNow(kHomeScene); }
  // A start through the loading and the intro's end, on to the main screen.
  void startToMainScreen() {
    // The order matters: the loading waits must have run out before the intro's end is signalled.
    startApplication();
    finishLoading();
    c().TimeLineOnFrontCanvas();
  }

  GamePlayUIController& c() { return *ui; }
  PrefStore& prefs() { return h.engine().prefs(); }
  // Counts from the start of the application, so compare two readings instead of expecting a fixed
  // number.
  int clicks() const { return static_cast<int>(clickSource->playCount()); }
  int32_t gold() { return GameController::Instance().GetTotalCash(); }
  // Looks at the object's own switch only; an object under a hidden parent still counts as shown.
  // The reference must not be empty.
  bool shown(const Ref<SceneObject>& o) const { return o->activeSelf(); }
  QualitySettings& quality() { return h.engine().app().quality; }

  // The active flag is set before the caller adds components, so a component added to a hidden
  // object finds it inactive from the beginning.
  static SceneObject& obj(Engine& e, const std::string& name, SceneObject* parent = nullptr, bool active = true) {
    SceneObject& o = e.createObject(name, parent ? &parent->transform() : nullptr);
    o.setActive(active);
    return o;
  }
  static Ref<Text> text(Engine& e, const std::string& name, SceneObject* parent = nullptr) {
    return Ref<Text>(obj(e, name, parent).add<Text>());
  }
  static Ref<Slider> slider(Engine& e, const std::string& name, float min, float max) {
    return Ref<Slider>(obj(e, name).addWith<Slider>([&](Slider& s) {
      s.minValue = min;
      s.maxValue = max;
    }));
  }
  static Ref<Button> button(Engine& e, const std::string& name, SceneObject* parent = nullptr) {
    SceneObject& o = obj(e, name, parent);
    o.add<Image>();
    o.add<Shadow>();
    return Ref<Button>(o.add<Button>());
  }
  // The options are numbered from 1: three of them give "Option (1)" to "Option (3)", in that
  // order under the strip.
  static Ref<SceneObject> strip(Engine& e, const std::string& name, int options) {
    SceneObject& s = obj(e, name);
    for (int i = 1; i <= options; ++i) obj(e, "Option (" + std::to_string(i) + ")", &s).add<Image>();
    return Ref<SceneObject>(s);
  }
  // The two children can be told apart by name as well as by order, Left before Right.
  static Ref<SceneObject> sides(Engine& e, const std::string& name) {
    SceneObject& s = obj(e, name);
    obj(e, "Left", &s);
    obj(e, "Right", &s);
    return Ref<SceneObject>(s);
  }

  void buildPersistent(Engine& e) {
    const int32_t goldAtStart = firstGold;
    e.createObject("GameController").addWith<GameController>([goldAtStart](GameController& g) { g.TotalCash = goldAtStart; });
    const AudioController& audio = *content::addAudioController(e).get<AudioController>();
    // Both sources belong to the controller made in Boot, so they stay usable across reloads of
    // Home and the click count keeps growing.
    clickSource = audio.BtnClick_AudioSource;
    sfxSource = audio.SFX_AudioSource;
  }

  void buildHome(Engine& e) {
    AudioSystem& audio = AudioSystem::of(e);
    SceneObject& holder = obj(e, "GamePlayUIController");
    MainTutorialNotification* notes = nullptr;
    // Made first, because the tutorial notification and the interface controller must share the
    // same three objects; separate copies would let one show what the other cannot hide.
    Ref<SceneObject> vehicleNoti(obj(e, "VehicleNoti", nullptr, false)), settingNoti(obj(e, "SettingNoti", nullptr, false)),
        feedbackNoti(obj(e, "FeedbackNoti", nullptr, false));
    notes = &obj(e, "MainTutorialNotification").addWith<MainTutorialNotification>([&](MainTutorialNotification& n) {
      n.VehicleNoti = vehicleNoti;
      n.SettingNoti = settingNoti;
      n.FeedbackNoti = feedbackNoti;
    });
    (void)notes;
    // The starting state is part of the tests: a panel made hidden that later shows must have been
    // opened by the code under test.
    auto hidden = [&](const char* name) { return Ref<SceneObject>(obj(e, name, nullptr, false)); };
    auto shownObj = [&](const char* name) { return Ref<SceneObject>(obj(e, name)); };
    // ui is set only after addWith() has returned, so nothing that runs while the controller is
    // being added may use c().
    ui.reset(&holder.addWith<GamePlayUIController>([&](GamePlayUIController& u) {
      u.MedievelBg = sounds::clip("HomeMusic1");
      u.SoftBg = sounds::clip("HomeMusic2");
      u.BgMusic = &obj(e, "BgMusic").add<AudioSource>();
      u.LoadingPanel = hidden("LoadingPanel");
      u.MainScreenPanel = hidden("MainScreenPanel");
      u.SettingsPanel = hidden("SettingsPanel");
      u.FeedbackPanel = hidden("FeedbackPanel");
      u.LoadingPanelText = text(e, "LoadingPanelText");
      u.TotalCashText = {text(e, "Cash1"), text(e, "Cash2")};
      u.LoadingSlider = slider(e, "LoadingSlider", 0, 100);
      u.TimeLineObj = hidden("TimeLine");
      u.FreeLookCameraObj = hidden("FreeLookCamera");
      u.FadeCanvas = hidden("FadeCanvas");
      u.VehicleNoti = vehicleNoti;
      u.SettingNoti = settingNoti;
      u.FeedbackNoti = feedbackNoti;
      u.HornsClips = {sounds::clip("Horn1"), sounds::clip("Horn2"), sounds::clip("Horn3")};
      u.HornAudioSource = &obj(e, "Horn").add<AudioSource>();
      u.IntroTruck = hidden("IntroTruck");
      u.SkipIntroBtn = hidden("SkipIntroBtn");
      u.RotateCamera = hidden("RotateCamera");
      u.Camera1 = shownObj("Camera1");
      u.Camera2 = shownObj("Camera2");
      u.RewardedOrNotPanel = hidden("RewardedOrNotPanel");
      u.RewardedOrNotPanelTitleText = text(e, "RewardTitle");
      u.RewardedOrNotPanelDesText = text(e, "RewardDescription");
      u.HiddenGoldThreshold = 5;

      u.SearchingJobPanel = hidden("SearchingJobPanel");
      u.JobSearchObj = hidden("JobSearchObj");
      u.LocationPanel = hidden("LocationPanel");
      u.DestinationPanel = hidden("DestinationPanel");
      u.LocationSelectedBtn = hidden("LocationSelectedBtn");
      u.DestinationSelectedBtn = hidden("DestinationSelectedBtn");
      u.TrailerSlectionPanel = hidden("TrailerSlectionPanel");
      u.VehiclesHolder = shownObj("VehiclesHolder");
      u.TrailersHolder = shownObj("TrailersHolder");
      SceneObject& startMap = obj(e, "StartMap");
      SceneObject& finishMap = obj(e, "FinishMap");
      // Each name is used for a button and a hidden highlight under both maps, so a lookup by name
      // would be ambiguous and the lists must be used. "Quarry", for example, is index 1 in all
      // four.
      for (const auto& name : kFixtureLocations) {
        u.StartingLocationBtns.push_back(button(e, name, &startMap));
        u.DestinationLocationBtns.push_back(button(e, name, &finishMap));
        u.StartingLocationHighlighting.emplace_back(obj(e, name, &startMap, false));
        SceneObject& marker = obj(e, name, &finishMap, false);
        // Only the finish map's highlights carry this text child; those of the start map are bare
        // objects.
        text(e, "StartOrFinishText", &marker);
        u.DestinationLocationHighlighting.emplace_back(marker);
      }
      for (int i = 1; i <= 3; ++i) u.Trailers.emplace_back(obj(e, "Trailer" + std::to_string(i), nullptr, false));
      u.MainEnvirnment = shownObj("MainEnvirnment");

      u.NotEnoughCurrenyObj = hidden("NotEnoughCurrenyObj");
      u.NotEnoughCurrencyText = text(e, "NotEnoughCurrencyText");
      u.TruckUpgradePanel = hidden("TruckUpgradePanel");
      u.FooterChangeAndUpgradeTruck = shownObj("FooterChangeAndUpgradeTruck");
      u.FooterChangeTruck = hidden("FooterChangeTruck");
      // Truck1 lands at index 0. The lists below are read by the same index, so adding a truck
      // means adding an entry to each of them, and to unlocked and prices.
      for (int i = 1; i <= 3; ++i) u.Trucks.emplace_back(obj(e, "Truck" + std::to_string(i), nullptr, false));
      u.TrucksUnlockedOrNot = unlocked;
      u.TruckUnlockedCashPrice = prices;
      // Index 2 has a fraction here and in the speed list, so that the read-outs are tested with
      // decimals as well as with whole numbers.
      u.TruckWeight = {1500, 2400, 3100.5f};
      u.TruckSpeed = {90, 110, 12.5f};
      u.TruckTorque = {800, 1200, 1600};
      u.TruckRpm = {2600, 2800, 3000};
      u.TruckFuelCapacity = {60, 80, 120};
      // Each maximum lies above the largest figure in its list, for example 5000 against a weight
      // of 3100.5. Keep it so when changing the figures, so that no value falls outside its
      // slider.
      u.TruckWeightSlider = slider(e, "WeightSlider", 0, 5000);
      u.TruckSpeedSlider = slider(e, "SpeedSlider", 0, 200);
      u.TruckTorqueSlider = slider(e, "TorqueSlider", 0, 3000);
      u.TruckRpmSlider = slider(e, "RpmSlider", 0, 5000);
      u.TruckFuelCapacitySlider = slider(e, "FuelSlider", 0, 200);
      // The opposite of what the garage must show for the current truck, so the controller has to
      // switch both objects for the tests to pass.
      u.SelectTruckObj = shownObj("SelectTruckObj");
      u.SelectedTruckObj = hidden("SelectedTruckObj");
      SceneObject& buy = obj(e, "BuyWithCashObj");
      // The garage test reads the price from the first text found below this object, so it should
      // stay the only one.
      text(e, "Price", &buy);
      u.BuyWithCashObj = buy;
      u.TruckSpeedText = text(e, "SpeedText");
      u.TruckTorqueText = text(e, "TorqueText");
      u.TruckRpmText = text(e, "RpmText");
      u.TruckFuelCapacityText = text(e, "FuelText");
      u.TruckWeightText = text(e, "WeightText");
      u.CurrentTruckNmbrText = text(e, "CurrentTruckNmbrText");

      // All six sections start shown, so one that a test finds hidden was hidden by the
      // controller.
      u.DisplaySec = shownObj("DisplaySec");
      u.ControlSec = shownObj("ControlSec");
      u.SoundSec = shownObj("SoundSec");
      u.PrivacySec = shownObj("PrivacySec");
      u.AboutUsSec = shownObj("AboutUsSec");
      u.ResetSec = shownObj("ResetSec");
      u.DisplaySecBtn = button(e, "DisplaySecBtn");
      u.ControlSecBtn = button(e, "ControlSecBtn");
      u.SoundSecBtn = button(e, "SoundSecBtn");
      u.PrivacySecBtn = button(e, "PrivacySecBtn");
      u.AboutUsSecBtn = button(e, "AboutUsSecBtn");
      u.ResetSecBtn = button(e, "ResetSecBtn");
      u.GraphicsStateText = text(e, "GraphicsStateText");
      u.GraphicsBg = strip(e, "GraphicsBg", 5);
      u.ShadowsStateText = text(e, "ShadowsStateText");
      u.ShadowsBg = strip(e, "ShadowsBg", 4);
      u.AntiAliasingStateText = text(e, "AntiAliasingStateText");
      u.AntiAliasingBg = strip(e, "AntiAliasingBg", 4);
      u.CameraFarText = text(e, "CameraFarText");
      u.CameraFarBg = strip(e, "CameraFarBg", 3);
      u.EffectsText = text(e, "EffectsText");
      u.EffectsBg = strip(e, "EffectsBg", 2);
      u.ControlSideText = text(e, "ControlSideText");
      u.ControlSideBg = strip(e, "ControlSideBg", 2);
      u.ArrowsBtn = button(e, "ArrowsBtn");
      u.SteeringBtn = button(e, "SteeringBtn");
      u.TiltBtn = button(e, "TiltBtn");
      u.ArrowsSidesHolder = sides(e, "ArrowsSidesHolder");
      u.SteeringSidesHolder = sides(e, "SteeringSidesHolder");
      u.TiltSidesHolder = sides(e, "TiltSidesHolder");
      u.MasterAMG = &audio.masterGroup();
      u.MusicAMG = &audio.musicGroup();
      u.SfxAMG = &audio.sfxGroup();
      u.MasterVolumeSlider = slider(e, "MasterVolumeSlider", -80, 0);
      u.MusicVolumeSlider = slider(e, "MusicVolumeSlider", -80, 0);
      u.SfxVolumeSlider = slider(e, "SfxVolumeSlider", -80, 0);
      // By position: entry 0 turns shadows off, 1 and 2 allow hard ones only, and 3 to 5 allow
      // all.
      u.PresetShadowModes = {ShadowMode::Disable, ShadowMode::HardOnly, ShadowMode::HardOnly,
                             ShadowMode::All,     ShadowMode::All,      ShadowMode::All};
    }));
  }

  // The loading sequence's waits: 0.1 s x 4 + 0.5 s of real time.
  void finishLoading() { h.seconds(1.0); }
};

}  // namespace ov::testing
