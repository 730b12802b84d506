#pragma once
// Carried by the truck: a small trigger on the probe layer that the
// minimap's route pieces take away as the truck passes them (each piece
// destroys what enters it). A fresh probe replaces a taken one at the next
// physics step, so every piece along the way is passed.
#include "platform/object.h"

namespace ov {

class MiniMapProbe : public Component {
 public:
  int layer = 13;       // the physics layer that alone meets the route pieces
  float radius = 1.5f;  // metres
  Ref<SceneObject> probe;

  void onCreate() override;
  void onPhysicsStep() override;

 private:
  void spawn();
};

}  // namespace ov
