#pragma once
// The minimap: a rig that follows the truck with a camera drawing into a
// texture, its three camera spots (Far, Top, Near), and the framed picture
// on a canvas.
#include <memory>
#include <optional>

#include "platform/object.h"
#include "platform/math.h"

namespace ov {
class Engine;
class MiniMapFollower;
class RenderTexture;
}  // namespace ov

namespace ov::content {

struct MiniMapView {
  MiniMapFollower* follower = nullptr;
  std::shared_ptr<RenderTexture> picture;
};

// One of the camera's spots under the rig: local position and tilt.
struct MiniMapSpot {
  Vec3 at;
  Vec3 euler;
};

// What tells one scene's minimap rig from another's; the defaults are a yard's.
struct MiniMapRigSettings {
  int textureSize = 512;
  float farClip = 300;
  MiniMapSpot far{{0, 24, 0}, {90, 0, 0}};
  MiniMapSpot top{{0, 0, 0}, {90, 0, 0}};
  MiniMapSpot near{{0, -26, -12}, {62, 0, 0}};
  // Off: the camera waits at the rig's origin until the follower is given a player.
  bool cameraStartsAtFar = true;
  std::optional<float> followerHeight;  // unset keeps the follower's own height
  float followerDistance = 0;
  Color clearColor{0.2f, 0.3f, 0.25f, 1};  // where the map shows nothing
};

MiniMapView buildMiniMap(Engine& engine, const MiniMapRigSettings& settings);
// A yard's rig; `reach` scales the camera spots' heights: 1 for a yard, more for the open world.
MiniMapView buildMiniMap(Engine& engine, float reach = 1, float farClip = 300);
// The framed picture at the canvas's top right, `size` pixels square, `below` pixels under the top.
SceneObject& showMiniMap(Engine& engine, SceneObject& canvas, const MiniMapView& view, float size = 440,
                         float below = 30);

}  // namespace ov::content
