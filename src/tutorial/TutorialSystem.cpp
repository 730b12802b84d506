#include "tutorial/TutorialSystem.h"

#include "platform/ui.h"

namespace ov {

// A second call reuses the canvas the first one gave the element.
void TutorialSystem::BringOnFront(SceneObject& bringOnFront) {
  Canvas* canvas = bringOnFront.get<Canvas>();
  if (!canvas) canvas = &bringOnFront.add<Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = kFrontSortingOrder;
}

}  // namespace ov
