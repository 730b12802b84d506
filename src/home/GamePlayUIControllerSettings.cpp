// The settings panel: six sections, the graphics profile and its single
// options, control side and type, the three volumes and the reset. Every
// choice is stored at once; shadows, anti-aliasing and the quality preset
// also reach the engine at once.
#include <array>

#include "home/GamePlayUIController.h"
#include "home/SettingsStepper.h"
#include "platform/vehicle.h"
#include "presentation/AudioController.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"

namespace ov {

namespace {

// Marks the chosen image in five of the strips; the control side strip uses kChosenSide.
constexpr Color kChosen{0, 1, 0, 1};
constexpr Color kChosenSide{1, 0, 0, 1};

// Each list must follow the order of its stored words in pref, because one index picks from both:
// graphics index 2 stores words[1] and shows MEDIUM. The steppers keep spans into these arrays,
// not copies, so the arrays need static storage.
constexpr std::array<const char*, 5> kGraphicsTexts{"LOW", "MEDIUM", "HIGH", "SPECIAL", "CUSTOM"};
constexpr std::array<const char*, 4> kShadowsTexts{"OFF", "LOW", "MEDIUM", "HIGH"};
constexpr std::array<const char*, 4> kAntiAliasingTexts{"OFF", "2X", "4X", "8X"};
constexpr std::array<const char*, 3> kCameraFarTexts{"400m", "600m", "800m"};
constexpr std::array<const char*, 2> kEffectsTexts{"OFF", "ON"};
constexpr std::array<const char*, 2> kControlSideTexts{"LEFT", "RIGHT"};

// The six steppers: preference, stored words, displayed words, tint.
constexpr SettingsStepper kGraphicsStepper{pref::kGraphics, pref::kGraphicsWords, kGraphicsTexts, kChosen};
constexpr SettingsStepper kShadowsStepper{pref::kShadows, pref::kShadowsWords, kShadowsTexts, kChosen};
constexpr SettingsStepper kAntiAliasingStepper{pref::kAntiAliasing, pref::kAntiAliasingWords, kAntiAliasingTexts,
                                               kChosen};
constexpr SettingsStepper kCameraFarStepper{pref::kCameraFar, pref::kCameraFarWords, kCameraFarTexts, kChosen};
constexpr SettingsStepper kEffectsStepper{pref::kEffects, pref::kEffectsWords, kEffectsTexts, kChosen};
constexpr SettingsStepper kControlSideStepper{pref::kControlSide, pref::kControlSideWords, kControlSideTexts,
                                              kChosenSide};

}  // namespace

// --- Sections ------------------------------------------------------------------

void GamePlayUIController::OpenSettingSec(std::string secname) {
  // The sound comes before the lookup, so a name outside the six still plays it but leaves the
  // open section as it is.
  playSfx("Transition");
  static constexpr const char* kNames[] = {"Display", "Control", "Sound", "Privacy", "AboutUs", "Reset"};
  for (int i = 0; i < 6; ++i)
    if (secname == kNames[i]) return SetSections(i == 0, i == 1, i == 2, i == 3, i == 4, i == 5);
}

// Locks the tab of a section it shows, so an open section cannot be chosen again. The three arrays
// share one order: entry i must mean the same section in each.
void GamePlayUIController::SetSections(bool display, bool control, bool sound, bool privacy, bool about, bool reset) {
  const bool chosen[] = {display, control, sound, privacy, about, reset};
  Ref<Button>* tabs[] = {&DisplaySecBtn, &ControlSecBtn, &SoundSecBtn, &PrivacySecBtn, &AboutUsSecBtn, &ResetSecBtn};
  Ref<SceneObject>* sections[] = {&DisplaySec, &ControlSec, &SoundSec, &PrivacySec, &AboutUsSec, &ResetSec};
  for (int i = 0; i < 6; ++i) {
    (*tabs[i])->interactable = !chosen[i];
    (*sections[i])->setActive(chosen[i]);
  }
}

// --- Refresh -------------------------------------------------------------------------

void GamePlayUIController::SetSettings() {
  // The refresh calls turn stored words into the Current indices and redraw them, but do not touch
  // QualitySettings. Graphics quality reaches the engine through the Change methods and
  // SetGraphicsProfile.
  PrefStore& prefs = engine().prefs();
  kGraphicsStepper.refresh(prefs, CurrentGraphics, GraphicsStateText, GraphicsBg);
  kShadowsStepper.refresh(prefs, CurrentShadows, ShadowsStateText, ShadowsBg);
  kAntiAliasingStepper.refresh(prefs, CurrentAntiAliasing, AntiAliasingStateText, AntiAliasingBg);
  kCameraFarStepper.refresh(prefs, CurrentCameraFar, CameraFarText, CameraFarBg);
  kEffectsStepper.refresh(prefs, CurrentEffects, EffectsText, EffectsBg);
  kControlSideStepper.refresh(prefs, CurrentControlSide, ControlSideText, ControlSideBg);
  SetControlSides();

  // Unlike the graphics options, the steering type and the volumes below are also applied here,
  // not just shown. A stored word outside the three leaves the controller and the buttons as they
  // are.
  VehicleSystem& vehicles = VehicleSystem::of(engine());
  const std::string control = prefs.getString(pref::kSteeringControl);
  if (control == pref::kSteeringArrows) {
    vehicles.mobileController = MobileController::TouchScreen;
    SetControlBtns(true, false, false);
  } else if (control == pref::kSteeringWheel) {
    vehicles.mobileController = MobileController::SteeringWheel;
    SetControlBtns(false, true, false);
  } else if (control == pref::kSteeringTilt) {
    vehicles.mobileController = MobileController::Gyro;
    SetControlBtns(false, false, true);
  }
  MasterVolume(prefs.getFloat(pref::kMasterVolume));
  MusicVolume(prefs.getFloat(pref::kMusicVolume));
  SfxVolume(prefs.getFloat(pref::kSfxVolume));
}

// --- The graphics profile ---------------------------------------------------------

void GamePlayUIController::ChangeGraphics(int LeftOrRight) {
  click();
  CurrentGraphics = kGraphicsStepper.step(CurrentGraphics, LeftOrRight);
  // The store must come first, since SetGraphicsProfile picks its profile from the preference and
  // not from CurrentGraphics. A step right from CUSTOM gives 6, one past the five words, and wraps
  // to 1, LOW.
  kGraphicsStepper.store(engine().prefs(), CurrentGraphics);
  SetGraphicsProfile();
}

void GamePlayUIController::applyPreset(int presetIndex) {
  QualitySettings& quality = engine().app().quality;
  quality.presetIndex = presetIndex;
  // An index outside PresetShadowModes is still set as presetIndex, but leaves the shadow mode
  // alone.
  if (presetIndex >= 0 && presetIndex < static_cast<int>(PresetShadowModes.size()))
    quality.shadows = PresetShadowModes[static_cast<size_t>(presetIndex)];
}

// Spreads the stored profile over the single options: preset, preferences and indices first, then
// the Change calls that carry them to the engine, then a full redraw. The Change methods call back
// here only for a step other than 0, which keeps the two from calling each other without end.
void GamePlayUIController::SetGraphicsProfile() {
  struct Profile {
    const char* name;
    int preset;
    const char *shadows, *antiAliasing, *cameraFar, *effects, *texture;
    int shadowsIndex, antiAliasingIndex, cameraFarIndex;
  };
  // The index columns are the 1-based places of the words beside them: in Medium, shadows Low is
  // 2, 2X is 2 and 400m is 1. A changed word needs its index changed too.
  static constexpr Profile kProfiles[] = {
      {pref::kLow, 0, "Off", "Off", "400m", "Off", "Half", 1, 1, 1},
      {pref::kMedium, 2, "Low", "2X", "400m", "Off", "Full", 2, 2, 1},
      {pref::kHigh, 3, "Medium", "4X", "600m", "Off", "Full", 3, 3, 2},
      {pref::kGraphicsSpecial, 5, "High", "8X", "800m", "On", "Full", 4, 4, 3},
  };
  PrefStore& prefs = engine().prefs();
  const std::string stored = prefs.getString(pref::kGraphics);
  for (const Profile& p : kProfiles) {
    if (stored != p.name) continue;
    // Must run before ChangeShadows(0). High has shadow index 3, which sets only the resolution,
    // so the mode from PresetShadowModes stands. The other profiles set the mode again: Low to
    // Disable, Medium and Special to All.
    applyPreset(p.preset);
    prefs.setString(pref::kShadows, p.shadows);
    prefs.setString(pref::kAntiAliasing, p.antiAliasing);
    prefs.setString(pref::kCameraFar, p.cameraFar);
    // The table has no index for effects; SetSettings reads this word back into CurrentEffects.
    prefs.setString(pref::kEffects, p.effects);
    prefs.setString(pref::kTextureQuality, p.texture);
    CurrentShadows = p.shadowsIndex;
    CurrentAntiAliasing = p.antiAliasingIndex;
    CurrentCameraFar = p.cameraFarIndex;
    // A step of 0 keeps the index just set, so the call stores the same word again and applies it.
    ChangeShadows(0);
    ChangeAntiAliasing(0);
    ChangeCameraFar(0);
    break;
  }
  // "Custom" (or a word outside the list) keeps the single options as they are.
  SetSettings();
}

// --- Single options ------------------------------------------------------------------

void GamePlayUIController::ChangeShadows(int LeftOrRight) {
  click();
  CurrentShadows = kShadowsStepper.step(CurrentShadows, LeftOrRight);
  kShadowsStepper.store(engine().prefs(), CurrentShadows);
  QualitySettings& quality = engine().app().quality;
  // Low and High set mode and resolution together, because a step from OFF to LOW also has to lift
  // ShadowMode::Disable.
  auto on = [&](ShadowResolution resolution) {
    quality.shadows = ShadowMode::All;
    quality.shadowResolution = resolution;
  };
  switch (CurrentShadows) {
    case 1: quality.shadows = ShadowMode::Disable; break;
    case 2: on(ShadowResolution::Low); break;
    case 3: quality.shadowResolution = ShadowResolution::Medium; break;  // the mode stays as it is
    case 4: on(ShadowResolution::High); break;
    default: break;
  }
  // A step of 0 comes from SetGraphicsProfile and must keep the named profile. Any other step
  // makes it Custom, which matches no row there, so that call only runs SetSettings and the
  // graphics strip moves to CUSTOM.
  if (LeftOrRight != 0) {
    engine().prefs().setString(pref::kGraphics, pref::kGraphicsCustom);
    SetGraphicsProfile();
  }
}

void GamePlayUIController::ChangeAntiAliasing(int LeftOrRight) {
  click();
  CurrentAntiAliasing = kAntiAliasingStepper.step(CurrentAntiAliasing, LeftOrRight);
  kAntiAliasingStepper.store(engine().prefs(), CurrentAntiAliasing);
  static constexpr int kSamples[] = {0, 2, 4, 8};
  // Index 3, shown as 4X, reads kSamples[2], which is 4. The check keeps an index outside 1 to 4
  // from reading past the array.
  if (kAntiAliasingStepper.holds(CurrentAntiAliasing))
    engine().app().quality.antiAliasing = kSamples[static_cast<size_t>(CurrentAntiAliasing - 1)];
  if (LeftOrRight != 0) {
    engine().prefs().setString(pref::kGraphics, pref::kGraphicsCustom);
    SetGraphicsProfile();
  }
}

void GamePlayUIController::ChangeCameraFar(int LeftOrRight) {
  click();
  CurrentCameraFar = kCameraFarStepper.step(CurrentCameraFar, LeftOrRight);
  // No effect here: the vehicle camera reads it when a driving scene starts.
  kCameraFarStepper.store(engine().prefs(), CurrentCameraFar);
  if (LeftOrRight != 0) {
    engine().prefs().setString(pref::kGraphics, pref::kGraphicsCustom);
    SetGraphicsProfile();
  }
}

void GamePlayUIController::ChangeEffects(int LeftOrRight) {
  click();
  CurrentEffects = kEffectsStepper.step(CurrentEffects, LeftOrRight);
  kEffectsStepper.store(engine().prefs(), CurrentEffects);
  refreshEffects();  // effects are not a profile value: no switch to "Custom"
}

// Works from the stored word and overwrites CurrentEffects with its index, so a new choice must be
// stored before this runs.
void GamePlayUIController::refreshEffects() {
  kEffectsStepper.refresh(engine().prefs(), CurrentEffects, EffectsText, EffectsBg);
}

// --- Controls ------------------------------------------------------------------------

void GamePlayUIController::ChangeControlSide(int LeftOrRight) {
  click();
  CurrentControlSide = kControlSideStepper.step(CurrentControlSide, LeftOrRight);
  kControlSideStepper.store(engine().prefs(), CurrentControlSide);
  kControlSideStepper.show(CurrentControlSide, ControlSideText, ControlSideBg);
  SetControlSides();
}

// Reads the preference, not CurrentControlSide, so ChangeControlSide stores before calling it. Any
// word other than kSideLeft shows the right side. All three holders are switched, whichever
// steering type is in use.
void GamePlayUIController::SetControlSides() {
  const bool left = engine().prefs().getString(pref::kControlSide) == pref::kSideLeft;
  for (Ref<SceneObject>* holder : {&ArrowsSidesHolder, &SteeringSidesHolder, &TiltSidesHolder}) {
    SceneObject* l = (*holder)->findChild("Left");
    SceneObject* r = (*holder)->findChild("Right");
    if (!l || !r) throw MissingReference((*holder)->name() + " needs children Left and Right");
    l->setActive(left);
    r->setActive(!left);
  }
}

void GamePlayUIController::SetVehicleControl(std::string control) {
  click();
  // SetSettings repeats these three pairs of button flags and controller for the stored word, so a
  // new steering type has to be added in both places.
  VehicleSystem& vehicles = VehicleSystem::of(engine());
  if (control == pref::kSteeringArrows) {
    SetControlBtns(true, false, false);
    vehicles.mobileController = MobileController::TouchScreen;
  } else if (control == pref::kSteeringWheel) {
    SetControlBtns(false, true, false);
    vehicles.mobileController = MobileController::SteeringWheel;
  } else if (control == pref::kSteeringTilt) {
    SetControlBtns(false, false, true);
    vehicles.mobileController = MobileController::Gyro;
  } else {
    // An unknown word leaves before the store, so it cannot replace the saved steering type.
    return;
  }
  engine().prefs().setString(pref::kSteeringControl, control);
}

void GamePlayUIController::SetControlBtns(bool arrows, bool steering, bool tilt) {
  const std::pair<Ref<Button>*, bool> buttons[] = {{&ArrowsBtn, arrows}, {&SteeringBtn, steering}, {&TiltBtn, tilt}};
  for (auto [button, chosen] : buttons) {
    (*button)->interactable = !chosen;  // the chosen type shows pressed, with its shadow
    for (Shadow* shadow : (*button)->object().getAll<Shadow>()) shadow->setEnabled(chosen);
  }
}

// --- Volumes -------------------------------------------------------------------------

namespace {

// Gives one unscaled value to slider, mixer and preference, so the slider's range has to suit the
// mixer parameter. A missing group throws after the slider has moved but before the value is
// stored.
void applyVolume(Engine& engine, float v, Ref<Slider>& slider, AudioMixerGroup* group, const char* parameter,
                 const char* key) {
  slider->setValueWithoutNotify(v);  // the slider calls back here when the player moves it
  if (!group) throw MissingReference(std::string("no mixer group for ") + parameter);
  group->audioMixer().setFloat(parameter, v);
  engine.prefs().setFloat(key, v);
}

}  // namespace

void GamePlayUIController::MasterVolume(float v) {
  applyVolume(engine(), v, MasterVolumeSlider, MasterAMG, "MasterEx", pref::kMasterVolume);
}
void GamePlayUIController::MusicVolume(float v) {
  applyVolume(engine(), v, MusicVolumeSlider, MusicAMG, "MusicEx", pref::kMusicVolume);
}
void GamePlayUIController::SfxVolume(float v) {
  applyVolume(engine(), v, SfxVolumeSlider, SfxAMG, "SfxEx", pref::kSfxVolume);
}

// --- Reset ---------------------------------------------------------------------------

void GamePlayUIController::ResetSettings() {
  // The engine keeps its quality until the next profile application.
  GameController::Instance().ResetSettings();
  // Besides redrawing, this passes the steering type and volumes now stored on to the vehicles and
  // the mixer.
  SetSettings();
}

// --- Strip tints ---------------------------------------------------------------------

void GamePlayUIController::ChangeGraphicsColor(const std::vector<Color>& c) { tintOptionStrip(GraphicsBg, c); }
// Colours go by position: c[0] tints "Option (1)". A shorter vector leaves the remaining images
// alone; a longer one throws at the first missing image.
void GamePlayUIController::ChangeShadowsColor(const std::vector<Color>& c) { tintOptionStrip(ShadowsBg, c); }
void GamePlayUIController::ChangeAntiAliasingColor(const std::vector<Color>& c) { tintOptionStrip(AntiAliasingBg, c); }
void GamePlayUIController::ChangeCameraFarColor(const std::vector<Color>& c) { tintOptionStrip(CameraFarBg, c); }
void GamePlayUIController::ChangeEffectsColor(const std::vector<Color>& c) { tintOptionStrip(EffectsBg, c); }
void GamePlayUIController::ChangeControlSideColor(const std::vector<Color>& c) { tintOptionStrip(ControlSideBg, c); }

}  // namespace ov
