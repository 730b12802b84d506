/*
 * Keeps a trigger sphere attached to this object, made at creation and again whenever a physics
 * step finds the reference empty.
 */
#include "world/MiniMapProbe.h"

#include "platform/engine.h"
#include "platform/physics.h"

namespace ov {

void MiniMapProbe::onCreate() { spawn(); }

void MiniMapProbe::onPhysicsStep() {
  if (!probe) spawn();
}

void MiniMapProbe::spawn() {
  SceneObject& p = engine().createObject("MiniMapProbe", &transform());
  p.setLayer(layer);
  // Local to the carrier, so the offset follows its tilt.
  p.transform().setLocalPosition({0, 1, 0});
  p.addWith<SphereCollider>([&](SphereCollider& s) {
    s.radius = radius;
    s.isTrigger = true;
  });
  probe = p;
}

}  // namespace ov
