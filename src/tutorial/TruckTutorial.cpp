#include "tutorial/TruckTutorial.h"

#include "boot/SceneNames.h"
#include "presentation/AudioController.h"
#include "state/PrefKeys.h"

namespace ov {

float TruckTutorial::transparency() const {
  return engine().prefs().getFloat(pref::kTransparency, pref::kDefaultTransparency);
}

void TruckTutorial::OnBtnClick(const std::string& btnname) {
  if (btnname == "LoadingHome") {
    // Stored before LetsGo shows: leaving now never brings the tutorial back.
    TempInstructionsHolder->setActive(false);
    engine().prefs().setString(pref::kIsTruckTutorial, pref::kNo);
    LetsGo->setActive(true);
  } else if (btnname == "LetsGo") {
    AudioController::Instance().PlaySFX("BtnClick");
    PlayPanel->setActive(false);
    LoadingText->text = "LOADING HOME";
    LoadingPanel->setActive(true);
    startSequence("LoadGamePlaySceneCo", LoadGamePlaySceneCo());
  }
}

Sequence TruckTutorial::LoadGamePlaySceneCo() {
  co_await waitSeconds(1);
  co_await waitFrame();
  co_await waitSeconds(1);
  engine().loadScene(scenes::kGamePlay);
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
