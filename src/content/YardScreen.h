#pragma once
// A plain screen for the test yard and the headless rigs: engine lamps,
// gauges, the seat-belt and fuel lamps, the job's deduction and the coupled
// trailer's route and finish zone, without the run's panels and start-up.
#include <cstdint>

#include "platform/audio.h"
#include "state/Gold.h"
#include "vehicle/ScreenController.h"

namespace ov::content {

class YardScreen : public ScreenController {
 public:
  bool tutorial = false;  // answer as the tutorial's screen
  Ref<Slider> FuelSlider;
  Ref<Image> FuelImage;  // blinks on low fuel; may carry the warning sound
  Ref<SceneObject> EngineArrowIndicator;
  Ref<SceneObject> FinishPoints;  // one child per location
  AudioClipPtr SeatBeltWarning, SeatBeltFastened;
  Ref<AudioSource> SeatBeltAudioSource;
  int32_t RecklessDeduction = 0;
  int trailerCouplings = 0;

  bool isTutorialScreen() const override { return tutorial; }
  Slider* fuelGauge() const override { return tutorial ? nullptr : FuelSlider.get(); }
  SceneObject* engineHintArrow() const override { return EngineArrowIndicator.get(); }
  Sequence FastenSeatBeltCo() override;
  Sequence SeatBeltBlinking() override;
  void OnLowFuel() override;
  void ChargeRecklessDriving(int32_t amount) override { RecklessDeduction = gold::add(RecklessDeduction, amount); }
  // Shows the route "MiniMap/<start>/To<destination>" and the destination's finish zone.
  void OnTrailerAttached() override;

 private:
  Sequence FuelWarningCo();
};

}  // namespace ov::content
