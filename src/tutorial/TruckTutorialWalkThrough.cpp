/*
 * Walks through the instruction panels one click at a time, with CurrentInstruction as the only
 * state, and reports to the TruckTutorial on the same object once they run out.
 */
#include "tutorial/TruckTutorialWalkThrough.h"

#include <string>

#include "presentation/AudioController.h"
#include "tutorial/TruckTutorial.h"

namespace ov {

// With three panels, the third click moves the index from 2 to 3 and sends "LoadingHome"; a
// further click finds 3 out of range and throws.
void TruckTutorialWalkThrough::SetInstruction() {
  AudioController::Instance().PlaySFX("BtnClick");
  if (CurrentInstruction < 0 || CurrentInstruction >= static_cast<int>(Instructions.size()))
    throw MissingReference("the walk-through has no instruction panel " + std::to_string(CurrentInstruction));
  Instructions[CurrentInstruction]->setActive(false);
  ++CurrentInstruction;
  if (CurrentInstruction < static_cast<int>(Instructions.size())) {
    Instructions[CurrentInstruction]->setActive(true);
    return;
  }
  auto* tutorial = get<TruckTutorial>();
  if (!tutorial) throw MissingReference("the walk-through's object has no TruckTutorial");
  tutorial->OnBtnClick("LoadingHome");
}

}  // namespace ov
