// The job set-up chain: trailer, start, destination, job search, loading.
// Each confirm copies one choice into GameController; going back keeps them all.
#include "boot/SceneNames.h"
#include "home/GamePlayUIController.h"
#include "services/AnalyticsManager.h"
#include "state/GameController.h"

namespace ov {

// Starts the trailer step. The main panel is hidden here, before the sequence runs, and
// OnNextClickCo then shows the trailer panel and swaps the models.
void GamePlayUIController::OnNextClick() {
  click();
  setShown(MainScreenPanel, false);
  startSequence("OnNextClickCo", OnNextClickCo());
}

Sequence GamePlayUIController::OnNextClickCo() {
  // The truck models give way to the trailer models (the current trailer
  // has been shown since creation).
  setShown(TrailerSlectionPanel, true);
  setShown(VehiclesHolder, false);
  setShown(TrailersHolder, true);
  co_return;
}

// Moves the shown trailer by leftright, expected to be -1 or 1, and wraps at both ends.
// CurrentTrailer counts from 1, so the list is read at CurrentTrailer - 1. With 4 trailers, a step
// of 1 from 4 gives 5 and becomes 1, and a step of -1 from 1 gives 0 and becomes 4. The old model
// is hidden before the number changes, because afterwards its index is lost.
void GamePlayUIController::SelectTrailer(int leftright) {
  click();
  const int count = static_cast<int>(Trailers.size());
  setShown(Trailers.at(static_cast<size_t>(CurrentTrailer - 1)), false);
  CurrentTrailer += leftright;
  if (CurrentTrailer == 0) CurrentTrailer = count;
  else if (CurrentTrailer == count + 1) CurrentTrailer = 1;
  setShown(Trailers.at(static_cast<size_t>(CurrentTrailer - 1)), true);
}

void GamePlayUIController::SelectTrailerAndGo() {
  click();
  // Until this confirm, browsing changes only the controller's own number. The static copy is the
  // one that outlives this screen.
  GameController::CurrentTrailer = CurrentTrailer;
  setShown(TrailerSlectionPanel, false);
  setShown(LocationPanel, true);
}

void GamePlayUIController::SelectLocation(std::string obj) {
  click();
  StartingLocation = std::move(obj);
  setShown(LocationSelectedBtn, true);
  // Buttons and markers are matched to the choice by object name, so the string passed in must
  // equal those names exactly. The chosen button is disabled, which also enables the one chosen
  // before.
  for (auto& button : StartingLocationBtns) button->interactable = button->object().name() != StartingLocation;
  for (auto& marker : StartingLocationHighlighting) marker->setActive(marker->name() == StartingLocation);
}

namespace {

Text& startOrFinishText(SceneObject& marker) {
  SceneObject* label = marker.findChild("StartOrFinishText");
  Text* text = label ? label->get<Text>() : nullptr;
  // A marker without its label is a scene set-up error and is reported by name, so callers can use
  // the returned reference without a null check.
  if (!text) throw MissingReference("marker " + marker.name() + " has no StartOrFinishText text");
  return *text;
}

}  // namespace

void GamePlayUIController::LocationSelected() {
  click();
  GameController::StartingLocation = StartingLocation;
  // The start cannot also be the destination, so its button is hidden here. Setting all the
  // buttons also brings back one hidden for an earlier start.
  for (auto& button : DestinationLocationBtns) button->object().setActive(button->object().name() != StartingLocation);
  for (auto& marker : DestinationLocationHighlighting) {
    const bool start = marker->name() == StartingLocation;
    // Only the start marker stays on, and the other labels are emptied, so a FINISH left from an
    // earlier visit does not remain.
    marker->setActive(start);
    startOrFinishText(*marker).text = start ? "START" : "";
  }
  setShown(LocationPanel, false);
  setShown(DestinationPanel, true);
}

void GamePlayUIController::SelectDestination(std::string obj) {
  click();
  DestinationLocation = std::move(obj);
  setShown(DestinationSelectedBtn, true);
  for (auto& button : DestinationLocationBtns) button->interactable = button->object().name() != DestinationLocation;
  for (auto& marker : DestinationLocationHighlighting) {
    // Handles each marker by name: the new destination is lit, and any other marker except the
    // start is switched off, which clears the previous destination.
    if (marker->name() == DestinationLocation) {
      marker->setActive(true);
      startOrFinishText(*marker).text = "FINISH";
    } else if (marker->name() != StartingLocation) {
      marker->setActive(false);
      startOrFinishText(*marker).text = "";
    }  // the start keeps its "START"
  }
}

void GamePlayUIController::DestinationSelected() {
  click();
  GameController::DestinationLocation = DestinationLocation;
  setShown(DestinationPanel, false);
  setShown(SearchingJobPanel, true);
  setShown(JobSearchObj, true);  // the search finds the start and offers the job
}

void GamePlayUIController::LetsPlay() {
  click();
  startSequence("GoingInPlayModeCo", GoingInPlayModeCo());
}

Sequence GamePlayUIController::GoingInPlayModeCo() {
  // Records the choices, copies the truck's figures into GameController, then shows the loading
  // panel before changing scene. The figures must be set before loadScene, since they come from
  // this controller's tables.
  AnalyticsManager& analytics = AnalyticsManager::Instance();
  analytics.MostPlayedVehicle(TruckShowing);
  analytics.MostPlayedTrailer(CurrentTrailer);
  analytics.MostSelectedLocation(GameController::StartingLocation);
  engine().destroy(*MainEnvirnment);
  // TruckShowing indexes the tables directly, unlike CurrentTrailer, which counts from 1. Both
  // tables need an entry for every truck, as at() throws on an index beyond the end.
  const size_t truck = static_cast<size_t>(TruckShowing);
  GameController::ThisTruckTotalFuel = TruckFuelCapacity.at(truck);
  GameController::TruckMaxSpeed = TruckSpeed.at(truck);
  LoadingPanelText->text = "LOADING JOB";
  setShown(SearchingJobPanel, false);
  setShown(LoadingPanel, true);
  // The two waits give the loading panel 1.5 seconds in total before the scene change is
  // requested.
  co_await waitRealSeconds(0.5);
  LoadingSlider->setValue(10);
  co_await waitRealSeconds(1);
  engine().loadScene(scenes::kPlayMode);
}

}  // namespace ov
