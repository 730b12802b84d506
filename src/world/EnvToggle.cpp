/*
 * Env doubles as the loaded flag: entering again while it is set creates no second copy, and
 * leaving with it empty only requests another garbage collection.
 */
#include "world/EnvToggle.h"

#include "platform/engine.h"

namespace ov {

void EnvToggle::playerEntered() {
  if (!Env) {
    std::string path = kResourceFolder + object().name();
    const Resource* piece = engine().loadResource(path);
    if (!piece) throw MissingReference("no resource at '" + path + "'");
    Env.reset(&engine().instantiate(*piece));
    Env->setActive(true);
  }
  engine().requestGarbageCollection();
}

void EnvToggle::playerLeft() {
  if (Env) {
    engine().destroy(*Env);
    Env.reset();
  }
  engine().requestGarbageCollection();
}

}  // namespace ov
