/*
 * Turns key presses into changes on the active player vehicle, looked up anew each frame, and
 * skips the frame if it is not a TruckVehicleController. The toggles look the truck up again
 * without a check, so they rely on onFrame() having found one.
 */
#include "content/YardControls.h"

#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "vehicle/TruckVehicleController.h"

namespace ov::content {

namespace {
TruckVehicleController* playerTruck(Engine& e) {
  return dynamic_cast<TruckVehicleController*>(VehicleSystem::of(e).activePlayerVehicle());
}
}  // namespace

void YardControls::onCreate() {
  std::string key = pref::fuelKey(GameController::Instance().GetTruckData(kTruckDataCurrentTruck));
  // With fuel at 62, a stored level below 6.2 becomes 62, while 10 is left alone. A missing entry
  // reads as 0 and is filled as well.
  if (engine().prefs().getFloat(key, 0) < fuel * 0.1f) engine().prefs().setFloat(key, fuel);
}

void YardControls::onFrame() {
  Input& in = engine().input();
  auto* truck = playerTruck(engine());
  if (!truck) return;
  if (in.keyPressed("R")) toggleReverse();
  if (in.keyPressed("L")) {
    bool on = !truck->LowHeadLightHodler->activeSelf();
    truck->LowHeadLightHodler->setActive(on);
  }
  if (in.keyPressed("Z")) toggleIndicator(int(IndicatorsOn::Left));
  if (in.keyPressed("X")) toggleIndicator(int(IndicatorsOn::All));
  if (in.keyPressed("C")) toggleIndicator(int(IndicatorsOn::Right));
  truck->BrakeLightHolder->setActive(truck->effectiveBrake() > 0 || truck->handbrakeInput > 0);
  // The screens wrap the blink timer once a second.
  if (truck->indicatorTimer >= 1) truck->indicatorTimer = 0;
}

void YardControls::toggleReverse() {
  auto* truck = playerTruck(engine());
  // Direction 1 switches to -1; any other value goes back to 1.
  bool reverse = truck->direction == 1;
  truck->direction = reverse ? -1 : 1;
  truck->canGoReverseNow = reverse;
  truck->ReverseLightHolder->setActive(reverse);
}

void YardControls::toggleIndicator(int mode) {
  auto* truck = playerTruck(engine());
  auto wanted = static_cast<IndicatorsOn>(mode);
  // Pressing the key of the active mode switches it off; another key changes mode directly. The
  // timer restarts either way.
  truck->indicatorsOn = truck->indicatorsOn == wanted ? IndicatorsOn::Off : wanted;
  truck->indicatorTimer = 0;
}

}  // namespace ov::content
