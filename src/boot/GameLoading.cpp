/*
 * Chooses between the about-us text and loading at start-up by a stored preference. The text
 * sequence ends by showing the LetsGo button, whose handler stores the answer and starts the same
 * loading sequence that later starts enter directly.
 */
#include "boot/GameLoading.h"

#include "boot/SceneNames.h"
#include "presentation/AudioController.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"

namespace ov {

void GameLoading::onCreate() {
  engine().app().sleepTimeout = kSleepNever;
  PrefStore& prefs = engine().prefs();
  if (!prefs.hasKey(pref::kIsAboutUsTold)) prefs.setString(pref::kIsAboutUsTold, pref::kNo);
  engine().setTimeScale(1);
  if (prefs.getString(pref::kIsAboutUsTold) == pref::kYes) {
    startSequence("LoadSceneCo", LoadSceneCo());
    return;
  }
  startSequence("TellAboutUs", TellAboutUs());
  AboutUsPanel->setActive(true);
  LoadingPanel->setActive(false);
}

Sequence GameLoading::TellAboutUs() {
  for (;;) {
    // Reached once the lines run out, at once if there are none. Each line is added to the text
    // and held for 3 real seconds, so four lines delay the button by 12.
    if (dialoguenumber >= static_cast<int32_t>(Dialogues.size())) {
      AudioController::Instance().PlaySFX("Transition");
      LetsGo->setActive(true);
      co_return;
    }
    Dialoguetext->text += Dialogues[static_cast<size_t>(dialoguenumber)];
    co_await waitRealSeconds(3);
    AudioController::Instance().PlaySFX("Transition");
    ++dialoguenumber;
  }
}

void GameLoading::LetsGoOn() {
  engine().prefs().setString(pref::kIsAboutUsTold, pref::kYes);
  startSequence("LoadSceneCo", LoadSceneCo());
}

Sequence GameLoading::LoadSceneCo() {
  AboutUsPanel->setActive(false);
  LoadingPanel->setActive(true);
  LoadingPanelText->text = GameController::IsFirstTime ? "STARTING GAME" : "LOADING GAME ASSETS";
  // Gives the loading panel two real seconds on screen before the scene change.
  co_await waitRealSeconds(2);
  if (engine().prefs().getString(pref::kIsTruckTutorial) == pref::kYes) {
    LoadingPanelText->text = "LOADING TUTORIAL";
    engine().loadScene(scenes::kPlayTutorial);
  } else {
    engine().loadScene(scenes::kGamePlay);
  }
}

}  // namespace ov
