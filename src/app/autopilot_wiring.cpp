#include "app/autopilot_wiring.h"

#include "autopilot/AutopilotEntry.h"
#include "autopilot/JobDriver.h"
#include "platform/autopilot_hook.h"
#include "run/PlayController.h"

namespace ov::app {

namespace {

autopilot::JobDriver& engageWith(Engine& engine, const AutopilotChoice& choice) {
  autopilot::JobDriver& driver = autopilot::engage(engine);
  driver.options.jobIndex = choice.jobIndex;
  driver.options.tough = choice.tough;
  return driver;
}

// Waits in each run for the start-up to end (the driving panel shown), then
// hands the truck over once; a new scene load starts the wait again.
class AutopilotOnStart : public EngineSystem {
 public:
  AutopilotOnStart(Engine& engine, AutopilotChoice choice) : engine_(engine), choice_(choice) {}

  void beginFrame() override {
    if (handedOver_) return;
    PlayController* run = engine_.findObjectOfType<PlayController>();
    if (!run || !run->PlayPanel || !run->PlayPanel->activeInHierarchy()) return;
    handedOver_ = true;
    engageWith(engine_, choice_);
    if (autopilot::engaged(engine_)) engine_.log().info("Autopilot: driving the job");
  }
  void sceneUnloaded() override { handedOver_ = false; }

 private:
  Engine& engine_;
  AutopilotChoice choice_;
  bool handedOver_ = false;
};

}  // namespace

void wireAutopilot(Engine& engine, const AutopilotChoice& choice) {
  AutopilotHook::of(engine).onAutopilotRequested = [&engine, choice] {
    engageWith(engine, choice);
    return autopilot::engaged(engine);
  };
  if (choice.onStart) engine.addSystem<AutopilotOnStart>(engine, choice);
}

}  // namespace ov::app
