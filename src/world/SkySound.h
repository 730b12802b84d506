#pragma once
// The named sound effects the day-and-weather components play ("BtnClick",
// "Transition"), in one place so the components do not depend on how the
// game's audio controller is reached.
#include <string>

namespace ov {

void playSkySound(const std::string& effectName);

}  // namespace ov
