/*
 * Entering shows the child at once, while leaving only schedules its hiding, so entering must
 * first stop a pending delayCo; a zone without children ignores both.
 */
#include "world/ObjectsToggle.h"

#include "platform/engine.h"

namespace ov {

void ObjectsToggle::playerEntered() {
  if (transform().childCount() == 0) return;
  stopSequence("delayCo");
  transform().child(0)->object().setActive(true);
}

void ObjectsToggle::playerLeft() {
  if (transform().childCount() == 0) return;
  startSequence("delayCo", delayCo(Ref<SceneObject>(transform().child(0)->object())));
}

Sequence ObjectsToggle::delayCo(Ref<SceneObject> child) {
  co_await waitEndOfFrame();
  child->setActive(false);
}

}  // namespace ov
