/*
 * Hands each listed control to the TutorialSystem, in list order.
 */
#include "tutorial/InstructionLift.h"

#include "tutorial/TutorialSystem.h"

namespace ov {

void InstructionLift::onEnable() {
  for (auto& control : Controls) System->BringOnFront(*control);
}

}  // namespace ov
