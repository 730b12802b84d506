#pragma once
// The hand-over of the truck to the autopilot. The desktop asks for it (the
// script line `autopilot`, and whatever key or option the game binds); the
// autopilot, which lives above the platform, answers by installing the
// callback when it is built:
//
//   AutopilotHook::of(engine).onAutopilotRequested = [&engine] { ...; return true; };
//
// The callback returns whether the autopilot took the truck (false: nothing
// to drive here). The hook is an engine system, so it outlives scene loads;
// whoever installs it clears it again when it goes.
#include <functional>

#include "platform/engine.h"

namespace ov {

class AutopilotHook : public EngineSystem {
 public:
  static AutopilotHook& of(Engine& engine);
  std::function<bool()> onAutopilotRequested;

  // Asks for the hand-over; false when no autopilot is installed or it declined.
  bool request() { return onAutopilotRequested && onAutopilotRequested(); }
};

}  // namespace ov
