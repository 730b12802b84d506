#include "world/ToggleFinishPoint.h"

#include <stdexcept>

#include "platform/engine.h"

namespace ov {

void ToggleFinishPoint::onCreate() {
  if (MyFinishPoints.empty()) throw std::out_of_range("'" + object().name() + "' has no finish points");
  MyFinishPoints[engine().random().index(MyFinishPoints.size())]->setActive(true);
}

}  // namespace ov
