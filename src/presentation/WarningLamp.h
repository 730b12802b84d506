#pragma once
// A warning lamp on the driving screens (the fuel lamp): sounds the lamp's
// own warning once, then blinks it red and white every half second of real
// time until the sequence is stopped.
#include "platform/sequence.h"
#include "platform/ui.h"

namespace ov {

Sequence blinkWarningLamp(Ref<Image> lamp);

}  // namespace ov
