/*
 * Runs the tutorial scene on top of DrivingScreen, from its loading panel to the return home.
 * onCreate() starts StartingCo(), which steps the loading bar, ties the camera to the truck and
 * opens the first instruction panel. From then on buttons drive it: "LoadingHome" closes the
 * instructions and "LetsGo" starts the timed change of scene. A missing truck controller, minimap
 * follower or walk-through throws MissingReference at the point where it is needed.
 */
#include "tutorial/TruckTutorial.h"

#include "boot/SceneNames.h"
#include "platform/render.h"
#include "platform/vehicle.h"
#include "run/TruckPlayer.h"
#include "state/PrefKeys.h"
#include "tutorial/TruckTutorialWalkThrough.h"
#include "world/MiniMapFollower.h"

namespace ov {

namespace {
constexpr float kNearClip = 0.1f;
}  // namespace

// Set in the constructor, so the tutorial's settings are in place before DrivingScreen::onCreate()
// runs.
TruckTutorial::TruckTutorial() { settings = DrivingScreenSettings::forTutorial(); }

void TruckTutorial::onCreate() {
  DrivingScreen::onCreate();
  // Read here and not in the constructor, so a dragvalue set between the two still counts.
  settings.handBrakeDragStep = dragvalue;
  engine().requestGarbageCollection();  // what the previous scene left behind
  startSequence("StartingCo", StartingCo());
}

void TruckTutorial::onFirstFrame() {
  DriveText->color = red();
  ReverseText->color = white();
  auto* follower = engine().findObjectOfType<MiniMapFollower>(true);
  if (!follower) throw MissingReference("the tutorial scene has no minimap follower");
  follower->SetPlayer(Truck->transform());
}

// --- loading -------------------------------------------------------------------------

// Real-time waits: the loading runs whatever the time scale.
Sequence TruckTutorial::StartingCo() {
  LoadingText->text = "LOADING TUTORIAL";
  LoadingPanel->setActive(true);
  // The bar shows fixed steps, not measured progress: six waits of 0.1 s here, two more below and
  // a last one of 1 s make about 1.8 s in all.
  for (float progress : {10.0f, 40.0f, 50.0f, 60.0f, 65.0f, 70.0f}) {
    LoadingSlider->setValue(progress);
    co_await waitRealSeconds(0.1);
  }
  // Done while the loading panel is still up, so the camera has its target before the driving view
  // is uncovered.
  prepareTruckAndCamera();
  LoadingSlider->setValue(75);
  co_await waitRealSeconds(0.1);
  LoadingSlider->setValue(90);
  co_await waitRealSeconds(0.1);
  LoadingSlider->setValue(100);
  co_await waitRealSeconds(1);
  showMaxSpeed();
  LoadingPanel->setActive(false);
  PlayPanel->setActive(true);
  TempInstructionsHolder->setActive(true);
  // Comes last, so the play panel and the instructions' holder are already active when the first
  // panel is switched on.
  showFirstInstruction();
}

// The tutorial always teaches the steering wheel; the player's own choice
// stays stored for the runs.
void TruckTutorial::prepareTruckAndCamera() {
  auto* truck = Truck->get<VehicleController>();
  if (!truck) throw MissingReference("the tutorial truck has no vehicle controller");
  VehicleCamera& rig = vehicleCamera();
  rig.SetTarget(truck);
  // A rig without a camera is accepted; it only misses the near clip distance.
  if (Camera* camera = rig.camera()) camera->nearClip = kNearClip;
  VehicleSystem::of(engine()).mobileController = MobileController::SteeringWheel;
}

void TruckTutorial::showFirstInstruction() {
  auto* walk = get<TruckTutorialWalkThrough>();
  if (!walk) throw MissingReference("the tutorial's object has no walk-through");
  // front() on an empty list is undefined behaviour, so this check has to come first.
  if (walk->Instructions.empty()) throw MissingReference("the walk-through has no instruction panels");
  walk->Instructions.front()->setActive(true);
}

// --- the tutorial's own buttons ------------------------------------------------------------

bool TruckTutorial::handleButton(const std::string& btnname) {
  // Despite its name, "LoadingHome" loads nothing: it ends the instructions and shows LetsGo,
  // whose button starts the loading.
  if (btnname == "LoadingHome") finishInstructions();
  else if (btnname == "LetsGo") leaveForHome();
  else return DrivingScreen::handleButton(btnname);
  // Reached only for the two names handled above; for any other name the base screen's answer is
  // returned.
  return true;
}

// Stored before LetsGo shows: quitting now never brings the tutorial back.
void TruckTutorial::finishInstructions() {
  TempInstructionsHolder->setActive(false);
  engine().prefs().setString(pref::kIsTruckTutorial, pref::kNo);
  LetsGo->setActive(true);
}

void TruckTutorial::leaveForHome() {
  click();
  PlayPanel->setActive(false);
  LoadingText->text = "LOADING HOME";
  LoadingPanel->setActive(true);
  startSequence("LoadGamePlaySceneCo", LoadGamePlaySceneCo());
}

// Two waits of a second with a frame between them keep the "LOADING HOME" panel up for about two
// seconds before the scene changes.
Sequence TruckTutorial::LoadGamePlaySceneCo() {
  co_await waitSeconds(1);
  co_await waitFrame();
  co_await waitSeconds(1);
  engine().loadScene(scenes::kGamePlay);
}

// --- camera anchors and coupling -------------------------------------------------------------

void TruckTutorial::FixedCamera(int number) {
  // The last anchor is dereferenced here, so WheelCameraPosition must be set whichever number is
  // asked for.
  moveToFixedCameraAnchor(number, OldWheelcamPos, FrontCameraPosition, RightSideCameraPoition, LeftSideCameraPosition,
                          TopCameraPosition, *WheelCameraPosition);
}

void TruckTutorial::OnTrailerAttached() { startSequence("OnTrailerAttached", OnTrailerAttachedCo()); }

// The co_return makes this a coroutine, so it yields a valid Sequence that ends without doing
// anything: coupling the trailer adds no step in the tutorial.
Sequence TruckTutorial::OnTrailerAttachedCo() { co_return; }

}  // namespace ov
