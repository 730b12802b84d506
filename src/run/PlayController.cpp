/*
 * Runs the repeating seat-belt and fuel warnings and reveals the route and finish point once a
 * trailer is coupled. The warning loops have no exit of their own, so they run until their
 * sequence is stopped from outside.
 */
#include "run/PlayController.h"

#include "state/GameController.h"
#include "state/PrefKeys.h"

namespace ov {

// Read from the preferences at each call, so a changed setting shows at the next blink.
float PlayController::transparency() const {
  return engine().prefs().getFloat(pref::kTransparency, pref::kDefaultTransparency);
}

void PlayController::OnTrailerAttached() {
  std::string path = "MiniMap/" + GameController::StartingLocation + "/To" + GameController::DestinationLocation;
  const Resource* route = engine().loadResource(path);
  if (!route) throw MissingReference("no resource '" + path + "'");
  SceneObject& copy = engine().instantiate(*route);
  if (copy.transform().childCount() == 0) throw MissingReference("the route '" + path + "' has no child");
  copy.transform().child(0)->object().setActive(true);
  FinishPoints->setActive(true);
  Transform* finish = FinishPoints->transform().find(GameController::DestinationLocation);
  if (!finish) throw MissingReference("FinishPoints has no child '" + GameController::DestinationLocation + "'");
  finish->object().setActive(true);
}

// Plays the clip again every 4 seconds of real time, whatever the game's time scale.
Sequence PlayController::FastenSeatBeltCo() {
  for (;;) {
    SeatBeltAudioSource->clip = SeatBeltWarning;
    SeatBeltAudioSource->play();
    co_await waitRealSeconds(4);
  }
}

// One cycle lasts a second, half red and half white, with the opacity read anew for each half.
Sequence PlayController::SeatBeltBlinking() {
  for (;;) {
    SeatbeltImage->color = Color(1, 0, 0, transparency());
    co_await waitRealSeconds(0.5);
    SeatbeltImage->color = Color(1, 1, 1, transparency());
    co_await waitRealSeconds(0.5);
  }
}

Sequence PlayController::FuelWarningCo() {
  if (auto* sound = FuelImage->object().get<AudioSource>()) sound->play();
  for (;;) {
    FuelImage->color = Color(1, 0, 0, 1);
    co_await waitRealSeconds(0.5);
    FuelImage->color = Color(1, 1, 1, 1);
    co_await waitRealSeconds(0.5);
  }
}

}  // namespace ov
