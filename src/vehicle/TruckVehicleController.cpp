#include "vehicle/TruckVehicleController.h"

#include <sstream>

#include "run/PlayController.h"
#include "run/TruckPlayer.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "tutorial/TruckTutorial.h"

namespace ov {

namespace {
constexpr float kSeatBeltSpeed = 10;   // km/h
constexpr float kLowFuelLevel = 1;
constexpr int32_t kHardHitCharge = 5;  // gold
constexpr double kHardHitPause = 1;    // s of scaled time before the next charge
constexpr double kSoundFlagDelay = 1.5;  // s of real time
}  // namespace

template <class F>
void TruckVehicleController::withScreen(F&& f) {
  if (IsTutorial) f(*truckTutorial);
  else f(*playController);
}

// --- creation and frames --------------------------------------------------------

void TruckVehicleController::onVehicleCreate() {
  defineOperation("Ac", [this] { Ac(); });
  findLightGroups();
  for (auto* group : {&BrakeLightHolder, &LeftIndicatorHolder, &RightIndicatorHolder, &LowHeadLightHodler,
                      &HighHeadLightHodler, &ReverseLightHolder})
    (*group)->setActive(false);
  if (engine().prefs().getString(pref::kIsTruckTutorial) == pref::kYes) {
    IsTutorial = true;
    truckTutorial.reset(engine().findObjectOfType<TruckTutorial>());
    if (!truckTutorial) throw MissingReference("the tutorial truck finds no TruckTutorial in the scene");
  } else {
    IsTutorial = false;
    playController.reset(engine().findObjectOfType<PlayController>());
    if (!playController) throw MissingReference("the truck finds no PlayController in the scene");
  }
}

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

std::string TruckVehicleController::fuelKey() const {
  return pref::fuelKey(GameController::Instance().GetTruckData(kTruckDataCurrentTruck));
}

void TruckVehicleController::onVehicleFirstFrame() {
  if (IsTutorial) {
    truckTutorial->EngineRPMSlider->maxValue = maxEngineRPM;
    return;
  }
  fuelTankCapacity = GameController::ThisTruckTotalFuel;
  fuelTank = engine().prefs().getFloat(fuelKey(), 0.0f);
  PlayController& screen = *playController;
  screen.FuelSlider->maxValue = fuelTankCapacity;
  screen.FuelSlider->setValue(fuelTank * 0.5f);
  screen.EngineRPMSlider->maxValue = maxEngineRPM;
  maxspeed = GameController::TruckMaxSpeed;
}

void TruckVehicleController::onVehicleFrame() {
  if (IsTutorial) {
    truckTutorial->EngineRPMSlider->setValue(engineRPM);
  } else {
    playController->EngineRPMSlider->setValue(engineRPM);
    playController->FuelSlider->setValue(fuelTank * 0.5f);
  }
  if (fuelTank > 0 && fuelTank <= kLowFuelLevel && !IsFuelWarning) {
    IsFuelWarning = true;
    if (!IsTutorial) playController->startSequence("FuelWarningCo", playController->FuelWarningCo());
  }
}

// --- physics step -----------------------------------------------------------------

void TruckVehicleController::onEngineStepEnd() { checkSeatBelt(); }

void TruckVehicleController::checkSeatBelt() {
  withScreen([&](auto& screen) {
    if (screen.IsSeatBeltFastened || StopTruckVol) return;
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
      float alpha = engine().prefs().getFloat(pref::kTransparency, pref::kDefaultTransparency);
      screen.SeatbeltImage->color = Color(1, 0, 0, alpha);
    }
  });
}

void TruckVehicleController::onClutchStepEnd() {
  withScreen([&](auto& screen) { screen.GearSlider->setValue(clamp01(clutchInput)); });
}

void TruckVehicleController::onVehicleCollision(const Collision& collision) {
  if (collision.relativeSpeed() <= minimumCollisionForce) return;
  std::ostringstream line;
  line << "Hard Hit" << minimumCollisionForce;
  engine().log().info(line.str());
  if (!gettingcollision) return;
  gettingcollision = false;
  if (!IsTutorial) {
    auto* player = get<TruckPlayer>();
    if (!player) throw MissingReference("the truck has no TruckPlayer");
    player->playController->RecklessDeduction += kHardHitCharge;
  }
  callLater("Ac", kHardHitPause);
}

void TruckVehicleController::Ac() { gettingcollision = true; }

// --- engine -------------------------------------------------------------------------

void TruckVehicleController::showEngineLamps(bool on) {
  withScreen([&](auto& screen) {
    screen.EngineOff->setActive(!on);
    screen.EngineOn->setActive(on);
    screen.isEngineRunning = on;
  });
}

void TruckVehicleController::KillEngine() {
  fuelInput = 0;
  engineRunning = false;
  showEngineLamps(false);
}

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
  if (!IsTutorial) playController->EngineArrowIndicator->setActive(false);
  showEngineLamps(true);
  co_await VehicleController::StartEngineDelayed();
}

void TruckVehicleController::KillOrStartEngine() {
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
  engine().prefs().setFloat(fuelKey(), fuelTank);
}

}  // namespace ov
