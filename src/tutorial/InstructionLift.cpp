#include "tutorial/InstructionLift.h"

#include "platform/ui.h"
#include "tutorial/TutorialSystem.h"

namespace ov {

void InstructionLift::onEnable() {
  for (auto& control : Controls) {
    System->BringOnFront(*control);
    if (!control->get<Image>()) continue;
    Outline* outline = nullptr;
    for (auto& h : highlights_)
      if (h && &h->object() == control.get()) outline = static_cast<Outline*>(h.get());
    if (!outline) {
      outline = &control->add<Outline>();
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
