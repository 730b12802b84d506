#include "run/TruckPlayer.h"

#include "platform/vehicle.h"
#include "run/PlayController.h"
#include "state/GameController.h"
#include "vehicle/TruckVehicleController.h"

namespace ov {

void TruckPlayer::onCreate() {
  playController.reset(engine().findObjectOfType<PlayController>());
  carController.reset(getInParent<TruckVehicleController>());
  CameraConfig(CamDistance, CamHeight);
}

void TruckPlayer::CameraConfig(float distance, float height) {
  auto* camera = engine().findObjectOfType<VehicleCamera>();
  if (!camera) throw MissingReference("the scene has no vehicle camera");
  camera->TPSDistance = distance;
  camera->TPSHeight = height;
}

void TruckPlayer::CameraConfig() {
  size_t index = static_cast<size_t>(GameController::CurrentTrailer - 1);
  if (GameController::CurrentTrailer < 1 || index >= _TrailerCameraConfigure.size())
    throw std::out_of_range("no camera settings for trailer " + std::to_string(GameController::CurrentTrailer));
  const auto& config = _TrailerCameraConfigure[index];
  CameraConfig(config.TrolleyCamDistance, config.TrolleyCamHeight);
}

}  // namespace ov
