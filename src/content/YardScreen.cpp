/*
 * Runs the seat-belt sound and lamp as sequences that loop until whatever runs them stops them,
 * blinks the fuel lamp, and answers a coupled trailer by showing the route line and finish zone of
 * the current job.
 */
#include "content/YardScreen.h"

#include "presentation/WarningLamp.h"
#include "state/GameController.h"

namespace ov::content {

Sequence YardScreen::FastenSeatBeltCo() {
  for (;;) {
    SeatBeltAudioSource->clip = SeatBeltWarning;
    SeatBeltAudioSource->play();
    co_await waitRealSeconds(4);
  }
}

Sequence YardScreen::SeatBeltBlinking() {
  for (;;) {
    SeatbeltImage->color = Color(1, 0, 0, transparency());
    co_await waitRealSeconds(0.5);
    SeatbeltImage->color = Color(1, 1, 1, transparency());
    co_await waitRealSeconds(0.5);
  }
}

void YardScreen::OnLowFuel() {
  // FuelWarningCo passes the image on unchecked, so a screen without a fuel lamp has to be stopped
  // here.
  if (FuelImage) startSequence("FuelWarningCo", FuelWarningCo());
}

Sequence YardScreen::FuelWarningCo() {
  return blinkWarningLamp(FuelImage);
}

void YardScreen::OnTrailerAttached() {
  ++trailerCouplings;
  std::string path = "MiniMap/" + GameController::StartingLocation + "/To" + GameController::DestinationLocation;
  // A pair of locations with no route resource skips only the line; the finish zone below still
  // opens.
  if (const Resource* route = engine().loadResource(path)) {
    SceneObject& copy = engine().instantiate(*route);
    if (Transform* line = copy.transform().child(0)) line->object().setActive(true);
  }
  if (!FinishPoints) return;
  FinishPoints->setActive(true);
  if (SceneObject* finish = FinishPoints->findChild(GameController::DestinationLocation)) finish->setActive(true);
}

}  // namespace ov::content
