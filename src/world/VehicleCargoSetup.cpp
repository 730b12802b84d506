#include "world/VehicleCargoSetup.h"

#include "platform/engine.h"
#include "platform/physics.h"
#include "state/GameController.h"

namespace ov {

// Models already removed by an earlier SetupCargo are skipped: they are no
// longer part of the load.

void VehicleCargoSetup::ShowCargo(const std::string& cargoname) {
  for (auto& item : MyCargoItems)
    if (item) item->setActive(false);
  for (auto& item : MyCargoItems)
    if (item && item->name() == cargoname) item->setActive(true);
}

void VehicleCargoSetup::SetupCargo(const std::string& cargoitemname) {
  for (auto& item : MyCargoItems) {
    if (!item) continue;
    if (item->name() == cargoitemname) {
      item->setActive(true);
      if (GameController::ToughOrEasyMode == kEasyMode) startSequence("ModeSetupCo", ModeSetupCo(item));
    } else {
      engine().destroy(*item);
    }
  }
}

// Once the load has settled, its bodies go: it then rides with the trailer.
Sequence VehicleCargoSetup::ModeSetupCo(Ref<SceneObject> CargoItem) {
  co_await waitRealSeconds(kSettleSeconds);
  // The load's weight stays with the trailer that now carries it.
  Rigidbody* carrier = CargoItem->transform().parent() ? CargoItem->transform().parent()->object().getInParent<Rigidbody>() : nullptr;
  for (Rigidbody* body : CargoItem->getAllInChildren<Rigidbody>(true)) {
    if (carrier) carrier->mass += body->mass;
    engine().destroy(*body);
  }
}

}  // namespace ov
