// The settings panel: profile and stepper wrap-around, "CUSTOM", the engine's
// quality values, control side and type, volumes, sections and the reset.
#include "home_fixture.h"
#include "platform/vehicle.h"

namespace ov {
namespace {

using testing::HomeFixture;

// Every test starts with the home scene on its main screen and the settings panel open, the state
// SetUp leaves behind. The tests then call the controller's handlers directly and compare the
// places one choice must reach: the text and index shown, the stored preference, and the engine's
// quality values or the mixer. A fresh profile stands at Low with shadows, anti-aliasing and
// effects off, so step counts are relative to index 1.
class Settings : public HomeFixture {
 protected:
  void SetUp() override {
    HomeFixture::SetUp();
    startToMainScreen();
    c().OnSettingsClick();
  }
  std::string stored(const char* key) { return prefs().getString(key); }
  // n counts from 1 like the Current... indexes, so option 3 of the graphics strip is High.
  Color option(const Ref<SceneObject>& strip, int n) {
    return strip->findChild("Option (" + std::to_string(n) + ")")->get<Image>()->color;
  }
};

// Profiles are numbered Low 1, Medium 2, High 3, Special 4, Custom 5. The steps here go 1, 2, 1,
// 5, 1, crossing the end of the list in both directions.
TEST_F(Settings, TheProfileWrapsBothWaysAndCustomKeepsThePreviousValues) {
  EXPECT_EQ(c().GraphicsStateText->text, "LOW");
  c().ChangeGraphics(+1);  // Medium
  c().ChangeGraphics(-1);  // Low
  c().ChangeGraphics(-1);  // wraps to Custom
  EXPECT_EQ(c().CurrentGraphics, 5);
  EXPECT_EQ(stored("Graphics"), "Custom");
  EXPECT_EQ(c().GraphicsStateText->text, "CUSTOM");
  EXPECT_EQ(stored("Shadows"), "Off") << "Custom keeps the values of Low";
  EXPECT_EQ(c().ShadowsStateText->text, "OFF");
  c().ChangeGraphics(+1);  // wraps to Low
  EXPECT_EQ(c().CurrentGraphics, 1);
  EXPECT_EQ(stored("Graphics"), "Low");
  EXPECT_EQ(stored("TextureQuality"), "Half");
  EXPECT_EQ(quality().presetIndex, 0);
}

// The rows depend on their order: each one steps on from the profile the row before it left. Low
// comes last with two steps, since the way from Special (4) to Low (1) passes through Custom (5).
TEST_F(Settings, EachPresetStoresItsValuesAndSetsTheEngine) {
  struct Row {
    int steps;
    const char *name, *text, *shadows, *aa, *far, *effects, *texture;
    // The engine's preset index is not the profile number less one: profiles 1 to 4 map to presets
    // 0, 2, 3 and 5.
    int preset, samples;
    ShadowMode mode;
    ShadowResolution resolution;
  };
  const Row rows[] = {
      {1, "Medium", "MEDIUM", "Low", "2X", "400m", "Off", "Full", 2, 2, ShadowMode::All, ShadowResolution::Low},
      {1, "High", "HIGH", "Medium", "4X", "600m", "Off", "Full", 3, 4, ShadowMode::All, ShadowResolution::Medium},
      {1, "Special", "SPECIAL", "High", "8X", "800m", "On", "Full", 5, 8, ShadowMode::All, ShadowResolution::High},
      {2, "Low", "LOW", "Off", "Off", "400m", "Off", "Half", 0, 0, ShadowMode::Disable, ShadowResolution::High},
  };
  for (const Row& r : rows) {
    for (int i = 0; i < r.steps; ++i) c().ChangeGraphics(+1);
    SCOPED_TRACE(r.name);
    EXPECT_EQ(stored("Graphics"), r.name);
    EXPECT_EQ(c().GraphicsStateText->text, r.text);
    EXPECT_EQ(stored("Shadows"), r.shadows);
    EXPECT_EQ(stored("AntiAliasing"), r.aa);
    EXPECT_EQ(stored("CameraFar"), r.far);
    EXPECT_EQ(stored("Effects"), r.effects);
    EXPECT_EQ(stored("TextureQuality"), r.texture);
    EXPECT_EQ(quality().presetIndex, r.preset);
    EXPECT_EQ(quality().antiAliasing, r.samples);
    EXPECT_EQ(quality().shadows, r.mode);
    EXPECT_EQ(quality().shadowResolution, r.resolution);
  }
}

TEST_F(Settings, HighLeavesTheShadowModeOfItsPreset) {
  // A project whose preset 3 brings hard shadows only: "Medium" changes the
  // resolution and keeps that mode.
  c().PresetShadowModes = {ShadowMode::Disable, ShadowMode::Disable, ShadowMode::Disable, ShadowMode::HardOnly};
  // Two steps from Low reach High, whose preset 3 is the last entry of the list above. "Medium"
  // there is the shadow word High stores, not the profile of that name.
  c().ChangeGraphics(+1);
  c().ChangeGraphics(+1);
  EXPECT_EQ(quality().shadows, ShadowMode::HardOnly);
  EXPECT_EQ(quality().shadowResolution, ShadowResolution::Medium);
  EXPECT_EQ(stored("CameraFar"), "600m");
}

// Clicks are compared as differences, so those counted before a step do not matter.
TEST_F(Settings, SteppingOntoAPresetClicksFourTimesAndOntoCustomOnce) {
  int before = clicks();
  c().ChangeGraphics(+1);
  EXPECT_EQ(clicks() - before, 4);
  c().ChangeGraphics(+1);
  c().ChangeGraphics(+1);
  // Read again here because the steps onto High and Special have added clicks of their own.
  before = clicks();
  c().ChangeGraphics(+1);  // Special -> Custom
  EXPECT_EQ(clicks() - before, 1);
}

// Pointers to members let one loop drive three steppers that differ only in handler, key, index
// and text field.
TEST_F(Settings, SingleStepsWrapAndTurnTheProfileCustomButEffectsDoNot) {
  struct Row {
    void (GamePlayUIController::*step)(int);
    const char* key;
    int GamePlayUIController::*index;
    // The list starts at the second option and ends with the first, so its size is the number of
    // options and its last but one entry is the last option.
    std::vector<const char*> rightFromFirst;  // stored words after +1 from index 1, wrapping back
    Ref<Text> GamePlayUIController::*text;
    const char* lastText;  // shown after the left wrap
  };
  const Row rows[] = {
      {&GamePlayUIController::ChangeShadows, "Shadows", &GamePlayUIController::CurrentShadows,
       {"Low", "Medium", "High", "Off"}, &GamePlayUIController::ShadowsStateText, "HIGH"},
      {&GamePlayUIController::ChangeAntiAliasing, "AntiAliasing", &GamePlayUIController::CurrentAntiAliasing,
       {"2X", "4X", "8X", "Off"}, &GamePlayUIController::AntiAliasingStateText, "8X"},
      {&GamePlayUIController::ChangeCameraFar, "CameraFar", &GamePlayUIController::CurrentCameraFar,
       {"600m", "800m", "400m"}, &GamePlayUIController::CameraFarText, "800m"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    // Going back to Low puts the index at 1 and takes the profile off Custom. Without it, the
    // later rows would find "CUSTOM" already shown and prove nothing about their own steps.
    prefs().setString("Graphics", "Low");
    c().SetGraphicsProfile();
    ASSERT_EQ(c().*r.index, 1);
    for (const char* word : r.rightFromFirst) {
      (c().*r.step)(+1);
      EXPECT_EQ(stored(r.key), word);
      EXPECT_EQ(c().GraphicsStateText->text, "CUSTOM");
    }
    EXPECT_EQ(c().*r.index, 1);
    (c().*r.step)(-1);  // wraps to the last
    // For shadows the list has 4 words, so the left wrap from 1 gives index 4 and entry 4 - 2 = 2,
    // "High". For the camera distance it gives index 3 and entry 1, "800m".
    EXPECT_EQ(c().*r.index, static_cast<int>(r.rightFromFirst.size()));
    EXPECT_EQ(stored(r.key), r.rightFromFirst[r.rightFromFirst.size() - 2]);
    EXPECT_EQ((c().*r.text)->text, r.lastText);
  }

  prefs().setString("Graphics", "High");
  c().SetGraphicsProfile();
  // High stores effects as Off, index 1. With two options the steps go 1, 2, 1, and then -1 wraps
  // to 2, On again.
  c().ChangeEffects(+1);
  EXPECT_EQ(stored("Effects"), "On");
  EXPECT_EQ(c().EffectsText->text, "ON");
  EXPECT_EQ(c().GraphicsStateText->text, "HIGH") << "effects are not a profile value";
  EXPECT_EQ(stored("Graphics"), "High");
  c().ChangeEffects(+1);
  EXPECT_EQ(c().CurrentEffects, 1);
  c().ChangeEffects(-1);
  EXPECT_EQ(c().CurrentEffects, 2);
  EXPECT_EQ(stored("Effects"), "On");
}

TEST_F(Settings, ShadowAndSampleStepsReachTheEngineAtOnce) {
  c().ChangeShadows(+1);
  EXPECT_EQ(quality().shadows, ShadowMode::All);
  EXPECT_EQ(quality().shadowResolution, ShadowResolution::Low);
  c().ChangeShadows(-1);
  EXPECT_EQ(quality().shadows, ShadowMode::Disable);
  // Wraps from Off (1) to High (4). The mode was just set to Disable, so this step has to switch
  // shadows on again as well as set the resolution.
  c().ChangeShadows(-1);
  EXPECT_EQ(quality().shadowResolution, ShadowResolution::High);
  EXPECT_EQ(quality().shadows, ShadowMode::All);
  // Off is the first option and 8X the last, so one step left gives 8 samples and one step right
  // returns to 0.
  c().ChangeAntiAliasing(-1);
  EXPECT_EQ(quality().antiAliasing, 8);
  c().ChangeAntiAliasing(+1);
  EXPECT_EQ(quality().antiAliasing, 0);
}

TEST_F(Settings, StripsTintTheChosenOptionAndTheControlSideInRed) {
  c().ChangeGraphics(+1);
  c().ChangeGraphics(+1);  // High
  EXPECT_EQ(option(c().GraphicsBg, 3), (Color{0, 1, 0, 1}));
  EXPECT_EQ(option(c().GraphicsBg, 1), Color::white());
  // High stores 600m, the second of the three distances, so a profile step moves the tint on this
  // strip too.
  EXPECT_EQ(option(c().CameraFarBg, 2), (Color{0, 1, 0, 1}));
  c().ChangeControlSide(-1);  // wraps to Right
  EXPECT_EQ(c().CurrentControlSide, 2);
  EXPECT_EQ(c().ControlSideText->text, "RIGHT");
  EXPECT_EQ(option(c().ControlSideBg, 2), Color::red());
  EXPECT_EQ(option(c().ControlSideBg, 1), Color::white());
  // The side is switched in the holders of all three control types, not just in that of the type
  // in use.
  for (auto* holder : {&c().ArrowsSidesHolder, &c().SteeringSidesHolder, &c().TiltSidesHolder}) {
    EXPECT_TRUE((*holder)->findChild("Right")->activeSelf());
    EXPECT_FALSE((*holder)->findChild("Left")->activeSelf());
  }
  c().ChangeControlSide(+1);  // wraps to Left
  EXPECT_EQ(stored("ControlSide"), "Left");
  EXPECT_TRUE(c().TiltSidesHolder->findChild("Left")->activeSelf());
}

TEST_F(Settings, AStoredWordOutsideTheVocabularyKeepsTheDisplay) {
  // Written straight to the preferences, since the steppers only store words from their own list.
  // SetSettings finds no match and leaves the text and index that Low had set.
  prefs().setString("Shadows", "Ultra");
  c().SetSettings();
  EXPECT_EQ(c().ShadowsStateText->text, "OFF");
  EXPECT_EQ(c().CurrentShadows, 1);
}

TEST_F(Settings, ControlTypeMarksItsButtonAndSetsTheMobileInput) {
  c().SetVehicleControl("Tilt");
  EXPECT_EQ(stored("SteeringControl"), "Tilt");
  EXPECT_EQ(VehicleSystem::of(h.engine()).mobileController, MobileController::Gyro);
  // The chosen type is the button that cannot be pressed and has its Shadow component enabled; the
  // others are the reverse.
  EXPECT_FALSE(c().TiltBtn->interactable);
  EXPECT_TRUE(c().ArrowsBtn->interactable);
  EXPECT_TRUE(c().TiltBtn->object().get<Shadow>()->enabled());
  EXPECT_FALSE(c().ArrowsBtn->object().get<Shadow>()->enabled());
  c().SetVehicleControl("Joystick");  // not a control type
  EXPECT_EQ(stored("SteeringControl"), "Tilt");
  c().SetVehicleControl("Steering");
  EXPECT_EQ(VehicleSystem::of(h.engine()).mobileController, MobileController::SteeringWheel);
}

TEST_F(Settings, VolumesDriveTheMixerAndAreStored) {
  // The volume is in decibels and goes unchanged to the mixer, the preference and the slider.
  c().MusicVolume(-22.5f);
  float db = 0;
  ASSERT_TRUE(AudioSystem::of(h.engine()).mixer().getFloat("MusicEx", db));
  EXPECT_FLOAT_EQ(db, -22.5f);
  EXPECT_FLOAT_EQ(prefs().getFloat("MusicVolume"), -22.5f);
  EXPECT_FLOAT_EQ(c().MusicVolumeSlider->value(), -22.5f);
  c().SfxVolume(-40);
  ASSERT_TRUE(AudioSystem::of(h.engine()).mixer().getFloat("SfxEx", db));
  EXPECT_FLOAT_EQ(db, -40);
  EXPECT_FLOAT_EQ(prefs().getFloat("SfxVolume"), -40);
}

TEST_F(Settings, SectionsShowOneAndDisableItsTab) {
  c().OpenSettingSec("Sound");
  EXPECT_TRUE(shown(c().SoundSec));
  EXPECT_FALSE(shown(c().DisplaySec));
  EXPECT_FALSE(c().SoundSecBtn->interactable);
  EXPECT_TRUE(c().DisplaySecBtn->interactable);
  // An unknown section name must not close the open one, or the panel would be left with no
  // section showing.
  c().OpenSettingSec("Nowhere");
  EXPECT_TRUE(shown(c().SoundSec));
}

TEST_F(Settings, ResetShowsTheDefaultsButLeavesTheEngineUntilTheNextProfile) {
  // Special is the preset furthest from Low, 8 samples against 0, so an engine changed too early
  // by the reset would show in the checks below.
  for (int i = 0; i < 3; ++i) c().ChangeGraphics(+1);  // Special
  c().SetVehicleControl("Steering");
  c().ChangeControlSide(+1);
  c().MusicVolume(-30);
  // A copy taken before the reset, so later changes to the live settings cannot alter what they
  // are compared with.
  const QualitySettings special = quality();
  c().ResetSettings();
  EXPECT_EQ(c().GraphicsStateText->text, "LOW");
  EXPECT_EQ(c().ShadowsStateText->text, "OFF");
  EXPECT_EQ(c().AntiAliasingStateText->text, "OFF");
  EXPECT_EQ(c().CameraFarText->text, "400m");
  EXPECT_EQ(c().EffectsText->text, "OFF");
  EXPECT_EQ(c().ControlSideText->text, "LEFT");
  EXPECT_FALSE(c().ArrowsBtn->interactable);
  EXPECT_FLOAT_EQ(c().MusicVolumeSlider->value(), 0) << "a reset gives 0, not the first-run -15";
  EXPECT_FLOAT_EQ(c().MasterVolumeSlider->value(), 0);
  EXPECT_EQ(quality().presetIndex, special.presetIndex);
  EXPECT_EQ(quality().antiAliasing, special.antiAliasing);
  EXPECT_EQ(quality().shadows, special.shadows);
  EXPECT_EQ(quality().shadowResolution, special.shadowResolution);
  // Applies the stored profile, which the reset has put back to Low; only now do the engine's
  // values follow.
  c().SetGraphicsProfile();
  EXPECT_EQ(quality().presetIndex, 0);
  EXPECT_EQ(quality().antiAliasing, 0);
  EXPECT_EQ(quality().shadows, ShadowMode::Disable);
}

TEST_F(Settings, ResetBringsEveryVolumeOfTheMixerToZero) {
  struct Volume {
    const char* parameter;
    const char* key;
    void (GamePlayUIController::*set)(float);
    Ref<Slider> GamePlayUIController::*slider;
  };
  const Volume volumes[] = {
      {"MasterEx", "MasterVolume", &GamePlayUIController::MasterVolume, &GamePlayUIController::MasterVolumeSlider},
      {"MusicEx", "MusicVolume", &GamePlayUIController::MusicVolume, &GamePlayUIController::MusicVolumeSlider},
      {"SfxEx", "SfxVolume", &GamePlayUIController::SfxVolume, &GamePlayUIController::SfxVolumeSlider}};
  // Moves all three volumes off zero first, so the zeros checked below must come from the reset.
  for (const Volume& v : volumes) (c().*v.set)(-35);
  c().ResetSettings();
  for (const Volume& v : volumes) {
    SCOPED_TRACE(v.parameter);
    // Starts at a value other than the expected 0, so an output left unwritten cannot pass.
    float db = -1;
    ASSERT_TRUE(AudioSystem::of(h.engine()).mixer().getFloat(v.parameter, db));
    EXPECT_FLOAT_EQ(db, 0);
    EXPECT_FLOAT_EQ(prefs().getFloat(v.key), 0);
    EXPECT_FLOAT_EQ((c().*v.slider)->value(), 0);
  }
}

// A stored "Custom" profile keeps its single options: at the next start of the
// application they reach the engine through the intro's re-applied options.
TEST_F(Settings, AStoredCustomProfileReachesTheEngineAtTheNextStart) {
  struct Case {
    // Negative counts step left. From index 1, -1 wraps to option 4 (High, 8X), while +2 on the
    // samples reaches option 3, 4X.
    int shadowSteps, sampleSteps;  // from Low, each step turns the profile Custom
    ShadowMode mode;
    ShadowResolution resolution;
    int samples;
  };
  const Case cases[] = {{-1, -1, ShadowMode::All, ShadowResolution::High, 8},
                        {1, 2, ShadowMode::All, ShadowResolution::Low, 4},
                        {0, 1, ShadowMode::Disable, ShadowResolution::Low, 2}};
  // The loop variable hides the fixture's c(), hence this->c() throughout the body.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.shadowSteps << " / " << c.sampleSteps);
    // The case before left a Custom profile stored and in the engine. The reset restores the
    // stored Low and SetGraphicsProfile brings the engine to it, so the steps count from index 1
    // again.
    this->c().ResetSettings();
    this->c().SetGraphicsProfile();
    for (int i = 0; i < std::abs(c.shadowSteps); ++i) this->c().ChangeShadows(c.shadowSteps > 0 ? 1 : -1);
    for (int i = 0; i < std::abs(c.sampleSteps); ++i) this->c().ChangeAntiAliasing(c.sampleSteps > 0 ? 1 : -1);
    ASSERT_EQ(stored("Graphics"), "Custom");
    h.restart();  // the application starts again over the same data
    // A static belongs to the process rather than to the application run, so the test sets it
    // itself to make this start count as a first one.
    GameController::IsFirstTime = true;
    registerScenes();
    startApplication();
    finishLoading();
    EXPECT_EQ(quality().shadows, c.mode);
    // With shadows disabled the resolution is not compared, so the Low in the third case is only a
    // filler.
    if (c.mode != ShadowMode::Disable) {
      EXPECT_EQ(quality().shadowResolution, c.resolution);
    }
    EXPECT_EQ(quality().antiAliasing, c.samples);
    EXPECT_EQ(this->c().GraphicsStateText->text, "CUSTOM");
    this->c().TimeLineOnFrontCanvas();
    EXPECT_EQ(quality().antiAliasing, c.samples) << "the intro's end keeps them";
    // Opens the panel again in the restarted application, as SetUp did, ready for the next case.
    this->c().OnSettingsClick();
  }
}

}  // namespace
}  // namespace ov
