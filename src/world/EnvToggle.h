#pragma once
// A trigger zone that loads an environment piece ("GamePlay/" + the zone's
// name) while the player's truck is inside and unloads it on leaving.
#include "world/PlayerZone.h"

namespace ov {

class EnvToggle : public PlayerZone {
 public:
  static constexpr const char* kResourceFolder = "GamePlay/";
  Ref<SceneObject> Env;

 protected:
  void playerEntered() override;
  void playerLeft() override;
};

}  // namespace ov
