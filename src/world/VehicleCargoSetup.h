#pragma once
// The cargo on the trailer: shows the model of the chosen job, removes the
// others, and in easy mode fixes the chosen load in place.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/sequence.h"

namespace ov {

class VehicleCargoSetup : public Component {
 public:
  static constexpr double kSettleSeconds = 2;  // real time before easy mode fixes the load

  std::vector<Ref<SceneObject>> MyCargoItems;  // one model per kind, named like it
  Ref<SceneObject> CargoSelectionCamera;       // preview camera, switched by the job flow

  void ShowCargo(const std::string& cargoname);
  void SetupCargo(const std::string& cargoitemname);

 private:
  Sequence ModeSetupCo(Ref<SceneObject> CargoItem);
};

}  // namespace ov
