#pragma once
// Connects the executable to the autopilot: the script line `autopilot`
// (through the platform's AutopilotHook) and the `--autopilot` option, which
// hands every run's truck over as soon as the run has started up. The driver
// answers the cargo and mode panels itself: the job and mode named here.
#include "platform/engine.h"

namespace ov::app {

struct AutopilotChoice {
  bool onStart = false;  // --autopilot: engage in every run once it is ready
  int jobIndex = 0;      // the cargo job the panels are answered with (0: the first)
  bool tough = false;    // tough mode instead of easy
};

// Installs the hook and, with `choice.onStart`, the system that engages the
// autopilot once per run scene load (a player who takes the truck back keeps it).
void wireAutopilot(Engine& engine, const AutopilotChoice& choice);

}  // namespace ov::app
