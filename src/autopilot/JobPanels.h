#pragma once
// Answers the run's cargo and mode panels for the job driver. The driver
// only asks "are the panels answered yet?" every frame while it waits in the
// cargo zone, so a scene whose panels look different needs only its own
// JobPanels.
#include <memory>
#include <string>
#include <vector>

namespace ov {
class Engine;
}

namespace ov::autopilot {

class JobPanels {
 public:
  virtual ~JobPanels() = default;
  // Called every frame while the driver waits; true once cargo and mode are chosen.
  virtual bool answer(Engine& engine) = 0;
  // Whether a panel has been seen at all (a run without a choice never shows one).
  virtual bool started() const = 0;
};

// Clicks buttons by name (object name or path) through the interface system,
// in order, each as soon as it is active and interactable.
class ButtonPanels : public JobPanels {
 public:
  explicit ButtonPanels(std::vector<std::string> buttons) : buttons_(std::move(buttons)) {}
  bool answer(Engine& engine) override;
  bool started() const override { return next_ > 0; }

 private:
  std::vector<std::string> buttons_;
  size_t next_ = 0;
};

// The run's buttons for a choice: job entry "Job (n)", "LetsPlayBtn", then
// "EasyMode" or "ToughMode".
std::vector<std::string> runPanelButtons(int jobIndex, bool tough);

}  // namespace ov::autopilot
