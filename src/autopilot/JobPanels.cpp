#include "autopilot/JobPanels.h"

#include "platform/engine.h"
#include "platform/ui.h"
#include "run/PlayController.h"

namespace ov::autopilot {

std::vector<std::string> runPanelButtons(int jobIndex, bool tough) {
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

bool RunPanels::answer(Engine& engine) {
  auto* run = engine.findObjectOfType<PlayController>();
  if (!run) return false;
  auto shown = [](const Ref<SceneObject>& panel) { return panel && panel->activeInHierarchy(); };
  switch (step_) {
    case 0:  // the cargo panel opens when the truck enters the zone
      if (!shown(run->JobCargoSelectionPanel)) return false;
      run->SelectJobCargo(jobIndex_ < int(run->jobDetails.size()) ? jobIndex_ : 0);
      step_ = 1;
      return false;
    case 1:
      if (!run->LetsPlayBtn || !run->LetsPlayBtn->activeInHierarchy()) return false;
      run->OnBtnClick("LetsPlay");
      step_ = 2;
      return false;
    case 2:
      if (!shown(run->ModeSelectionPanel)) return false;
      run->OnBtnClick(tough_ ? "ToughMode" : "EasyMode");
      step_ = 3;
      return true;
    default:
      return true;
  }
}

}  // namespace ov::autopilot
