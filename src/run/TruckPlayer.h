#pragma once
// The truck's own component in a run: where each trailer type couples, the
// camera distance per trailer type, the fixed camera anchors, the truck's
// mirrors, and its reactions to the world's trigger zones (finish, fuel
// station, cargo zone, mud and water).
#include <vector>

#include "platform/engine.h"
#include "vehicle/TrailerHitch.h"

namespace ov {

class PlayController;
class TruckVehicleController;

// Moves the wheel-mode camera anchor onto the anchor of fixed view `number`
// (3 old wheel, 4 front, 5 right, 6 left, 7 top); other numbers leave it.
// The run's truck and the tutorial's screen hold the same anchors.
void moveToFixedCameraAnchor(int number, const Ref<SceneObject>& oldWheel, const Ref<SceneObject>& front,
                             const Ref<SceneObject>& right, const Ref<SceneObject>& left, const Ref<SceneObject>& top,
                             SceneObject& wheelCamera);

class TruckPlayer : public TrailerHitch {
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
  void onTriggerEnter(Collider& other) override;
  void onTriggerStay(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  // The vehicle camera's third-person distance and height.
  void CameraConfig(float distance, float height);
  // The same for the current trailer type.
  void CameraConfig() override;
  // Moves the wheel-mode camera anchor to view `number` (3 to 7).
  void SetFixedCameraPos(int number);

  Transform& couplingPosition(int32_t trailerNumber) const override;

 private:
  PlayController& run() const;
};

}  // namespace ov
