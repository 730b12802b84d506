/*
 * Redraws the name and strip from scratch on each call, so nothing needs to report a change.
 */
#include "content/components/trailer_choice_mark.h"

#include <vector>

#include "home/SettingsStepper.h"

namespace ov::content {

void TrailerChoiceMark::apply() {
  if (!strip || !name) return;
  const int on = current ? current() : 0;
  std::vector<Color> colors(names.size(), other);
  if (on >= 1 && on <= static_cast<int>(names.size())) {
    // Trailers count from 1: trailer 2 colours entry 1.
    colors[static_cast<size_t>(on - 1)] = chosen;
    name->text = names[static_cast<size_t>(on - 1)];
  } else {
    name->text.clear();
  }
  tintOptionStrip(strip, colors);
}

}  // namespace ov::content
