#include "content/components/playmode_handover.h"

#include "state/GameController.h"
#include "state/PrefKeys.h"

namespace ov::content {

void PlayModeHandOver::onCreate() {
  if (!world || world->locations.size() < 2) throw std::runtime_error("the driving scene needs a world with two locations");
  if (!world->location(GameController::StartingLocation)) GameController::StartingLocation = world->locations[0].name;
  // A destination equal to the start is a job of its own (the route has no
  // road, the job ends in the start's finish zone); only an unknown one, as a
  // run opened straight from the command line has, is replaced.
  if (!world->location(GameController::DestinationLocation))
    for (const LocationEntry& l : world->locations)
      if (l.name != GameController::StartingLocation) {
        GameController::DestinationLocation = l.name;
        break;
      }
  if (GameController::CurrentTrailer < 1) GameController::CurrentTrailer = 1;
  int32_t index = GameController::Instance().GetTruckData(kTruckDataCurrentTruck);
  const auto& fleet = fleetTable();
  if (index >= 0 && static_cast<size_t>(index) < fleet.size()) {
    const TruckEntry& truck = fleet[static_cast<size_t>(index)];
    if (GameController::ThisTruckTotalFuel <= 0) GameController::ThisTruckTotalFuel = truck.TruckFuelCapacity;
    if (GameController::TruckMaxSpeed <= 0) GameController::TruckMaxSpeed = truck.TruckSpeed;
  }
  std::string key = pref::fuelKey(index);
  if (!engine().prefs().hasKey(key)) engine().prefs().setFloat(key, GameController::ThisTruckTotalFuel);
}

}  // namespace ov::content
