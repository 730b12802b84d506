/*
 * Shows a route piece with its base material until the first contact, then swaps the material and
 * destroys both the object that entered and this component.
 */
#include "world/ToggleMiniMap.h"

#include "platform/engine.h"
#include "platform/physics.h"

namespace ov {

MeshRenderer& ToggleMiniMap::renderer() const {
  MeshRenderer* r = get<MeshRenderer>();
  if (!r) throw MissingReference("minimap route piece '" + object().name() + "' has no mesh renderer");
  return *r;
}

void ToggleMiniMap::onCreate() { renderer().setMaterial(0, MiniMapBase); }

void ToggleMiniMap::onTriggerEnter(Collider& other) {
  if (passed_) return;
  passed_ = true;
  renderer().setMaterial(0, MinimapDestination);
  engine().destroy(other.object());
  // Only the component goes; the piece stays on the map with its new material.
  engine().destroy(*this);
}

}  // namespace ov
