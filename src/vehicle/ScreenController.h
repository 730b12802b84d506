#pragma once
// The screen a truck talks to: the driving run's or the tutorial's heads-up
// display. The truck's vehicle layer drives its engine lamps, gauges and
// seat-belt warning through this class, and the trailer tells it about a
// coupling; neither knows which screen it is. The screens implement it in
// their own folders.
#include <cstdint>

#include "platform/engine.h"
#include "platform/ui.h"

namespace ov {

class ScreenController : public Component {
 public:
  // --- Scene data the vehicle layer drives -------------------------------------
  Ref<SceneObject> EngineOn, EngineOff;  // engine lamps: exactly one is shown
  Ref<Slider> EngineRPMSlider;           // engine speed gauge
  Ref<Slider> GearSlider;                // the controller's clutch input
  Ref<Image> SeatbeltImage;              // seat-belt lamp

  // --- State shared with the vehicle layer -------------------------------------
  bool IsSeatBeltFastened = false;
  bool IsCheckingSeatBelt = false;
  bool isEngineRunning = false;  // the screen's copy of the engine state

  // True for the tutorial's screen: no fuel gauge, no deductions, no fuel warning.
  virtual bool isTutorialScreen() const = 0;

  // The fuel gauge, or null on a screen without one.
  virtual Slider* fuelGauge() const { return nullptr; }
  // The hint arrow at the engine button, or null on a screen without one.
  virtual SceneObject* engineHintArrow() const { return nullptr; }

  // The seat-belt warning's two timed sequences, started and stopped by name
  // ("FastenSeatBeltCo", "SeatBeltBlinking") by the vehicle layer.
  virtual Sequence FastenSeatBeltCo() = 0;
  virtual Sequence SeatBeltBlinking() = 0;
  // The low fuel level was first reached in this run.
  virtual void OnLowFuel() {}
  // A hard collision charged to the current job.
  virtual void ChargeRecklessDriving(int32_t /*gold*/) {}
  // The trailer has coupled and settled.
  virtual void OnTrailerAttached() = 0;

  // The alpha of every colour the heads-up display is given: the stored
  // "Transparency" (a never-written key reads 0, as every preference does).
  float transparency() const;
};

}  // namespace ov
