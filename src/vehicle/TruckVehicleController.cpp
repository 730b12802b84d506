/*
 * Connects the simulated truck to whichever screen it bound to at creation. Creation finds the
 * light groups and the screen, the first frame loads fuel and gauge ranges, and later frames and
 * physics steps push values out and raise warnings. Everything goes through screen(), which
 * depends on IsTutorial matching the one reference that is set. The warning and collision flags
 * act as latches, so a condition that lasts for many steps is reported once rather than in each of
 * them.
 */
#include "vehicle/TruckVehicleController.h"

#include <sstream>

#include "state/GameController.h"
#include "state/PrefKeys.h"

namespace ov {

namespace {
constexpr float kSeatBeltSpeed = 10;   // km/h
constexpr float kLowFuelLevel = 1;
constexpr int32_t kHardHitCharge = 5;  // gold
constexpr double kHardHitPause = 1;    // s of scaled time before the next charge
constexpr double kSoundFlagDelay = 1.5;  // s of real time
}  // namespace

// --- creation and frames --------------------------------------------------------

void TruckVehicleController::onVehicleCreate() {
  // Lets onVehicleCollision schedule the reset by name.
  defineOperation("Ac", [this] { Ac(); });
  // The groups must be found before the loop below can switch them off.
  findLightGroups();
  for (auto* group : {&BrakeLightHolder, &LeftIndicatorHolder, &RightIndicatorHolder, &LowHeadLightHodler,
                      &HighHeadLightHodler, &ReverseLightHolder})
    (*group)->setActive(false);
  bindScreen();
}

// The truck binds to the scene's screen controller once. A driving scene holds
// one; where a scene holds both kinds, "IsTruckTutorial" picks the tutorial's.
void TruckVehicleController::bindScreen() {
  bool tutorialWanted = engine().prefs().getString(pref::kIsTruckTutorial) == pref::kYes;
  std::vector<ScreenController*> screens = engine().findObjectsOfType<ScreenController>(true);
  if (screens.empty()) throw MissingReference("the truck finds no screen controller in the scene");
  // The first screen is the fallback when none is of the wanted kind. IsTutorial then follows the
  // screen actually bound, not the preference, so screen() never picks the empty reference.
  ScreenController* bound = screens.front();
  for (ScreenController* s : screens)
    if (s->isTutorialScreen() == tutorialWanted) {
      bound = s;
      break;
    }
  IsTutorial = bound->isTutorialScreen();
  playController.reset(IsTutorial ? nullptr : bound);
  truckTutorial.reset(IsTutorial ? bound : nullptr);
}

// Searches direct children only, by exact name, so the spelling here must match the scene's
// objects.
void TruckVehicleController::findLightGroups() {
  auto group = [&](const char* name) {
    for (Transform* child : LightsHolder->transform().children())
      if (child->object().name() == name) return Ref<SceneObject>(child->object());
    throw MissingReference(std::string("LightsHolder has no child '") + name + "'");
  };
  BrakeLightHolder = group("BrakeLightHolder");
  LeftIndicatorHolder = group("LeftIndicatorHolder");
  RightIndicatorHolder = group("RightIndicatorHolder");
  LowHeadLightHodler = group("LowHeadLightHodler");
  HighHeadLightHodler = group("HighHeadLightHodler");
  ReverseLightHolder = group("ReverseLightHolder");
}

// The key depends on the current truck, which gives each truck a fuel level of its own.
std::string TruckVehicleController::fuelKey() const {
  return pref::fuelKey(GameController::Instance().GetTruckData(kTruckDataCurrentTruck));
}

void TruckVehicleController::onVehicleFirstFrame() {
  ScreenController& display = screen();
  // The tutorial has no fuel gauge, so it leaves before the fuel is loaded and keeps the
  // controller's own tank and top speed.
  if (IsTutorial) {
    display.EngineRPMSlider->maxValue = maxEngineRPM;
    return;
  }
  fuelTankCapacity = GameController::ThisTruckTotalFuel;
  fuelTank = engine().prefs().getFloat(fuelKey());
  Slider& fuel = requiredFuelGauge();
  fuel.maxValue = fuelTankCapacity;
  // The gauge takes half the tank level, as it does in each later frame: 60 in the tank is shown
  // as 30.
  fuel.setValue(fuelTank * 0.5f);
  display.EngineRPMSlider->maxValue = maxEngineRPM;
  maxspeed = GameController::TruckMaxSpeed;
}

Slider& TruckVehicleController::requiredFuelGauge() const {
  Slider* fuel = screen().fuelGauge();
  if (!fuel) throw MissingReference("the run's screen has no fuel gauge");
  return *fuel;
}

void TruckVehicleController::onVehicleFrame() {
  ScreenController& display = screen();
  display.EngineRPMSlider->setValue(engineRPM);
  if (!IsTutorial) requiredFuelGauge().setValue(fuelTank * 0.5f);
  // A level of exactly 1 raises the warning, an empty tank does not. The flag is set in the
  // tutorial too, but its screen is not told.
  if (fuelTank > 0 && fuelTank <= kLowFuelLevel && !IsFuelWarning) {
    IsFuelWarning = true;
    if (!IsTutorial) display.OnLowFuel();
  }
}

// --- physics step -----------------------------------------------------------------

void TruckVehicleController::onEngineStepEnd() { checkSeatBelt(); }

void TruckVehicleController::checkSeatBelt() {
  {
    ScreenController& screen = this->screen();
    if (screen.IsSeatBeltFastened || StopTruckVol) return;
    // IsCheckingSeatBelt marks a warning in progress, so the two sequences start once when the
    // speed passes 10 km/h, not in every step above it. At exactly 10 the warning ends.
    if (speed > kSeatBeltSpeed) {
      if (!screen.IsCheckingSeatBelt) {
        screen.IsCheckingSeatBelt = true;
        screen.startSequence("FastenSeatBeltCo", screen.FastenSeatBeltCo());
        screen.startSequence("SeatBeltBlinking", screen.SeatBeltBlinking());
      }
    } else if (screen.IsCheckingSeatBelt) {
      screen.IsCheckingSeatBelt = false;
      screen.stopSequence("FastenSeatBeltCo");
      screen.stopSequence("SeatBeltBlinking");
      // Stopping can cut the blinking at any point, so the lamp is explicitly returned to red.
      screen.SeatbeltImage->color = Color(1, 0, 0, screen.transparency());
    }
  }
}

void TruckVehicleController::onClutchStepEnd() {
  screen().GearSlider->setValue(clamp01(clutchInput));
}

void TruckVehicleController::onVehicleCollision(const Collision& collision) {
  // Only hits above the threshold count. After a charge the gate stays shut for one second: of
  // hits at 0, 0.4 and 1.2 s, the first and third cost 5 gold each and the second is merely
  // logged.
  if (collision.relativeSpeed() <= minimumCollisionForce) return;
  std::ostringstream line;
  line << "Hard Hit" << minimumCollisionForce;
  engine().log().info(line.str());
  if (!gettingcollision) return;
  gettingcollision = false;
  // Charged to the run's screen this truck is bound to (the one its TruckPlayer refers to).
  if (!IsTutorial) screen().ChargeRecklessDriving(kHardHitCharge);
  callLater("Ac", kHardHitPause);
}

void TruckVehicleController::Ac() { gettingcollision = true; }

// --- engine -------------------------------------------------------------------------

void TruckVehicleController::showEngineLamps(bool on) {
  ScreenController& display = screen();
  display.EngineOff->setActive(!on);
  display.EngineOn->setActive(on);
  display.isEngineRunning = on;
}

void TruckVehicleController::KillEngine() {
  fuelInput = 0;
  engineRunning = false;
  showEngineLamps(false);
}

// The delayed start runs as a sequence; the instant one sets the fuel input and the running flag
// right here.
void TruckVehicleController::StartEngine(bool instantStart) {
  if (!instantStart) {
    startSequence("StartEngineDelayed", StartEngineDelayed());
    return;
  }
  fuelInput = 1;
  engineRunning = true;
  showEngineLamps(true);
}

Sequence TruckVehicleController::StartEngineDelayed() {
  // The lamps show "on" at once, before the engine runs.
  if (!IsTutorial) {
    SceneObject* arrow = screen().engineHintArrow();
    if (!arrow) throw MissingReference("the run's screen has no engine hint arrow");
    arrow->setActive(false);
  }
  showEngineLamps(true);
  // The qualified call runs the base sequence, which carries out the start itself; an unqualified
  // one would call this override again without end.
  co_await VehicleController::StartEngineDelayed();
}

void TruckVehicleController::KillOrStartEngine() {
  // The switch also decides whether the seat-belt check rests: the flag follows 1.5 s later, true
  // after a stop and false after a start.
  if (engineRunning) {
    KillEngine();
    startSequence("StopTruckSound", StopTruckSound(true));
  } else {
    StartEngine();
    startSequence("StopTruckSound", StopTruckSound(false));
  }
}

Sequence TruckVehicleController::StopTruckSound(bool _StopTruckVol) {
  co_await waitRealSeconds(kSoundFlagDelay);
  StopTruckVol = _StopTruckVol;
}

void TruckVehicleController::RefillFuelTank() {
  fuelTank = GameController::ThisTruckTotalFuel;
  // Stored at once, so the refill is what the next first frame loads for this truck.
  engine().prefs().setFloat(fuelKey(), fuelTank);
}

}  // namespace ov
