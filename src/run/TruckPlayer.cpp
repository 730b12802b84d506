/*
 * Turns the truck's contact with tagged trigger zones into run events and supplies the
 * trailer-dependent camera and coupling settings. On creation it looks up the run's PlayController
 * and the truck's controller, and the zone handlers then pass finish, fuel and cargo events to
 * that screen. Mud and water act directly on the active player vehicle's drag. The trailer number,
 * counted from 1, selects both the camera settings and the coupling position, and GameController
 * holds the current one.
 */
#include "run/TruckPlayer.h"

#include "platform/physics.h"
#include "platform/vehicle.h"
#include "run/PlayController.h"
#include "state/GameController.h"
#include "vehicle/TruckVehicleController.h"

namespace ov {

namespace {
constexpr float kMudDrag = 1;
constexpr float kRestingDrag = 0.05f;

// Shared by the stay and exit handlers, so the zones that raise the drag are the same ones that
// restore it.
bool slows(const Collider& zone) { return zone.object().compareTag("MudPatch") || zone.object().compareTag("water"); }
}  // namespace

// Either reference may stay empty: the zone handlers test for that. The vehicle camera, however,
// must exist, or CameraConfig throws.
void TruckPlayer::onCreate() {
  playController.reset(engine().findObjectOfType<PlayController>(true));
  carController.reset(getInParent<TruckVehicleController>());
  CameraConfig(CamDistance, CamHeight);
}

PlayController& TruckPlayer::run() const {
  if (!playController) throw MissingReference("the truck's TruckPlayer has no PlayController");
  return *playController;
}

// Each zone fires once. In a scene without a run (the test yard, free
// driving) there is no job to finish or choose and no gold to pay with: the
// finish zone just goes out and a fuel station fills the tank.
void TruckPlayer::onTriggerEnter(Collider& other) {
  SceneObject& zone = other.object();
  if (zone.compareTag("FinishPoint")) {
    zone.setActive(false);
    if (!playController) return;
    PlayController& screen = run();
    // The sequence is started on the screen, not on the truck, so the screen runs it.
    screen.startSequence("OnJobCompleteCo", screen.OnJobCompleteCo());
  } else if (zone.compareTag("RefillPetrol")) {
    zone.setActive(false);
    if (!playController) {
      if (carController) carController->RefillFuelTank();
      return;
    }
    run().FuelPopUpCloseBtn->setActive(true);
    run().FuelPopUp->setActive(true);
  } else if (zone.compareTag("SelectCargo")) {
    zone.setActive(false);
    if (!playController) return;
    // Time and the truck's body are frozen before the panel opens; PlayController::letsPlay undoes
    // both.
    engine().setTimeScale(0);
    if (carController) carController->rigid->isKinematic = true;
    run().OnBtnClick("JobCargoSelectionPanel");
  }
}

// Sets the drag again on each call. With two overlapping zones, leaving one restores 0.05, and the
// next stay call from the other brings back 1.
void TruckPlayer::onTriggerStay(Collider& other) {
  if (!slows(other)) return;
  if (VehicleController* v = VehicleSystem::of(engine()).activePlayerVehicle()) v->rigid->drag = kMudDrag;
}

void TruckPlayer::onTriggerExit(Collider& other) {
  if (!slows(other)) return;
  if (VehicleController* v = VehicleSystem::of(engine()).activePlayerVehicle()) v->rigid->drag = kRestingDrag;
}

void TruckPlayer::CameraConfig(float distance, float height) {
  auto* camera = engine().findObjectOfType<VehicleCamera>();
  if (!camera) throw MissingReference("the scene has no vehicle camera");
  camera->TPSDistance = distance;
  camera->TPSHeight = height;
}

// Trailer numbers start at 1 and the list at 0: with 3 entries, trailer 3 reads index 2, while 0
// and 4 throw. The subtraction turns 0 into a huge index, but the test below catches it before any
// access.
void TruckPlayer::CameraConfig() {
  size_t index = static_cast<size_t>(GameController::CurrentTrailer - 1);
  if (GameController::CurrentTrailer < 1 || index >= _TrailerCameraConfigure.size())
    throw std::out_of_range("no camera settings for trailer " + std::to_string(GameController::CurrentTrailer));
  const auto& config = _TrailerCameraConfigure[index];
  CameraConfig(config.TrolleyCamDistance, config.TrolleyCamHeight);
}

void moveToFixedCameraAnchor(int number, const Ref<SceneObject>& oldWheel, const Ref<SceneObject>& front,
                             const Ref<SceneObject>& right, const Ref<SceneObject>& left, const Ref<SceneObject>& top,
                             SceneObject& wheelCamera) {
  const Ref<SceneObject>* anchor = nullptr;
  switch (number) {
    case 3: anchor = &oldWheel; break;
    case 4: anchor = &front; break;
    case 5: anchor = &right; break;
    case 6: anchor = &left; break;
    case 7: anchor = &top; break;
    default: return;
  }
  Transform& from = (*anchor)->transform();
  Transform& to = wheelCamera.transform();
  // The pose is copied in local space, so the view matches the anchor only if both objects have
  // the same parent or parents with equal poses.
  to.setLocalPosition(from.localPosition());
  to.setLocalRotation(from.localRotation());
}

void TruckPlayer::SetFixedCameraPos(int number) {
  moveToFixedCameraAnchor(number, OldWheelcamPos, FrontCameraPosition, RightSideCameraPoition, LeftSideCameraPosition,
                          TopCameraPosition, *WheelCameraPosition);
}

// Same numbering from 1: trailer 1 uses the first entry, and a number equal to the list's size is
// still valid.
Transform& TruckPlayer::couplingPosition(int32_t trailerNumber) const {
  if (trailerNumber < 1 || static_cast<size_t>(trailerNumber) > TrailersPos.size())
    throw std::out_of_range("no coupling position for trailer " + std::to_string(trailerNumber));
  return TrailersPos[static_cast<size_t>(trailerNumber - 1)]->transform();
}

}  // namespace ov
