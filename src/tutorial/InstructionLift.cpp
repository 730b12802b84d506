#include "tutorial/InstructionLift.h"

#include "platform/ui.h"
#include "tutorial/TutorialSystem.h"

namespace ov {

void InstructionLift::onEnable() {
  for (auto& control : Controls) {
    System->BringOnFront(*control);
    // The control's own picture, or its first visible one below (a wheel
    // drawn by a child over a clear touch area).
    Image* picture = control->get<Image>();
    if (!picture || picture->color.a < 0.05f) {
      picture = nullptr;
      for (Image* below : control->getAllInChildren<Image>())
        if (below->color.a >= 0.05f) {
          picture = below;
          break;
        }
    }
    if (!picture) continue;
    SceneObject& target = picture->object();
    Outline* outline = nullptr;
    for (auto& h : highlights_)
      if (h && &h->object() == &target) outline = static_cast<Outline*>(h.get());
    if (!outline) {
      outline = &target.add<Outline>();
      highlights_.emplace_back(*outline);
    }
    outline->effectColor = HighlightColor;
    outline->effectDistance = {HighlightWidth, HighlightWidth};
    outline->useGraphicAlpha = false;
    outline->setEnabled(true);
  }
}

void InstructionLift::onDisable() {
  for (auto& h : highlights_)
    if (h) h->setEnabled(false);
}

}  // namespace ov
