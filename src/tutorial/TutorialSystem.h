#pragma once
// Raises an interface element above the instruction overlay: the element gets
// a drawing layer of its own that sorts above the overlay and the rest of the
// heads-up display, so the control a panel explains stays visible and usable.
#include "platform/engine.h"

namespace ov {

class TutorialSystem : public Component {
 public:
  static constexpr int kFrontSortingOrder = 2;

  void BringOnFront(SceneObject& bringOnFront);
};

}  // namespace ov
