#include "boot/WelcomeOneTime.h"

#include "boot/SceneNames.h"

namespace ov {

void WelcomeOneTime::onCreate() { startSequence("LoadSceneCo", LoadSceneCo()); }

Sequence WelcomeOneTime::LoadSceneCo() {
  co_await waitRealSeconds(waittime);
  engine().loadScene(engine().prefs().getString("IsTruckTutorial") == "Yes" ? scenes::kPlayTutorial : scenes::kGamePlay);
}

}  // namespace ov
