#pragma once
// A trigger zone that loads an environment piece ("GamePlay/" + the zone's
// name) while the player's truck is inside and unloads it on leaving.
#include "platform/object.h"

namespace ov {

class EnvToggle : public Component {
 public:
  static constexpr const char* kResourceFolder = "GamePlay/";
  Ref<SceneObject> Env;


  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  // The reactions to an object entering or leaving the zone.
  void entered(SceneObject& other);
  void left(SceneObject& other);
};

}  // namespace ov
