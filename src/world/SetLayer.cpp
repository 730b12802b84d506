/*
 * Assigns layer 12 once, replacing the layer the scene gave the object.
 */
#include "world/SetLayer.h"

namespace ov {

void SetLayer::onFirstFrame() { object().setLayer(kLayer); }

}  // namespace ov
