#pragma once
// A piece of the route drawn on the minimap: it changes its look the first
// time something passes through its trigger. Which objects can reach the
// trigger is set by the collision layers of the scene.
#include "platform/object.h"
#include "platform/render.h"

namespace ov {

class ToggleMiniMap : public Component {
 public:
  Material MinimapDestination;  // the look after a pass
  Material MiniMapBase;         // the look at start

  void onCreate() override;
  void onTriggerEnter(Collider& other) override;

 private:
  MeshRenderer& renderer() const;
  bool passed_ = false;  // the removal takes effect at the end of the frame
};

}  // namespace ov
