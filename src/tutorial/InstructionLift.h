#pragma once
// On an instruction panel: each time the panel is shown, the controls it
// explains are lifted above the overlay through the scene's TutorialSystem.
// They stay in front afterwards, so every control taught so far can be tried
// while the next panels are read.
#include <vector>

#include "platform/engine.h"

namespace ov {

class TutorialSystem;

class InstructionLift : public Component {
 public:
  Ref<TutorialSystem> System;
  std::vector<Ref<SceneObject>> Controls;

  void onEnable() override;
};

}  // namespace ov
