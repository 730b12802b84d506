/*
 * Builds the instruction overlay from its layout and ties it to the tutorial's objects. The names
 * the layout refers to are published first, then loading it runs the "instructions" kind, which
 * makes one panel per table entry, finds the controls that entry lifts and appends the panel to
 * the walk-through. The LetsGo button is added last, straight on the play panel.
 */
#include "content/screens/tutorial_panels.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "content/kit/layout.h"
#include "content/kit/ui_style.h"
#include "content/screens/hud_driving.h"
#include "tutorial/InstructionLift.h"
#include "tutorial/TruckTutorial.h"
#include "tutorial/TruckTutorialWalkThrough.h"
#include "tutorial/TutorialSystem.h"

namespace ov::content {

namespace {

// The first descendant with the name, depth first, active or not.
SceneObject* descendant(SceneObject& root, const std::string& name) {
  // Tests a child before its own descendants, so with duplicate names the first in that order
  // wins. The root itself is not tested.
  for (Transform* child : root.transform().children()) {
    if (child->object().name() == name) return &child->object();
    if (SceneObject* deeper = descendant(child->object(), name)) return deeper;
  }
  return nullptr;
}

// Resolves the names while the panels are being built, so a control renamed in the display stops
// the build with both names in the message, not later when the panel is shown.
std::vector<Ref<SceneObject>> controlsOf(const InstructionEntry& entry, SceneObject& hudRoot) {
  std::vector<Ref<SceneObject>> out;
  for (const std::string& name : entry.lift) {
    SceneObject* control = descendant(hudRoot, name);
    if (!control)
      throw std::runtime_error("instruction '" + entry.name + "' lifts '" + name + "', which the heads-up display lacks");
    out.emplace_back(*control);
  }
  return out;
}

}  // namespace

void publishTutorialTargets(LayoutTargets& t, TruckTutorial& screen, TruckTutorialWalkThrough& walk) {
  t.field("TempInstructionsHolder", screen.TempInstructionsHolder);
  t.op("SetInstruction", walk, &TruckTutorialWalkThrough::SetInstruction);
}

// "instructions": its "panel" built once per entry of the table, with the
// entry's {title}, {text}, {step} and {next}, named entry + "Instruction",
// lifting the entry's controls when shown.
LayoutKinds tutorialLayoutKinds(const TutorialTable& table, SceneObject& hudRoot, TruckTutorialWalkThrough& walk,
                                TutorialSystem& lifter) {
  // The table, display root, walk-through and lifter are captured by reference, so they must
  // outlive the returned kinds.
  return {{"instructions", [&table, &hudRoot, &walk, &lifter](LayoutBuilder& b, LayoutNode& n,
                                                              SceneObject& overlay) -> SceneObject* {
             const nlohmann::json* panel = n.raw("panel");
             if (!panel) n.fail("'panel' is missing");
             const size_t count = table.panels.size();
             for (size_t i = 0; i < count; ++i) {
               const InstructionEntry& entry = table.panels[i];
               // The variables are overwritten on each pass and must be set before the element is
               // built from them. With three entries the last pass has i = 2, giving "3 / 3" and
               // the DONE caption.
               b.setVariable("title", entry.title);
               b.setVariable("text", entry.text);
               b.setVariable("step", std::to_string(i + 1) + " / " + std::to_string(count));
               b.setVariable("next", i + 1 == count ? "DONE  [ENTER]" : "NEXT  [ENTER]");
               SceneObject* built = b.element(*panel, &overlay, n.entry());
               if (!built) n.fail("'panel' must be one element");
               built->setName(entry.name + "Instruction");
               std::vector<Ref<SceneObject>> controls = controlsOf(entry, hudRoot);
               built->addWith<InstructionLift>([&](InstructionLift& lift) {
                 lift.System = lifter;
                 lift.Controls = controls;
               });
               // Appending here keeps Instructions in table order, matching the step counter on
               // the panels.
               walk.Instructions.emplace_back(*built);
             }
             return nullptr;
           }}};
}

void buildInstructionPanels(Engine& e, const TutorialTable& table, SceneObject& hudRoot, SceneObject& playPanel,
                            TruckTutorial& screen, TruckTutorialWalkThrough& walk, TutorialSystem& lifter) {
  LayoutTargets targets;
  publishTutorialTargets(targets, screen, walk);
  const LayoutKinds kinds = tutorialLayoutKinds(table, hudRoot, walk, lifter);
  LayoutBuilder(e, targets, kinds).loadFile(kTutorialLayout);

  // Above the speedometer, below the truck's coupling point.
  Button& letsGo = ui::button(e, playPanel, "LetsGo", "LET'S GO", ui::ButtonRole::Primary, {0.5f, 0}, {0, 385},
                              {320, 90});
  ui::key(letsGo, "Return", "ENTER");
  bindToScreen(letsGo, screen, "LetsGo");
  // Starts hidden; the screen keeps the reference stored below, through which the button can be
  // shown later.
  letsGo.object().setActive(false);
  screen.LetsGo = letsGo.object();
}

}  // namespace ov::content
