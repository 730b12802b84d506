// Fuel on the run's screen: the low-fuel and empty-tank warnings, the fuel
// pop-up with its refill for gold and its rewarded video, the result message.
#include "platform/audio.h"
#include "presentation/AudioController.h"
#include "run/PlayController.h"
#include "services/AdsManager.h"
#include "state/GameController.h"
#include "state/Gold.h"
#include "state/PrefKeys.h"
#include "vehicle/TruckVehicleController.h"

namespace ov {

namespace {
// The success message in FreeGoldRewardedOrNot spells this amount out, so the two must change
// together.
constexpr int32_t kVideoGold = 25;
constexpr const char* kPlayFreeCash = "PlayFreeCash";
}  // namespace

// Every frame with a player vehicle: an empty tank opens the pop-up once per emptying.
void PlayController::onDrivingFrame(VehicleController& v) {
  // Only a level of exactly 0 counts as empty. The flag stops a new pop-up from starting on each
  // frame, and closing the pop-up does not clear it; a paid refill does.
  if (v.fuelTank == 0 && !IsFuelPopUpCoCalled) {
    IsFuelPopUpCoCalled = true;
    startSequence("FuelPopUpCo", FuelPopUpCo());
  }
}

// Refreshes the gold shown, then blinks the fuel image twice, red and white for half a second
// each. After these two seconds the image stays red and the sound stops. The waits use real time,
// so they do not depend on the game's time scale.
Sequence PlayController::FuelPopUpCo() {
  UpdateCash();
  AudioSource* sound = FuelImage->object().get<AudioSource>();
  if (sound) sound->play();
  FuelPopUp->setActive(true);
  for (int i = 0; i < 2; ++i) {
    FuelImage->color = Color(1, 0, 0, 1);
    co_await waitRealSeconds(0.5);
    FuelImage->color = Color(1, 1, 1, 1);
    co_await waitRealSeconds(0.5);
  }
  FuelImage->color = Color(1, 0, 0, 1);
  if (sound) sound->stop();
}

void PlayController::RefillFuelTank() {
  click();
  GameController& game = GameController::Instance();
  int32_t balance = game.GetTotalCash();
  // A balance equal to the price is enough: 100 gold against a price of 100 refills the tank and
  // leaves 0.
  if (balance < ReFillFuelTankAmount) {
    AudioController::Instance().PlaySFX("Error");
    FuelRefilledOrNOtText->text = kNotEnoughGold;
  } else {
    game.SetTotalCash(gold::subtract(balance, ReFillFuelTankAmount));
    UpdateCash();
    auto* truck = dynamic_cast<TruckVehicleController*>(&requireVehicle());
    if (!truck) throw MissingReference("the player vehicle has no fuel tank to refill");
    truck->RefillFuelTank();
    FuelRefilledOrNOtText->text = "FUEL TANK REFILLED";
    AudioController::Instance().PlaySFX("Achievement");
    FuelPopUp->setActive(false);
    // The refill undoes what the warning left behind: the red image, the sound and the flag, so
    // that the next empty tank opens the pop-up again.
    FuelImage->color = Color(1, 1, 1, 1);
    if (auto* sound = FuelImage->object().get<AudioSource>()) sound->stop();
    IsFuelPopUpCoCalled = false;
    stopSequence("FuelWarningCo");
  }
  startSequence("FuelRefilledOrNotCo", FuelRefilledOrNotCo());
}

void PlayController::WatchVideoAd() {
  click();
  AdsManager& ads = AdsManager::Instance();
  // The tag is set before the video is requested, so it is already in place when the outcome
  // arrives; FreeGoldRewardedOrNot clears it for both outcomes.
  ads.RewardedAdFor = kPlayFreeCash;
  ads.ShowRewardedVideoAd();
}

void PlayController::FreeGoldRewardedOrNot(bool isrewarded) {
  if (isrewarded) {
    AudioController::Instance().PlaySFX("Achievement");
    GameController& game = GameController::Instance();
    game.SetTotalCash(gold::add(game.GetTotalCash(), kVideoGold));
    // The gold is added to the balance first, so the refreshed texts show the new total. The tank
    // is not filled here; the player still has to press refill.
    UpdateCash();
    FuelRefilledOrNOtText->text = "25 GOLD BRICKS ADDED";
  } else {
    AudioController::Instance().PlaySFX("Error");
    FuelRefilledOrNOtText->text = "AD SKIPPED OR NOT AVAILABLE";
  }
  AdsManager::Instance().RewardedAdFor = "";
  startSequence("FuelRefilledOrNotCo", FuelRefilledOrNotCo());
}

Sequence PlayController::FuelRefilledOrNotCo() {
  FuelRefilledOrNot->setActive(true);
  co_await waitRealSeconds(2);
  FuelRefilledOrNot->setActive(false);
}

// The level under the current truck's fuel key (pause and job completion).
void PlayController::saveFuel() { engine().prefs().setFloat(currentTruckFuelKey(), requireVehicle().fuelTank); }

// The key is worked out from the current truck at each call, so a level is saved under the truck
// in use at that moment.
std::string PlayController::currentTruckFuelKey() const {
  return pref::fuelKey(GameController::Instance().GetTruckData(kTruckDataCurrentTruck));
}

}  // namespace ov
