/*
 * Turns the named buttons and pedal events of a driving scene into changes to the active vehicle,
 * its camera, the display and the sounds. The vehicle is looked up at each use, so a replaced
 * truck is picked up without rewiring. Blinking lights, repeated warnings and the handbrake's
 * build-up run as sequences that are started and stopped by name, so both ends must use the same
 * string. The light, mirror, camera and speed-step states live in the screen itself. The settings
 * decide how far the truck follows the display, and the fuel setting must be in place before
 * onCreate reads it.
 */
#include "run/DrivingScreen.h"

#include <sstream>

#include "platform/tween.h"
#include "presentation/AudioController.h"
#include "presentation/WarningLamp.h"
#include "run/TruckPlayer.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "vehicle/TruckVehicleController.h"

namespace ov {

namespace {
constexpr double kWeatherPopUpDelay = 2;  // s of scaled time
constexpr float kHintFadeSeconds = 3;
constexpr float kHandBrakeSoundSpeed = 2;  // km/h
constexpr float kRestingDrag = 0.05f;
constexpr float kCameraNearClip = 0.1f;

// Default stream formatting drops trailing zeros: 90 gives "90" and 92.5 gives "92.5", where
// std::to_string would give "90.000000".
std::string shortest(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}
}  // namespace

// In the tutorial the light and mirror buttons change the display only; the truck's own lamps and
// mirrors stay as they are.
DrivingScreenSettings DrivingScreenSettings::forTutorial() {
  DrivingScreenSettings t;
  t.tutorial = true;
  t.speedStep = 10;
  t.speedChangeStepMax = 5;
  t.speedStepCounterMax = 6;
  t.switchesTruckLights = false;
  t.switchesTruckMirrors = false;
  t.blinksReverseLight = false;
  t.setsNearClip = true;
  return t;
}

// A tank of zero or less means no top-up, since onCreate tests for a positive amount.
DrivingScreenSettings DrivingScreenSettings::forYard(float tank) {
  DrivingScreenSettings y;
  y.fuelTopUp = tank;
  return y;
}

DrivingScreenSettings DrivingScreenSettings::forFreeDrive() {
  DrivingScreenSettings f;
  f.fuelTopUp = 1e6f;  // more than any tank holds: the truck starts full
  return f;
}

void DrivingScreen::onCreate() {
  // Weather schedules this operation by name, so it has to be defined before the button can be
  // used.
  defineOperation("WeatherPopUpF", [this] { WeatherPopUpF(); });
  // Remembered before any press can move the step; OnPlayerTruckReplaced goes back to it.
  openingMaxSpeedStep_ = MaxSpeedStep;
  if (settings.fuelTopUp > 0) topUpStoredFuel();
}

void DrivingScreen::onFirstFrame() { showGearColours(true); }

void DrivingScreen::topUpStoredFuel() {
  std::string key = pref::fuelKey(GameController::Instance().GetTruckData(kTruckDataCurrentTruck));
  // Only a nearly empty tank is filled: with a top-up of 500, a stored 49 becomes 500 while 50
  // stays 50. The free-drive amount puts this threshold at 100000.
  if (engine().prefs().getFloat(key) < settings.fuelTopUp * 0.1f) engine().prefs().setFloat(key, settings.fuelTopUp);
}

// --- helpers -----------------------------------------------------------------------

void DrivingScreen::click() const { AudioController::Instance().PlaySFX("BtnClick"); }

VehicleController* DrivingScreen::vehicle() const { return VehicleSystem::of(engine()).activePlayerVehicle(); }

// For actions that make no sense without a vehicle. Code that may run before one exists, such as
// onFrame, uses vehicle() and checks for null.
VehicleController& DrivingScreen::requireVehicle() const {
  VehicleController* v = vehicle();
  if (!v) throw MissingReference("there is no active player vehicle");
  return *v;
}

// Null both when there is no vehicle and when the active one is not a truck. Most callers then
// skip the truck's lamps and change the display alone.
TruckVehicleController* DrivingScreen::truckLayer() const {
  return dynamic_cast<TruckVehicleController*>(vehicle());
}

VehicleCamera& DrivingScreen::vehicleCamera() const {
  auto* camera = engine().findObjectOfType<VehicleCamera>();
  if (!camera) throw MissingReference("the scene has no vehicle camera");
  return *camera;
}

void DrivingScreen::showGearColours(bool drive) {
  DriveText->color = drive ? red() : white();
  ReverseText->color = drive ? white() : red();
}

void DrivingScreen::showMaxSpeed() { TruckMaxSpeedText->text = shortest(requireVehicle().maxspeed) + "\nKm/h"; }

// --- the button table ----------------------------------------------------------------

void DrivingScreen::OnBtnClick(const std::string& btnname) { handleButton(btnname); }

// Names must match exactly. False reports an unknown name; OnBtnClick drops that result, so such a
// press does nothing.
bool DrivingScreen::handleButton(const std::string& name) {
  if (name == "Horn") Horn();
  else if (name == "Weather") Weather();
  else if (name == "Light") Light();
  else if (name == "HazardLight") Indicator(IndicatorsOn::All);
  else if (name == "LeftIndicator") Indicator(IndicatorsOn::Left);
  else if (name == "RightIndicator") Indicator(IndicatorsOn::Right);
  else if (name == "SideMirrors") SideMirrors();
  else if (name == "EngineStartOrStop") {
    click();
    requireVehicle().KillOrStartEngine();
  } else if (name == "SeatBelt") SeatBelt();
  else if (name == "Drive") Drive();
  else if (name == "Reverse") Reverse();
  else if (name == "Camera") NextCamera();
  else if (name == "SpeedChangeHolder") SpeedChangeHolderToggle();
  else return false;
  return true;
}

// --- 1, 2: horn and weather report -----------------------------------------------------

void DrivingScreen::Horn() {
  // Checked first because an empty list has no valid index to draw.
  if (HornClips.empty()) throw MissingReference("the horn has no clips");
  HornAudioSource->clip = HornClips[engine().random().index(HornClips.size())];
  if (!HornAudioSource->isPlaying()) HornAudioSource->play();
}

void DrivingScreen::Weather() {
  WeatherAudioSource->clip = WeatherMale;
  if (!WeatherAudioSource->isPlaying()) WeatherAudioSource->play();
  callLater("WeatherPopUpF", kWeatherPopUpDelay);
}

void DrivingScreen::WeatherPopUpF() { WeatherPopUp->setActive(true); }

// --- 3: headlights -------------------------------------------------------------------------

void DrivingScreen::showLightIcons(bool off, bool low, bool high) {
  LightOff->setActive(off);
  LightLowBeam->setActive(low);
  LightHighBeam->setActive(high);
}

// Each press moves one step through Off, LowBeam, HighBeam and back to Off. The truck's beams are
// switched along with the icons, if the settings allow it and a truck is active.
void DrivingScreen::Light() {
  click();
  TruckVehicleController* truck = settings.switchesTruckLights ? truckLayer() : nullptr;
  auto beams = [&](bool low, bool high) {
    if (!truck) return;
    truck->LowHeadLightHodler->setActive(low);
    truck->HighHeadLightHodler->setActive(high);
  };
  if (LightState == "Off") {
    showLightIcons(false, true, false);
    LightState = "LowBeam";
    beams(true, false);
  } else if (LightState == "LowBeam") {
    showLightIcons(false, false, true);
    LightState = "HighBeam";
    beams(false, true);
  } else if (LightState == "HighBeam") {
    showLightIcons(true, false, false);
    LightState = "Off";
    beams(false, false);
  }
}

// --- 4: indicators -------------------------------------------------------------------------

void DrivingScreen::Indicator(IndicatorsOn mode) {
  click();
  VehicleController& v = requireVehicle();
  // Pressing the active mode again turns it off; pressing another switches straight over, for
  // example from Left to All without passing through Off.
  v.indicatorsOn = v.indicatorsOn == mode ? IndicatorsOn::Off : mode;
}

void DrivingScreen::onFrame() {
  VehicleController* v = vehicle();
  if (!v) return;
  indicatorSoundStep(*v);
  onDrivingFrame(*v);
}

// Sounds the tick in the first half of a one-second cycle measured by the vehicle's
// indicatorTimer. The timer is only reset here, not advanced, so the sound depends on it being
// moved on elsewhere.
void DrivingScreen::indicatorSoundStep(VehicleController& v) {
  AudioSource& tick = *IndicatorAudioSource;
  if (v.indicatorsOn == IndicatorsOn::Off) {
    // Starting from zero lets the next indicator begin with a tick.
    v.indicatorTimer = 0;
    if (tick.isPlaying()) tick.stop();
    return;
  }
  // Play starts only within the first 0.05 s, so a clip that ends before the half-second is not
  // started again in the same cycle.
  if (v.indicatorTimer >= 0.5f) {
    if (tick.isPlaying()) tick.stop();
  } else if (!tick.isPlaying() && v.indicatorTimer <= 0.05f) {
    tick.play();
  }
  if (v.indicatorTimer >= 1) v.indicatorTimer = 0;
}

// --- 5: side mirrors -----------------------------------------------------------------------

void DrivingScreen::showScreenMirrors(bool left, bool right) {
  SideMirrorLeft->setActive(left);
  SideMirrorRight->setActive(right);
  if (settings.switchesTruckMirrors) setTruckMirrors(left, right);
}

// The views go round as Off, Left, Right, Both and back to Off.
void DrivingScreen::SideMirrors() {
  click();
  if (SideMirrorState == "Off") {
    SideMirrorState = "Left";
    showScreenMirrors(true, false);
  } else if (SideMirrorState == "Left") {
    SideMirrorState = "Right";
    showScreenMirrors(false, true);
  } else if (SideMirrorState == "Right") {
    SideMirrorState = "Both";
    showScreenMirrors(true, true);
  } else if (SideMirrorState == "Both") {
    SideMirrorState = "Off";
    showScreenMirrors(false, false);
  }
}

// --- 6: seat belt ----------------------------------------------------------------------------

Sequence DrivingScreen::FastenSeatBeltCo() {
  // Repeats every 4 seconds of real time, whatever the game's time scale, until SeatBelt stops it.
  for (;;) {
    SeatBeltAudioSource->clip = SeatBeltWarning;
    SeatBeltAudioSource->play();
    co_await waitRealSeconds(4);
  }
}

Sequence DrivingScreen::SeatBeltBlinking() {
  for (;;) {
    SeatbeltImage->color = red();
    co_await waitRealSeconds(0.5);
    SeatbeltImage->color = white();
    co_await waitRealSeconds(0.5);
  }
}

void DrivingScreen::SeatBelt() {
  IsSeatBeltFastened = true;
  IsCheckingSeatBelt = false;
  // Both loops are stopped before the green and the fastened sound are set; otherwise the next
  // blink would repaint the icon and the next warning would replace the clip.
  stopSequence("FastenSeatBeltCo");
  stopSequence("SeatBeltBlinking");
  SeatbeltImage->color = green();
  SeatBeltAudioSource->clip = SeatBeltFastened;
  SeatBeltAudioSource->play();
}

// --- 7: gear -------------------------------------------------------------------------------------

void DrivingScreen::Drive() {
  // Stopped before the lamp is switched off below, or its next half-cycle would light it again.
  stopSequence("ReverseLightCo");
  click();
  showGearColours(true);
  VehicleController& v = requireVehicle();
  v.canGoReverseNow = false;
  v.direction = 1;
  // The beeper is optional: a ReverseText without an audio source just stays silent.
  if (auto* beeper = ReverseText->object().get<AudioSource>()) beeper->stop();
  if (settings.blinksReverseLight)
    if (TruckVehicleController* truck = truckLayer()) truck->ReverseLightHolder->setActive(false);
  vehicleCamera().TPSPitchAngle = 1;
}

void DrivingScreen::Reverse() {
  click();
  showGearColours(false);
  if (auto* beeper = ReverseText->object().get<AudioSource>()) beeper->play();
  VehicleController& v = requireVehicle();
  v.canGoReverseNow = true;
  v.direction = -1;
  vehicleCamera().TPSPitchAngle = -10;
  // Started even when the settings keep the truck's lamp dark, because OnPlayerTruckReplaced takes
  // this running sequence as the sign that the display shows reverse.
  startSequence("ReverseLightCo", ReverseLightCo());
}

Sequence DrivingScreen::ReverseLightCo() {
  for (;;) {
    TruckVehicleController* truck = settings.blinksReverseLight ? truckLayer() : nullptr;
    if (truck) truck->ReverseLightHolder->setActive(true);
    co_await waitSeconds(0.5);
    // Looked up again after the wait, since the truck may have been replaced or removed in the
    // meantime.
    truck = settings.blinksReverseLight ? truckLayer() : nullptr;
    if (truck) truck->ReverseLightHolder->setActive(false);
    co_await waitSeconds(0.5);
  }
}

// --- 8: camera views ---------------------------------------------------------------------------

void DrivingScreen::setCameraMode(CameraMode mode) {
  VehicleCamera& rig = vehicleCamera();
  rig.cameraMode = mode;
  if (settings.setsNearClip)
    if (Camera* camera = rig.camera()) camera->nearClip = kCameraNearClip;
}

void DrivingScreen::showCameraHint() {
  Camera360->setActive(true);
  Image* hint = Camera360->get<Image>();
  if (!hint) throw MissingReference("Camera360 has no image");
  // The previous fade ended at alpha 0, so the hint has to be made opaque again before it can fade
  // once more.
  hint->color = Color(1, 1, 1, 1);
  TweenSystem& tweens = TweenSystem::init(engine());
  // An earlier fade still running would go on pulling the alpha down and could hide the new hint
  // too soon.
  tweens.kill(TweenTarget(*hint));
  Ref<DrivingScreen> self(*this);
  tweens.color(*hint, Color(1, 1, 1, 0), kHintFadeSeconds).onComplete([self] {
    if (self) self->OffCamera360icon();
  });
}

void DrivingScreen::OffCamera360icon() { Camera360->setActive(false); }

// Goes round seven views, with old as the one being left: 1 leads to the first-person view, 2 to
// the wheel mode with fixed position 3, 3 to 6 to fixed positions 4 to 7, and 7 wraps to view 1,
// the third-person view with its hint.
void DrivingScreen::NextCamera() {
  click();
  int old = CameraNumber;
  CameraNumber = old + 1;
  if (old == 7) {
    CameraNumber = 1;
    old = 0;
  }
  if (old == 1) {
    Camera360->setActive(false);
    setCameraMode(CameraMode::FPS);
  } else if (old == 2) {
    setCameraMode(CameraMode::WHEEL);
    FixedCamera(3);
  } else if (old >= 3 && old <= 6) {
    FixedCamera(old + 1);
  } else if (old == 0) {
    setCameraMode(CameraMode::TPS);
    showCameraHint();
  }
  CameraNumberText->text = std::to_string(CameraNumber) + "/7";
}

// --- 9: speed limit --------------------------------------------------------------------------------

void DrivingScreen::SpeedChangeHolderToggle() {
  click();
  showMaxSpeed();
  bool shown = SpeedChangeHolder->activeSelf();
  SpeedChangeHolder->setActive(!shown);
  // shown is the state before the toggle, so closing the holder brings back white and opening it
  // greys the icon and text.
  Color look = shown ? Color(1, 1, 1, 1) : Color(0.5f, 0.5f, 0.5f, 1);
  SpeedIcon->color = look;
  SpeedText->color = look;
}

// The counter moves with every press; the speed moves only while the new
// counter lies in the middle steps, so each press changes it by one step
// and only a few steps are possible each way.
void DrivingScreen::ChangeTruckSpeed(int value) {
  click();
  VehicleController& v = requireVehicle();
  MaxSpeedStep += value;
  if (MaxSpeedStep >= 1 && MaxSpeedStep <= settings.speedChangeStepMax)
    v.maxspeed += value > 0 ? settings.speedStep : -settings.speedStep;
  // Without this limit, repeated presses at one end would have to be undone one by one before the
  // other direction had an effect.
  MaxSpeedStep = std::clamp(MaxSpeedStep, 0, settings.speedStepCounterMax);
  showMaxSpeed();
}

// --- 10: handbrake -------------------------------------------------------------------------------------

void DrivingScreen::OnHandBrakeDown() {
  VehicleController& v = requireVehicle();
  // Below this speed the brake is applied without the braking sound.
  if (v.speed >= kHandBrakeSoundSpeed) {
    if (TruckBrakeAudioSource->isPlaying()) TruckBrakeAudioSource->stop();
    TruckBrakeAudioSource->clip = HandBrakeClip;
    TruckBrakeAudioSource->play();
  }
  startSequence("ApplyBreakCo", ApplyBreakCo());
  if (settings.switchesTruckLights)
    if (TruckVehicleController* truck = truckLayer()) truck->BrakeLightHolder->setActive(true);
}

// Raises the drag a step at a time until it reaches 1, so the brake bites gradually. With a step
// of 0.1 it goes 0.15, 0.25 and so on, ending at 1.05 after ten steps. The step must be positive
// or the loop would not end.
Sequence DrivingScreen::ApplyBreakCo() {
  float a = kRestingDrag;
  do {
    a += settings.handBrakeDragStep;
    requireVehicle().rigid->drag = a;
    co_await waitSeconds(0.0001);
  } while (a < 1);
}

void DrivingScreen::OnHandBrakeUp() {
  // Has to come before the drag is reset; a build-up still running would overwrite the resting
  // value with its next step.
  stopSequence("ApplyBreakCo");
  requireVehicle().rigid->drag = kRestingDrag;
  if (settings.switchesTruckLights)
    if (TruckVehicleController* truck = truckLayer()) truck->BrakeLightHolder->setActive(false);
  if (TruckBrakeAudioSource->isPlaying()) TruckBrakeAudioSource->stop();
  TruckBrakeAudioSource->clip = HandBrakePressureClip;
  TruckBrakeAudioSource->play();
}

// --- a new truck under the same display ---------------------------------------------------

void DrivingScreen::OnPlayerTruckReplaced() {
  if (isSequenceRunning("ReverseLightCo")) {  // the display showed reverse: back to drive, as its button does
    stopSequence("ReverseLightCo");
    vehicleCamera().TPSPitchAngle = 1;
  }
  showGearColours(true);
  if (auto* beeper = ReverseText->object().get<AudioSource>()) beeper->stop();
  MaxSpeedStep = openingMaxSpeedStep_;  // the new truck starts at its own top speed
  TruckVehicleController* truck = truckLayer();
  if (!truck) throw MissingReference("there is no active player truck");
  if (settings.switchesTruckLights) {
    truck->LowHeadLightHodler->setActive(LightState == "LowBeam");
    truck->HighHeadLightHodler->setActive(LightState == "HighBeam");
  }
  EngineOn->setActive(truck->engineRunning);
  EngineOff->setActive(!truck->engineRunning);
  isEngineRunning = truck->engineRunning;
}

// --- 11: gas pedal hint, fuel warning -------------------------------------------------------

void DrivingScreen::OnGasPressedCheckIsEngineStart() {
  // The arrow appears only if starting the engine could help: the engine is off, a vehicle exists
  // and its tank is not empty.
  VehicleController* v = vehicle();
  if (!isEngineRunning && v && v->fuelTank != 0 && !EngineArrowIndicator->activeSelf())
    EngineArrowIndicator->setActive(true);
}

void DrivingScreen::OnLowFuel() { startSequence("FuelWarningCo", FuelWarningCo()); }

// Not a coroutine itself: it hands on the lamp's sequence, which then runs under the name given in
// OnLowFuel.
Sequence DrivingScreen::FuelWarningCo() { return blinkWarningLamp(FuelImage); }

// --- the truck's camera anchors and mirrors ------------------------------------------------------

void DrivingScreen::FixedCamera(int number) {
  auto* player = engine().firstEnabledOfType<TruckPlayer>();
  if (!player) throw MissingReference("the scene has no TruckPlayer");
  engine().log().info(player->object().name());
  player->SetFixedCameraPos(number);
}

void DrivingScreen::setTruckMirrors(bool left, bool right) {
  auto* player = engine().firstEnabledOfType<TruckPlayer>();
  if (!player) return;  // before the truck exists only the screen's views change
  // Either mirror may be absent on a truck, so each is checked by itself.
  if (player->SideMirrorLeft) player->SideMirrorLeft->setActive(left);
  if (player->SideMirrorRight) player->SideMirrorRight->setActive(right);
}

// --- the coupled trailer ---------------------------------------------------------------------------

void DrivingScreen::OnTrailerAttached() {
  // Going from "A" to "B" loads "MiniMap/A/ToB".
  std::string path = "MiniMap/" + GameController::StartingLocation + "/To" + GameController::DestinationLocation;
  const Resource* route = engine().loadResource(path);
  if (!route) throw MissingReference("no resource '" + path + "'");
  // Each call adds another copy of the route to the scene.
  SceneObject& copy = engine().instantiate(*route);
  Transform* line = copy.transform().child(0);
  if (!line) throw MissingReference("the route '" + path + "' has no child");
  line->object().setActive(true);
  FinishPoints->setActive(true);
  // The finish markers are children named after their destinations, so a destination without a
  // matching child is an error.
  SceneObject* finish = FinishPoints->findChild(GameController::DestinationLocation);
  if (!finish) throw MissingReference("FinishPoints has no child '" + GameController::DestinationLocation + "'");
  finish->setActive(true);
}

}  // namespace ov
