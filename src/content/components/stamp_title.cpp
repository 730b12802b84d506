/*
 * Swaps a title's words whenever this component is switched on or off.
 */
#include "content/components/stamp_title.h"

#include "platform/ui.h"

namespace ov::content {

void StampTitle::onEnable() {
  if (title) title->text = found;
}

void StampTitle::onDisable() {
  if (title) title->text = searching;
}

}  // namespace ov::content
