#pragma once
// Puts its own object (not its children) on the minimap layer on its first frame.
#include "platform/object.h"

namespace ov {

class SetLayer : public Component {
 public:
  static constexpr int kLayer = 12;
  void onFirstFrame() override;
};

}  // namespace ov
