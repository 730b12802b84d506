#pragma once
// Shows which trailer of the trailer choice is on display: its name, and a
// strip of one option image per trailer with that one tinted.
#include <functional>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

namespace ov::content {

class TrailerChoiceMark : public Component {
 public:
  std::function<int()> current;    // the trailer on display, from 1; empty: nothing is marked
  std::vector<std::string> names;  // the trailers' names, in trailer order
  Ref<Text> name;
  Ref<SceneObject> strip;          // "Option (1)".."Option (n)"
  Color chosen, other;

  void onEnable() override { apply(); }
  void onAfterFrame() override { apply(); }
  void apply();
};

}  // namespace ov::content
