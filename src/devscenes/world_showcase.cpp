/*
 * Sets up a scene with one truck and its trailer, then answers the buttons. Each button that
 * changes the cargo or the mode updates one setting and goes through loadCargo, which replaces the
 * whole set of models, so nothing done to the old load carries over. Tipping runs apart from this:
 * the button only starts a timer, and onFrame turns the elapsed time into a bed angle.
 */
#include "devscenes/world_showcase.h"

#include <cmath>

#include "content/assets/cargo_models.h"
#include "platform/engine.h"
#include "state/GameController.h"
#include "world/JobDetail.h"
#include "world/MiniMapFollower.h"
#include "world/ToggleStartingPoint.h"
#include "world/VehicleCargoSetup.h"

namespace ov::content {

void WorldShowcase::onFirstFrame() {
  Transform& start = startingPoints->GetStartingPoint();
  truck->transform().setPosition(start.position());
  truck->transform().setRotation(start.rotation());
  destination->setActive(true);  // its finish point is picked now
  miniMap->SetPlayer(truck->transform());
  loadCargo();
}

// Rebuilds the whole set of models on the bed (SetupCargo removes all but
// one), shows the chosen one and sets it up in the current mode.
void WorldShowcase::loadCargo() {
  for (auto* child : cargoHolder->transform().children()) engine().destroy(child->object());
  // The list refers to the models just destroyed, so it is emptied before the new copies go in.
  cargoSetup->MyCargoItems.clear();
  for (std::size_t i = 0; i < JobDetail::kCargoItemCount; ++i) {
    auto item = static_cast<JobDetail::CargoItems>(i);
    const Resource* model = engine().loadResource(cargoModelPath(item));
    if (!model) throw MissingReference("no cargo model '" + cargoModelPath(item) + "'");
    SceneObject& copy = engine().instantiate(*model, &cargoHolder->transform());
    copy.setActive(false);
    cargoSetup->MyCargoItems.emplace_back(copy);
  }
  cargoName_ = std::string(JobDetail::nameOf(static_cast<JobDetail::CargoItems>(cargoIndex)));
  cargoSetup->ShowCargo(cargoName_);
  cargoSetup->SetupCargo(cargoName_);
  refreshTexts();
}

void WorldShowcase::refreshTexts() {
  if (cargoText) cargoText->text = cargoName_ + "  (" + GameController::ToughOrEasyMode + ")";
  if (miniMapText) miniMapText->text = miniMap->MiniMapCameraPosition;
}

void WorldShowcase::OnNextCargo() {
  cargoIndex = (cargoIndex + 1) % static_cast<int>(JobDetail::kCargoItemCount);
  loadCargo();
}

void WorldShowcase::OnPreviousCargo() {
  int count = static_cast<int>(JobDetail::kCargoItemCount);
  // Adding count first keeps the left side from going negative: with 5 models, index 0 gives (0 +
  // 5 - 1) % 5 = 4, the last one.
  cargoIndex = (cargoIndex + count - 1) % count;
  loadCargo();
}

void WorldShowcase::OnMode(std::string mode) {
  // Must be set before loadCargo, which sets the new models up and writes the label by this mode.
  GameController::ToughOrEasyMode = mode;
  loadCargo();
}

void WorldShowcase::OnMiniMap() {
  miniMap->SetMiniMapPos();
  refreshTexts();
}

void WorldShowcase::OnTipTrailer() {
  // A press during a running tip is ignored, so the bed never jumps back to the start.
  if (tipTime_ < 0) tipTime_ = 0;
}

// The bed tips up and back down again over tipSeconds.
void WorldShowcase::onFrame() {
  if (tipTime_ < 0) return;
  tipTime_ += engine().time().deltaTime;
  float t = std::min(tipTime_ / tipSeconds, 1.0f);
  // Half a sine wave: with 28 degrees over 4 seconds the bed is at -28 after 2 seconds and level
  // again after 4. Capping t at 1 makes the last frame land on level however long it was.
  trailerBed->transform().setLocalEulerAngles({-tipDegrees * std::sin(t * kPi), 0, 0});
  if (t >= 1) tipTime_ = -1;
}

}  // namespace ov::content
