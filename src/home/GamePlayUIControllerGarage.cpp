// The garage: browsing the fleet, the property read-outs, buying with gold
// and choosing the truck to drive. Ownership and the current truck live in
// the save file; every call below reads or rewrites it at once.
#include "home/GamePlayUIController.h"
#include "state/GameController.h"
#include "state/Gold.h"

namespace ov {

// Reads all five values before touching the screen, so a list too short for this truck throws
// while the old figures are still complete. The three arrays are matched by position: entry 2 is
// torque in each, so a new property needs the same place in all of them.
void GamePlayUIController::TruckProperties() {
  const size_t i = static_cast<size_t>(TruckShowing);
  const float values[] = {TruckWeight.at(i), TruckSpeed.at(i), TruckTorque.at(i), TruckRpm.at(i),
                          TruckFuelCapacity.at(i)};
  Ref<Text>* texts[] = {&TruckWeightText, &TruckSpeedText, &TruckTorqueText, &TruckRpmText, &TruckFuelCapacityText};
  Ref<Slider>* sliders[] = {&TruckWeightSlider, &TruckSpeedSlider, &TruckTorqueSlider, &TruckRpmSlider,
                            &TruckFuelCapacitySlider};
  for (size_t k = 0; k < 5; ++k) (*texts[k])->text = shortestDecimal(values[k]);
  for (size_t k = 0; k < 5; ++k) (*sliders[k])->setValue(values[k]);
}

void GamePlayUIController::TOnChangeTruckClick() {
  playSfx("Transition");
  setShown(FooterChangeAndUpgradeTruck, false);
  setShown(FooterChangeTruck, true);
}

void GamePlayUIController::TOnUpgradeTruckClick() {
  playSfx("Transition");
  setShown(FooterChangeAndUpgradeTruck, false);
}

void GamePlayUIController::TViewTrucks(int LeftOrRight) {
  click();
  // Has to come before TruckShowing changes, since showTruck hides the truck at the current index.
  showTruck(false);
  const int count = static_cast<int>(Trucks.size());
  TruckShowing += LeftOrRight;
  // Wraps one step past either end: with 5 trucks, 0 - 1 becomes 4 and 4 + 1 becomes 0. Larger
  // steps could jump over both tests, so callers pass -1 or 1.
  if (TruckShowing == -1) TruckShowing = count - 1;
  else if (TruckShowing == count) TruckShowing = 0;
  showTruck(true);
  CurrentTruckNmbrText->text = truckLabel();
  TruckProperties();

  GameController& game = GameController::Instance();
  if (game.GetThisTruckUnlockedOrNot(TruckShowing)) {
    const bool current = TruckShowing == game.GetTruckData(kTruckDataCurrentTruck);
    // An owned truck shows exactly one of the two: "selected" if it is the current one, "select"
    // otherwise.
    setShown(SelectTruckObj, !current);
    setShown(SelectedTruckObj, current);
    setShown(BuyWithCashObj, false);
  } else {
    // Select and selected keep the state they had for the previous truck.
    Text* price = BuyWithCashObj->getInChildren<Text>(true);
    // The price text is looked for among inactive objects too, because the button may still be
    // hidden at this point.
    if (!price) throw MissingReference("BuyWithCashObj has no price text");
    price->text = std::to_string(TruckUnlockedCashPrice.at(static_cast<size_t>(TruckShowing)));
    setShown(BuyWithCashObj, true);
  }
}

void GamePlayUIController::TSelectThisTruck() {
  GameController::Instance().SetCurrentTruck(TruckShowing);
  setShown(SelectTruckObj, false);
  setShown(SelectedTruckObj, true);
}

void GamePlayUIController::TPurchaseThisTruckWithCash() {
  GameController& game = GameController::Instance();
  const int32_t price = TruckUnlockedCashPrice.at(static_cast<size_t>(TruckShowing));
  // Gold equal to the price is enough: 500 for a price of 500 passes and leaves 0. A refusal
  // returns before anything is written.
  if (game.GetTotalCash() < price) {
    playSfx("Error");
    NotEnoughCurrency("NOT ENOUGH GOLD");
    return;
  }
  playSfx("Achievement");
  game.SetUnlockThisTruck(TruckShowing);             // first write: the unlock
  game.SetTotalCash(gold::subtract(game.GetTotalCash(), price));    // second write: the payment
  setShown(BuyWithCashObj, false);
  // A bought truck becomes the current one at once, which also sets the buttons. The gold labels
  // come last so that they show the reduced balance.
  TSelectThisTruck();
  UpdateCash();
}

// The message stays up until BackFrom is called with "NotEnoughCurrency".
void GamePlayUIController::NotEnoughCurrency(std::string message) {
  NotEnoughCurrencyText->text = std::move(message);
  setShown(NotEnoughCurrenyObj, true);
}

void GamePlayUIController::TTakeScreenshotOfTruck() { click(); }

}  // namespace ov
