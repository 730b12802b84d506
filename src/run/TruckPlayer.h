#pragma once
// The truck's own component in a run: where each trailer type couples, the
// camera distance per trailer type and the fixed camera anchors.
#include <vector>

#include "platform/engine.h"

namespace ov {

class PlayController;
class TruckVehicleController;

class TruckPlayer : public Component {
 public:
  struct TrailerCameraConfigure {
    float TrolleyCamDistance = 16;
    float TrolleyCamHeight = 3;
  };

  float CamDistance = 6;
  float CamHeight = 0.9f;
  std::vector<TrailerCameraConfigure> _TrailerCameraConfigure;
  Ref<PlayController> playController;
  Ref<SceneObject> OldWheelcamPos, WheelCameraPosition, TopCameraPosition, LeftSideCameraPosition,
      RightSideCameraPoition, FrontCameraPosition;
  Ref<SceneObject> SideMirrorLeft, SideMirrorRight;
  Ref<TruckVehicleController> carController;
  std::vector<Ref<SceneObject>> TrailersPos;  // coupling position per trailer number

  void onCreate() override;

  // The vehicle camera's third-person distance and height.
  void CameraConfig(float distance, float height);
  // The same for the current trailer type.
  void CameraConfig();
};

}  // namespace ov
