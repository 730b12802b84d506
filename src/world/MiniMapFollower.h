#pragma once
// The minimap rig: follows the truck from above once a player is set, and
// moves its camera between three positions ("Far" -> "Top" -> "Near").
#include <string>

#include "platform/object.h"

namespace ov {

class MiniMapFollower : public Component {
 public:
  float FollowerHeight = 46.1f;
  float Distance_Between_Player_And_Follower = 0;
  Ref<SceneObject> MiniMapCamera;
  Ref<SceneObject> MiniMapFar;
  Ref<SceneObject> MiniMapNear;
  Ref<SceneObject> MiniMapTop;
  std::string MiniMapCameraPosition = "Far";
  Ref<SceneObject> Player;
  bool IsStartFollowing = false;

  void onFrame() override;

  // Moves the camera to the next of the three positions.
  void SetMiniMapPos();
  void SetPlayer(Transform& player);

 private:
  void placeCameraAt(const Ref<SceneObject>& spot);
};

}  // namespace ov
