#pragma once
// The driving run's screen controller. This holds the members the truck's
// vehicle layer and the trailer drive: the engine lamps and gauges, the
// seat-belt and low-fuel warnings, the reckless-driving deduction and the
// reaction to a coupled trailer.
#include <cstdint>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace ov {

class PlayController : public Component {
 public:
  // --- Scene data ------------------------------------------------------------
  Ref<SceneObject> EngineOn, EngineOff;  // engine lamps: exactly one is shown
  AudioClipPtr SeatBeltWarning, SeatBeltFastened;
  Ref<AudioSource> SeatBeltAudioSource;
  Ref<Image> SeatbeltImage;
  int32_t RecklessDeduction = 0;  // gold, scene value
  Ref<SceneObject> EngineArrowIndicator;
  Ref<Slider> EngineRPMSlider, FuelSlider, GearSlider;
  Ref<Image> FuelImage;  // its object carries the warning sound's audio source
  Ref<SceneObject> FinishPoints;  // one child per location, named after it

  // --- State -----------------------------------------------------------------
  bool IsSeatBeltFastened = false;
  bool IsCheckingSeatBelt = false;
  bool isEngineRunning = false;

  // The trailer has coupled: show the job's route on the minimap and its finish zone.
  void OnTrailerAttached();

  // Timed sequences, started by name by the vehicle layer.
  Sequence FastenSeatBeltCo();
  Sequence SeatBeltBlinking();
  Sequence FuelWarningCo();

 private:
  float transparency() const;
};

}  // namespace ov
