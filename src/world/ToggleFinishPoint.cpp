/*
 * Activates the single point that pickRandomPoint draws with the engine's random source.
 */
#include "world/ToggleFinishPoint.h"

#include "platform/engine.h"
#include "world/RandomPoint.h"

namespace ov {

void ToggleFinishPoint::onCreate() {
  pickRandomPoint(engine().random(), MyFinishPoints, object(), "finish points").setActive(true);
}

}  // namespace ov
