#pragma once
// The tutorial's practice ground: a fenced yard with a short loop to drive,
// a slalom of cones, a trailer parked inside the loop to couple for practice,
// the sky and the minimap rig.
#include <memory>

#include "platform/engine.h"
#include "platform/render.h"

namespace ov {
class MiniMapFollower;
}

namespace ov::content {

struct PracticeGround {
  SceneObject* truck = nullptr;
  SceneObject* trailer = nullptr;
  MiniMapFollower* miniMap = nullptr;
  std::shared_ptr<RenderTexture> miniMapPicture;
};

// Where the truck waits and where the trailer is parked (world space, yaw about +Y).
inline constexpr Vec3 kTutorialTruckStart{14, 0, -12};
inline constexpr float kTutorialTruckYaw = 0;
inline constexpr Vec3 kTutorialTrailerSpot{0, 0, -14};
inline constexpr float kTutorialTrailerYaw = 0;

// The ground, the loop, the cones, the sky and the minimap; then the truck and
// the trailer from their resources (numbers from the tutorial table).
PracticeGround buildPracticeGround(Engine& e, int truckNumber, int trailerNumber);

}  // namespace ov::content
