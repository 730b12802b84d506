#include "tutorial/TruckTutorialWalkThrough.h"

#include "presentation/AudioController.h"
#include "tutorial/TruckTutorial.h"

namespace ov {

void TruckTutorialWalkThrough::SetInstruction() {
  AudioController::Instance().PlaySFX("BtnClick");
  Instructions.at(CurrentInstruction)->setActive(false);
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
