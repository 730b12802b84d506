// The run's start-up: the staged loading sequence that builds the world,
// places the trailer and the truck, prepares the display and sets the sky.

#include "platform/sky.h"
#include "platform/tween.h"
#include "run/GamePlayVehiclesHandler.h"
#include "run/PlayController.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "vehicle/TrailerScriptUpdated.h"
#include "world/SkyTables.h"

namespace ov {

namespace {
// StartingCo waits this long seven times and kSkyWait once, so loading takes at least 2.7 s
// whatever the work costs.
constexpr double kStageWait = 0.1;  // s of real time between stages
constexpr double kSkyWait = 2;
}  // namespace

PlayController::PlayController() = default;

// The time scale may have been left at 0, as the cargo zone does, so it is set back to 1 before
// the loading sequence starts.
void PlayController::onCreate() {
  DrivingScreen::onCreate();
  engine().setTimeScale(1);
  engine().requestGarbageCollection();
  startSequence("StartingCo", StartingCo());
}

void PlayController::onFirstFrame() {
  GameController::Instance().IsGameOver = false;
  showGearColours(true);
  LoadingText->text = "LOADING JOB";
  CameraNumberText->text = std::to_string(CameraNumber) + "/7";
}

// Spreads the loading over several waits so the slider can move between steps. The world is
// created first, the trailer and truck after it, and handOver comes last because it hides the
// loading panel and may resume a restarted job.
Sequence PlayController::StartingCo() {
  auto stage = [this](float slider) { LoadingSlider->setValue(slider); };
  loadEnvironment();
  stage(25);
  co_await waitRealSeconds(kStageWait);
  stage(40);
  co_await waitRealSeconds(kStageWait);
  stage(50);
  co_await waitRealSeconds(kStageWait);
  stage(65);
  co_await waitRealSeconds(kStageWait);
  MiniMapBase->setActive(true);
  stage(70);
  co_await waitRealSeconds(kStageWait);
  placeControlsTrailerAndTruck();
  stage(75);
  co_await waitRealSeconds(kStageWait);
  RefillAmountText->text = "REFILL WITH " + std::to_string(ReFillFuelTankAmount) + " GOLD";
  UpdateCash();
  // Drawn once per start-up and kept until OnJobCompleteCo adds it to the job's total.
  OnTimeBonus = engine().random().between(10, 49);
  stage(90);
  co_await waitRealSeconds(kStageWait);
  stage(100);
  applySky();
  co_await waitRealSeconds(kSkyWait);
  handOver();
}

// Stage 0: the world.
void PlayController::loadEnvironment() {
  LoadingPanel->setActive(true);
  LoadingSlider->setValue(10);
  const Resource* world = engine().loadResource("GamePlay/Environment");
  if (!world) throw MissingReference("no resource 'GamePlay/Environment'");
  SceneObject& copy = engine().instantiate(*world);
  copy.setName("Environment");
  Environment = copy;
  copy.setActive(true);
}

// Stage 5: the controls, the trailer at its marker and the truck.
void PlayController::placeControlsTrailerAndTruck() {
  Engine& e = engine();
  // Any stored value other than the left side, a missing preference included, selects side 2.
  CurrentControlSide = e.prefs().getString(pref::kControlSide) == pref::kSideLeft ? 1 : 2;
  ChangeControlSide(0);
  std::string scheme = e.prefs().getString(pref::kSteeringControl);
  // A stored scheme that matches none of the three makes no call, so the control buttons keep
  // their present state.
  if (scheme == pref::kSteeringArrows) SetControlBtns(true, false, false);
  else if (scheme == pref::kSteeringWheel) SetControlBtns(false, true, false);
  else if (scheme == pref::kSteeringTilt) SetControlBtns(false, false, true);

  // The trailer number is part of the resource name: CurrentTrailer 3 loads "Trailers/Trailer3".
  std::string path = "Trailers/Trailer" + std::to_string(GameController::CurrentTrailer);
  const Resource* trailerResource = e.loadResource(path);
  if (!trailerResource) throw MissingReference("no resource '" + path + "'");
  SceneObject& trailer = e.instantiate(*trailerResource);
  // The marker is found by name, so StartingLocation must match a child of CargoTrailerPositions
  // exactly.
  SceneObject* marker = CargoTrailerPositions->findChild(GameController::StartingLocation);
  if (!marker) throw MissingReference("CargoTrailerPositions has no child '" + GameController::StartingLocation + "'");
  auto* script = trailer.get<TrailerScriptUpdated>();
  // Raises the trailer by its own offset: a marker at height 10 with ydiff 0.5 puts it at 10.5. A
  // trailer without the script sits at the marker's height.
  float ydiff = script ? script->ydiff : 0;
  trailer.transform().setPosition(marker->transform().position() + Vec3{0, ydiff, 0});
  trailer.transform().setRotation(marker->transform().localRotation());
  trailer.setActive(true);
  // trailerCoupled reads the coupling state through this reference.
  placedTrailer_ = trailer;

  _GamePlayVehiclesHandler->SetUpVehicle();
}

// Stage 7: the stored time of day and weather, on a sky that holds still.
void PlayController::applySky() {
  auto* sky = engine().findObjectOfType<SkySystem>(true);
  if (!sky) throw MissingReference("the scene has no sky system");
  holdSky(*sky);
  setSkyClockFor(*sky, engine().prefs().getString(pref::kTimeOfDay));
  setSkyWeatherFor(*sky, engine().prefs().getString(pref::kWeather));
}

// Stage 8: from the loading panel to play.
void PlayController::handOver() {
  LoadingPanel->setActive(false);
  PlayPanel->setActive(true);
  LoadingText->text = "LOADING GAME ASSETS";
  markMiniMapLocations();
  showCameraHint();
  // The flag is cleared as it is used, so it serves one restart only. Index, title and locations
  // still stand in GameController, which lets FillJobDetails take the job up again without the
  // cargo and mode panels.
  if (GameController::IsRestarting) {
    GameController::IsRestarting = false;
    FillJobDetails();
    PlayPanel->setActive(true);
  }
}

// Activates and captions the markers named after the start and the destination; others are left
// untouched, not hidden. The start is tested first, so if both locations had the same name the
// marker would read "START".
void PlayController::markMiniMapLocations() {
  for (auto& marker : MiniMapBigLocations) {
    const char* caption = nullptr;
    if (marker->name() == GameController::StartingLocation) caption = "START";
    else if (marker->name() == GameController::DestinationLocation) caption = "FINISH";
    if (!caption) continue;
    marker->setActive(true);
    SceneObject* text = marker->findChild("Text");
    Text* label = text ? text->get<Text>() : nullptr;
    if (!label) throw MissingReference("the minimap marker '" + marker->name() + "' has no child 'Text'");
    label->text = caption;
  }
}

// Copies the balance into the texts once; they do not follow later changes, so it has to be called
// again after gold is earned or spent.
void PlayController::UpdateCash() {
  for (auto& text : TotalCashText) text->text = std::to_string(GameController::Instance().GetTotalCash());
}

}  // namespace ov
