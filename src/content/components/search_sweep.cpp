#include "content/components/search_sweep.h"

#include "platform/engine.h"
#include "platform/ui.h"

namespace ov::content {

void SearchSweep::onEnable() {
  // Each search starts from the map's centre, so the found marker is not
  // always the first one touched.
  next_ = 0;
  place({0, 0});
}

void SearchSweep::onFrame() {
  if (stops.empty()) return;
  float step = speed * engine().time().deltaTime;
  while (step > 0) {
    Vec2 target = stops[next_ % stops.size()];
    Vec2 towards = target - position_;
    float left = towards.length();
    if (left > step) {
      position_ = position_ + towards * (step / left);
      break;
    }
    position_ = target;
    step -= left;
    next_ = (next_ + 1) % stops.size();
    if (left < 1e-3f && stops.size() == 1) break;
  }
  place(position_);
}

void SearchSweep::place(Vec2 at) {
  position_ = at;
  transform().setLocalPosition({at.x, at.y, 0});
  if (auto* rect = get<RectTransform>()) rect->anchoredPosition = at;
}

}  // namespace ov::content
