#include "tutorial/TruckTutorial.h"

#include "state/PrefKeys.h"

namespace ov {

float TruckTutorial::transparency() const {
  return engine().prefs().getFloat(pref::kTransparency, pref::kDefaultTransparency);
}

Sequence TruckTutorial::OnTrailerAttached() { co_return; }

Sequence TruckTutorial::FastenSeatBeltCo() {
  for (;;) {
    SeatBeltAudioSource->clip = SeatBeltWarning;
    SeatBeltAudioSource->play();
    co_await waitRealSeconds(4);
  }
}

Sequence TruckTutorial::SeatBeltBlinking() {
  for (;;) {
    SeatbeltImage->color = Color(1, 0, 0, transparency());
    co_await waitRealSeconds(0.5);
    SeatbeltImage->color = Color(1, 1, 1, transparency());
    co_await waitRealSeconds(0.5);
  }
}

}  // namespace ov
