#pragma once
// The tutorial drive's screen controller. This holds the members the truck's
// vehicle layer drives: the engine lamps and gauges and the seat-belt warning.
#include <string>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace ov {

class TruckTutorial : public Component {
 public:
  // --- Scene data ------------------------------------------------------------
  Ref<SceneObject> LetsGo;                  // shown once the instructions are finished
  Ref<SceneObject> TempInstructionsHolder;  // the overlay holding the instruction panels
  Ref<SceneObject> PlayPanel, LoadingPanel;
  Ref<Text> LoadingText;
  Ref<SceneObject> EngineOn, EngineOff;
  AudioClipPtr SeatBeltWarning, SeatBeltFastened;
  Ref<AudioSource> SeatBeltAudioSource;
  Ref<Image> SeatbeltImage;
  Ref<Slider> EngineRPMSlider, GearSlider;

  // --- State -----------------------------------------------------------------
  bool IsSeatBeltFastened = false;
  bool IsCheckingSeatBelt = false;
  bool isEngineRunning = false;

  // The heads-up display's buttons pass their names here.
  void OnBtnClick(const std::string& btnname);
  // Waits about two seconds of game time, then loads the home scene.
  Sequence LoadGamePlaySceneCo();

  // Coupling means nothing in the tutorial: ends at once.
  Sequence OnTrailerAttached();

  Sequence FastenSeatBeltCo();
  Sequence SeatBeltBlinking();

 private:
  float transparency() const;
};

}  // namespace ov
