#pragma once
// The World showcase's screen controller: places the truck at a starting
// point, opens the destination, starts the minimap, and lets the player
// switch the trailer's cargo, its difficulty and tip the trailer to see a
// tough load spill.
#include <string>

#include "platform/object.h"
#include "platform/ui.h"

namespace ov {
class ToggleStartingPoint;
class MiniMapFollower;
class VehicleCargoSetup;
}  // namespace ov

namespace ov::content {

class WorldShowcase : public Component {
 public:
  Ref<ToggleStartingPoint> startingPoints;
  Ref<SceneObject> truck;
  Ref<SceneObject> destination;
  Ref<MiniMapFollower> miniMap;
  Ref<VehicleCargoSetup> cargoSetup;
  Ref<SceneObject> cargoHolder;  // the models hang here, on the trailer bed
  Ref<SceneObject> trailerBed;   // tipped about its x axis
  Ref<Text> cargoText;
  Ref<Text> miniMapText;
  int cargoIndex = 0;
  float tipDegrees = 28;
  float tipSeconds = 4;

  void onFirstFrame() override;
  void onFrame() override;

  // Button handlers.
  void OnNextCargo();
  void OnPreviousCargo();
  void OnMode(std::string mode);  // "Easy" or "Tough"
  void OnMiniMap();
  void OnTipTrailer();

  const std::string& cargoName() const { return cargoName_; }

 private:
  void loadCargo();
  void refreshTexts();
  std::string cargoName_;
  float tipTime_ = -1;  // seconds into a tip, or < 0
};

}  // namespace ov::content
