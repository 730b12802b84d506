#pragma once
// The game's own layer on the vehicle controller: binds the truck to the
// scene's screen controller (the run's or the tutorial's), loads and refills
// the fuel, raises the low-fuel and seat-belt warnings, charges hard
// collisions to the job, owns the light groups and drives the engine lamps
// and gauges.
#include "platform/vehicle.h"
#include "vehicle/ScreenController.h"

namespace ov {

class TruckVehicleController : public VehicleController {
 public:
  // The bound screen: playController in a run, truckTutorial in the tutorial
  // (the other stays empty).
  Ref<ScreenController> playController;
  Ref<ScreenController> truckTutorial;
  Ref<SceneObject> LightsHolder;
  Ref<SceneObject> BrakeLightHolder;
  Ref<SceneObject> LeftIndicatorHolder;
  Ref<SceneObject> RightIndicatorHolder;
  Ref<SceneObject> LowHeadLightHodler;
  Ref<SceneObject> HighHeadLightHodler;
  Ref<SceneObject> ReverseLightHolder;
  bool IsTutorial = false;
  bool StopTruckVol = true;  // while true the seat-belt check rests
  bool IsFuelWarning = false;
  bool gettingcollision = true;

  // The screen this truck is bound to (found once, at creation).
  ScreenController& screen() const { return IsTutorial ? *truckTutorial : *playController; }

  // Fills the tank and stores the level under the truck's fuel key.
  void RefillFuelTank();
  // 1.5 s of real time after it starts, StopTruckVol := the argument.
  Sequence StopTruckSound(bool _StopTruckVol);
  // A hard collision may be charged again.
  void Ac();

  void KillEngine() override;
  using VehicleController::StartEngine;
  void StartEngine(bool instantStart) override;
  Sequence StartEngineDelayed() override;
  void KillOrStartEngine() override;

 protected:
  void onVehicleCreate() override;
  void onVehicleFirstFrame() override;
  void onVehicleFrame() override;
  void onEngineStepEnd() override;
  void onClutchStepEnd() override;
  void onVehicleCollision(const Collision& collision) override;

 private:
  void findLightGroups();
  void showEngineLamps(bool on);
  void checkSeatBelt();
  std::string fuelKey() const;
  void bindScreen();
  Slider& requiredFuelGauge() const;
};

}  // namespace ov
