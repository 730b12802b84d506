/*
 * Creates the hook on first use, so callers share one per engine.
 */
#include "platform/autopilot_hook.h"

namespace ov {

AutopilotHook& AutopilotHook::of(Engine& engine) {
  if (auto* hook = engine.system<AutopilotHook>()) return *hook;
  return engine.addSystem<AutopilotHook>();
}

}  // namespace ov
