#include "world/ToggleFinishPoint.h"

#include "world/RandomPoint.h"

namespace ov {

void ToggleFinishPoint::onCreate() { pickRandomPoint(MyFinishPoints, object(), "finish points").setActive(true); }

}  // namespace ov
