#pragma once
// The minimap: a rig that follows the truck with a camera drawing into a
// texture, its three camera spots (Far, Top, Near), and the framed picture
// on a canvas.
#include <memory>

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

// `reach` scales the camera spots' heights: 1 for a yard, more for the open world.
MiniMapView buildMiniMap(Engine& engine, float reach = 1, float farClip = 300);
// The framed picture at the canvas's top right, `size` pixels square, `below` pixels under the top.
SceneObject& showMiniMap(Engine& engine, SceneObject& canvas, const MiniMapView& view, float size = 440,
                         float below = 30);

}  // namespace ov::content
