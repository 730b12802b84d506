#include "content/tutorial_panels.h"

#include <stdexcept>

#include "content/hud_driving.h"
#include "content/ui_style.h"
#include "tutorial/InstructionLift.h"
#include "tutorial/TruckTutorial.h"
#include "tutorial/TruckTutorialWalkThrough.h"
#include "tutorial/TutorialSystem.h"

namespace ov::content {

namespace {

// On the driving display's canvas (ui::displayCanvas, 1080 units high, 1440
// to 1920 wide): the panel sits below the button column and the opened
// speed-limit selector, right of the steering wheel and left of the
// handbrake, the pedals and the right mirror, in every window from 800x600
// up. It covers only the speedometer and the key hints, which no panel lifts.
constexpr Vec2 kPanelSize{520, 460};
constexpr Vec2 kPanelCentre{0, -165};  // from the middle of the screen
constexpr float kPad = 28;
const Color kOverlay{0, 0, 0, 0.55f};

// The first descendant with the name, depth first, active or not.
SceneObject* descendant(SceneObject& root, const std::string& name) {
  for (Transform* child : root.transform().children()) {
    if (child->object().name() == name) return &child->object();
    if (SceneObject* deeper = descendant(child->object(), name)) return deeper;
  }
  return nullptr;
}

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

SceneObject& buildPanel(Engine& e, SceneObject& overlay, const InstructionEntry& entry, size_t index, size_t count,
                        TruckTutorialWalkThrough& walk) {
  SceneObject& panel = ui::panel(e, overlay, entry.name + "Instruction", {0.5f, 0.5f}, kPanelCentre, kPanelSize);
  Text& title = ui::label(e, panel, "Title", entry.title, ui::type::button, ui::palette::accent, TextAnchor::MiddleLeft,
                          true);
  ui::place(title.object(), {0, 1}, {1, 1}, {-2 * kPad, 50}, {0, -kPad - 25});
  Text& body = ui::label(e, panel, "Text", entry.text, ui::kMinDisplayTextUnits, ui::palette::ink,
                         TextAnchor::UpperLeft);
  ui::place(body.object(), {0, 0}, {1, 1}, {-2 * kPad, -(kPad + 50 + 16 + 16 + 70 + kPad)}, {0, (70 - 50) / 2.0f});
  body.lineSpacing = 1.05f;
  Text& step = ui::label(e, panel, "Step", std::to_string(index + 1) + " / " + std::to_string(count),
                         ui::kMinDisplayTextUnits, ui::palette::inkMuted, TextAnchor::MiddleLeft);
  ui::place(step.object(), {0, 0}, {0, 0}, {140, 70}, {kPad + 70, kPad + 35});
  bool last = index + 1 == count;
  Button& next = ui::button(e, panel, "Next", last ? "DONE  [ENTER]" : "NEXT  [ENTER]", ui::ButtonRole::Primary,
                            {1, 0}, {-kPad - 140, kPad + 35}, {280, 70});
  next.object().findChild("Text")->get<Text>()->fontSize = ui::kMinDisplayTextUnits;
  ui::key(next, "Return", "ENTER");
  next.bindClick(walk, &TruckTutorialWalkThrough::SetInstruction);
  panel.setActive(false);  // the start-up shows the first one, the walk-through the others
  return panel;
}

}  // namespace

void buildInstructionPanels(Engine& e, const TutorialTable& table, SceneObject& hudRoot, SceneObject& playPanel,
                            TruckTutorial& screen, TruckTutorialWalkThrough& walk, TutorialSystem& lifter) {
  SceneObject& layer = ui::displayCanvas(e, "TutorialCanvas", kTutorialOverlayOrder);
  SceneObject& overlay = createElement(e, "TempInstructionsHolder", layer);
  overlay.get<RectTransform>()->stretchToParent();
  addImage(overlay, kOverlay, SpriteKind::Solid);
  for (size_t i = 0; i < table.panels.size(); ++i) {
    const InstructionEntry& entry = table.panels[i];
    SceneObject& panel = buildPanel(e, overlay, entry, i, table.panels.size(), walk);
    std::vector<Ref<SceneObject>> controls = controlsOf(entry, hudRoot);
    panel.addWith<InstructionLift>([&](InstructionLift& lift) {
      lift.System = lifter;
      lift.Controls = controls;
    });
    walk.Instructions.emplace_back(panel);
  }
  overlay.setActive(false);  // shown when the loading ends
  screen.TempInstructionsHolder = overlay;

  // Above the speedometer, below the truck's coupling point.
  Button& letsGo = ui::button(e, playPanel, "LetsGo", "LET'S GO", ui::ButtonRole::Primary, {0.5f, 0}, {0, 385},
                              {320, 90});
  ui::key(letsGo, "Return", "ENTER");
  bindToScreen(letsGo, screen, "LetsGo");
  letsGo.object().setActive(false);
  screen.LetsGo = letsGo.object();
}

}  // namespace ov::content
