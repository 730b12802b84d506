/*
 * Works through a list of button names across frames, with next_ marking the first one not yet
 * clicked, so a failed attempt is retried on the next call.
 */
#include "autopilot/JobPanels.h"

#include "platform/engine.h"
#include "platform/ui.h"

namespace ov::autopilot {

std::vector<std::string> runPanelButtons(int jobIndex, bool tough) {
  // Entries are numbered from 1, so jobIndex 0 gives "Job (1)".
  return {"Job (" + std::to_string(jobIndex + 1) + ")", "LetsPlayBtn", tough ? "ToughMode" : "EasyMode"};
}

bool ButtonPanels::answer(Engine& engine) {
  while (next_ < buttons_.size()) {
    SceneObject* o = engine.find(buttons_[next_]);
    Button* b = o ? o->get<Button>() : nullptr;
    if (!b || !b->acceptsClicks()) return false;  // not shown yet
    if (!UiSystem::of(engine).clickButton(buttons_[next_]).ok) return false;
    ++next_;
  }
  return true;
}

}  // namespace ov::autopilot
