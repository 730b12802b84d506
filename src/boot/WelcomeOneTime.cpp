/*
 * Waits in a sequence started on creation, then reads the tutorial preference only when the wait
 * is over, just before loading.
 */
#include "boot/WelcomeOneTime.h"

#include "boot/SceneNames.h"
#include "state/PrefKeys.h"

namespace ov {

void WelcomeOneTime::onCreate() { startSequence("LoadSceneCo", LoadSceneCo()); }

Sequence WelcomeOneTime::LoadSceneCo() {
  co_await waitRealSeconds(waittime);
  engine().loadScene(engine().prefs().getString(pref::kIsTruckTutorial) == pref::kYes ? scenes::kPlayTutorial : scenes::kGamePlay);
}

}  // namespace ov
