#include "world/SkySound.h"

#include "platform/engine.h"

namespace ov {

// Until the game's audio controller is part of the build the request is
// recorded in the log, where tests can see it.
void playSkySound(const std::string& effectName) {
  if (Engine::hasCurrent()) Engine::current().log().info("sound effect: " + effectName);
}

}  // namespace ov
