/*
 * Places the rig over the truck every frame, but only after SetPlayer has supplied one. The camera
 * is separate: it jumps between three marker objects, with MiniMapCameraPosition remembering the
 * current one.
 */
#include "world/MiniMapFollower.h"

namespace ov {

void MiniMapFollower::onFrame() {
  if (!IsStartFollowing) return;
  Transform& truck = Player->transform();
  Vec3 truckPosition = truck.position();
  // The offset runs along the world z axis, whatever the truck's heading. With the default height
  // and distance 0, a truck at (10, 3, 50) puts the rig at (10, 46.1, 50).
  transform().setPosition({truckPosition.x, FollowerHeight, truckPosition.z - Distance_Between_Player_And_Follower});
  // Keep the rig's own tilt and roll; turn the map with the truck's heading.
  Vec3 own = transform().eulerAngles();
  transform().setEulerAngles({own.x, truck.eulerAngles().y, own.z});
}

void MiniMapFollower::SetMiniMapPos() {
  if (MiniMapCameraPosition == "Far") {
    MiniMapCameraPosition = "Top";
    placeCameraAt(MiniMapTop);
  } else if (MiniMapCameraPosition == "Top") {
    MiniMapCameraPosition = "Near";
    placeCameraAt(MiniMapNear);
  } else if (MiniMapCameraPosition == "Near") {
    MiniMapCameraPosition = "Far";
    placeCameraAt(MiniMapFar);
  }
}

void MiniMapFollower::SetPlayer(Transform& player) {
  // Setting a player also advances the camera, so from the initial "Far" the first call ends at
  // "Top".
  SetMiniMapPos();
  Player.reset(&player.object());
  IsStartFollowing = true;
}

void MiniMapFollower::placeCameraAt(const Ref<SceneObject>& spot) {
  Transform& camera = MiniMapCamera->transform();
  camera.setPosition(spot->transform().position());
  camera.setRotation(spot->transform().rotation());
}

}  // namespace ov
