#include "app/autopilot_wiring.h"

#include "autopilot/AutopilotEntry.h"
#include "autopilot/JobDriver.h"
#include "platform/autopilot_hook.h"
#include "platform/ui.h"
#include "run/PlayController.h"

namespace ov::app {

namespace {

// Each panel stays up a moment before its button is clicked: a panel the
// autopilot answered within its first frame would never be drawn, so a
// person watching (and a script waiting for it) would not see the choice.
constexpr double kPanelDwell = 0.8;  // s of unscaled time (the cargo choice stops the game clock)

constexpr const char* kFirstJob = "Job (1)";

class PacedPanels : public autopilot::JobPanels {
 public:
  explicit PacedPanels(std::vector<std::string> buttons) : buttons_(std::move(buttons)) {}

  bool answer(Engine& engine) override {
    while (next_ < buttons_.size()) {
      SceneObject* o = engine.find(buttons_[next_]);
      if (!o && next_ == 0 && buttons_[0] != kFirstJob && engine.find("JobCargoSelectionPanel")) {
        // The list is the trailer's: a job number past its end takes the first.
        engine.log().warning("Autopilot: this run lists no '" + buttons_[0] + "'; taking '" + kFirstJob + "'");
        buttons_[0] = kFirstJob;
        continue;
      }
      Button* b = o ? o->get<Button>() : nullptr;
      if (!b || !b->acceptsClicks()) return false;  // not shown yet
      double now = engine.time().unscaledTime;
      if (shownAt_ < 0) shownAt_ = now;
      if (now - shownAt_ < kPanelDwell) return false;
      if (!UiSystem::of(engine).clickButton(buttons_[next_]).ok) return false;
      ++next_;
      shownAt_ = -1;
    }
    return true;
  }
  bool started() const override { return next_ > 0 || shownAt_ >= 0; }

 private:
  std::vector<std::string> buttons_;
  size_t next_ = 0;
  double shownAt_ = -1;
};

autopilot::JobDriver& engageWith(Engine& engine, const AutopilotChoice& choice) {
  autopilot::JobDriver& driver = autopilot::engage(engine);
  driver.options.jobIndex = choice.jobIndex;
  driver.options.tough = choice.tough;
  if (!driver.panels)
    driver.panels = std::make_unique<PacedPanels>(autopilot::runPanelButtons(choice.jobIndex, choice.tough));
  return driver;
}

// Waits in each run for the start-up to end (the driving panel shown), then
// hands the truck over once; a new scene load starts the wait again.
class AutopilotOnStart : public EngineSystem {
 public:
  AutopilotOnStart(Engine& engine, AutopilotChoice choice) : engine_(engine), choice_(choice) {}

  void beginFrame() override {
    if (handedOver_) return;
    PlayController* run = engine_.firstEnabledOfType<PlayController>();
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
