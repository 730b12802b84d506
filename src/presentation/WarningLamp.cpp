/*
 * An endless coroutine: the sound is optional, and both colours are fully opaque whatever the
 * display's transparency.
 */
#include "presentation/WarningLamp.h"

#include "platform/audio.h"

namespace ov {

Sequence blinkWarningLamp(Ref<Image> lamp) {
  if (auto* sound = lamp->object().get<AudioSource>()) sound->play();
  for (;;) {
    lamp->color = Color(1, 0, 0, 1);
    co_await waitRealSeconds(0.5);
    lamp->color = Color(1, 1, 1, 1);
    co_await waitRealSeconds(0.5);
  }
}

}  // namespace ov
