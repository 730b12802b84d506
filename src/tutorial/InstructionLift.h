#pragma once
// On an instruction panel: each time the panel is shown, the controls it
// explains are lifted above the overlay through the scene's TutorialSystem.
// They stay in front afterwards, so every control taught so far can be tried
// while the next panels are read. While its panel shows, the panel's own
// controls carry a bright outline, so the one being taught stands out from
// the ones lifted before.
#include <vector>

#include "platform/engine.h"

namespace ov {

class TutorialSystem;

class InstructionLift : public Component {
 public:
  Ref<TutorialSystem> System;
  std::vector<Ref<SceneObject>> Controls;

  Color HighlightColor{1.0f, 0.85f, 0.3f, 1};
  float HighlightWidth = 6;  // canvas units

  void onEnable() override;
  void onDisable() override;

 private:
  std::vector<Ref<Component>> highlights_;  // the outlines this lift added, one per control with a graphic
};

}  // namespace ov
