// Pause and resume, leaving the run, restarting it with the same job, and
// the lost run's game-over panel.
#include "presentation/AudioController.h"
#include "run/PlayController.h"
#include "state/GameController.h"
#include "vehicle/TruckVehicleController.h"

namespace ov {

Sequence PlayController::PauseCo() {
  PlayPanel->setActive(false);
  LoadingPanel->setActive(true);
  TruckVehicleController* truck = truckLayer();
  // The null test comes first because there may be no truck layer. OnResume takes the flag back
  // under the same condition.
  if (truck && truck->engineRunning) truck->StopTruckVol = true;
  // Game time stands still from here until OnResume, which is why the waits below count real
  // seconds.
  engine().setTimeScale(0);
  saveFuel();
  co_await waitRealSeconds(0.5);
  co_await waitFrame();
  co_await waitRealSeconds(0.5);
  LoadingPanel->setActive(false);
  PausePanel->setActive(true);
  // A step of 0 keeps the side and only brings the option colours and control layout up to date
  // for the panel.
  ChangeControlSide(0);
}

void PlayController::OnResume() {
  click();
  PlayPanel->setActive(true);
  PausePanel->setActive(false);
  // Goes back to the job description, so the next pause does not open on the controls section.
  showPauseSection(false);
  engine().setTimeScale(1);
  TruckVehicleController* truck = truckLayer();
  if (truck && truck->engineRunning) truck->StopTruckVol = false;
}

void PlayController::showPauseSection(bool controls) {
  ControlSideSection->setActive(controls);
  PauseJobDescriptionSection->setActive(!controls);
}

void PlayController::GoToScene(const std::string& SceneName) {
  click();
  LoadingPanel->setActive(true);
  // A run left from the pause panel still has a time scale of 0, which must not carry over into
  // the next scene.
  engine().setTimeScale(1);
  if (SceneName == "GamePlay") GameController::IsFromPlay = true;
  engine().requestGarbageCollection();
  engine().loadScene(SceneName);
}

void PlayController::IsRestarting() {
  click();
  engine().destroy(*Environment);
  engine().destroy(*MiniMapBase);
  LoadingText->text = "RESTARTING";
  LoadingSlider->setValue(10);
  LoadingPanel->setActive(true);
  // Tells handOver in the reloaded scene to fill in the same job from the values kept in
  // GameController, without a new cargo choice.
  GameController::IsRestarting = true;
  GoToScene(engine().activeScene());
}

void PlayController::restartIn(const char* mode) {
  // Stored in GameController before the reload, because this screen's own fields do not carry the
  // choice over.
  GameController::ToughOrEasyMode = mode;
  IsRestarting();
}

Sequence PlayController::OnGameOver() {
  // A run whose parking image is showing has already been completed by OnJobCompleteCo, so it gets
  // no game-over panel.
  if (ParkingImage->object().activeInHierarchy() && ParkingImage->enabled()) co_return;
  PlayPanel->setActive(false);
  co_await waitRealSeconds(1);
  LoadingPanel->setActive(true);
  co_await waitRealSeconds(0.1);
  co_await waitFrame();
  co_await waitRealSeconds(1.5);
  LoadingPanel->setActive(false);
  GameOverPanel->setActive(true);
}

}  // namespace ov
