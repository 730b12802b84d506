#include "content/tutorial_panels.h"

#include <stdexcept>

#include "content/hud_kit.h"
#include "tutorial/InstructionLift.h"
#include "tutorial/TruckTutorial.h"
#include "tutorial/TruckTutorialWalkThrough.h"
#include "tutorial/TutorialSystem.h"

namespace ov::content {

namespace {

using namespace hud;

// Between the steering wheel and the pedals, above the handbrake, on either
// control side (canvas units of the 1280x720 layout).
constexpr Vec2 kPanelSize{400, 212};
constexpr Vec2 kPanelCentre{12, 150 + 212 / 2};  // from the bottom centre
const Color kOverlay{0, 0, 0, 0.55f};
const Color kInk{0.05f, 0.05f, 0.07f, 1};

// The first descendant with the name, depth first, active or not.
SceneObject* descendant(SceneObject& root, const std::string& name) {
  for (Transform* child : root.transform().children()) {
    if (child->object().name() == name) return &child->object();
    if (SceneObject* deeper = descendant(child->object(), name)) return deeper;
  }
  return nullptr;
}

std::vector<Ref<SceneObject>> controlsOf(const InstructionSpec& spec, SceneObject& hudRoot) {
  std::vector<Ref<SceneObject>> out;
  for (const std::string& name : spec.lift) {
    SceneObject* control = descendant(hudRoot, name);
    if (!control)
      throw std::runtime_error("instruction '" + spec.name + "' lifts '" + name + "', which the heads-up display lacks");
    out.emplace_back(*control);
  }
  return out;
}

SceneObject& buildPanel(Engine& e, SceneObject& overlay, const InstructionSpec& spec, size_t index, size_t count,
                        TruckTutorialWalkThrough& walk) {
  SceneObject& panel = box(e, overlay, spec.name + "Instruction", {0.5f, 0}, kPanelCentre, kPanelSize, kPanel);
  box(e, panel, "Accent", {0.5f, 1}, {0, -3}, {kPanelSize.x - 24, 4}, kAccent, SpriteKind::Solid);
  label(e, panel, "Title", {0, 1}, {16 + 140, -26}, {280, 32}, spec.title, 23, TextAnchor::MiddleLeft, kAccent).bold =
      true;
  label(e, panel, "Step", {1, 1}, {-56, -26}, {90, 30}, std::to_string(index + 1) + " / " + std::to_string(count), 18,
        TextAnchor::MiddleRight, kDim);
  Text& body = label(e, panel, "Text", {0.5f, 1}, {0, -46 - 56}, {kPanelSize.x - 32, 112}, spec.text, 19,
                     TextAnchor::UpperLeft);
  body.lineSpacing = 1.1f;
  bool last = index + 1 == count;
  Button& next = button(e, panel, "Next", {1, 0}, {-84, 28}, {148, 40}, last ? "DONE" : "NEXT", "Return", "ENTER",
                        kAccent, 18);
  next.object().findChild("Text")->get<Text>()->color = kInk;
  next.bindClick(walk, &TruckTutorialWalkThrough::SetInstruction);
  panel.setActive(false);  // the start-up shows the first one, the walk-through the others
  return panel;
}

}  // namespace

void buildInstructionPanels(Engine& e, const TutorialSpec& table, SceneObject& hudRoot, SceneObject& playPanel,
                            TruckTutorial& screen, TruckTutorialWalkThrough& walk, TutorialSystem& lifter) {
  SceneObject& layer = canvas(e, "TutorialCanvas", kTutorialOverlayOrder);
  SceneObject& overlay = fill(e, layer, "TempInstructionsHolder", kOverlay);
  for (size_t i = 0; i < table.panels.size(); ++i) {
    const InstructionSpec& spec = table.panels[i];
    SceneObject& panel = buildPanel(e, overlay, spec, i, table.panels.size(), walk);
    std::vector<Ref<SceneObject>> controls = controlsOf(spec, hudRoot);
    panel.addWith<InstructionLift>([&](InstructionLift& lift) {
      lift.System = lifter;
      lift.Controls = controls;
    });
    walk.Instructions.emplace_back(panel);
  }
  overlay.setActive(false);  // shown when the loading ends
  screen.TempInstructionsHolder = overlay;

  Button& letsGo = button(e, playPanel, "LetsGo", {0.5f, 0}, {kPanelCentre.x, 90},
                          {300, 80}, "LET'S GO", "Return",
                          "ENTER", kAccent, 28);
  letsGo.object().findChild("Text")->get<Text>()->color = kInk;
  letsGo.bindClick<DrivingScreen, const std::string&>(screen, &DrivingScreen::OnBtnClick, "LetsGo");
  letsGo.object().setActive(false);
  screen.LetsGo = letsGo.object();
}

}  // namespace ov::content
