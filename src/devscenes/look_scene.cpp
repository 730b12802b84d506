// The look kit on one screen: the palette, the type sizes, buttons in each
// state, the icon set and a gauge, for designers and for docs/look.md.
#include <string>
#include <utility>
#include <vector>

#include "content/kit/ui_style.h"
#include "devscenes/developer_scenes.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace ov::content {

namespace {

// Each chip is 80 wide and the step is 90, which leaves gaps of 10. The first centre is at x 80
// and the ninth at 800, so the row still fits the palette panel's width of 880; a tenth would not.
void swatches(Engine& e, SceneObject& panel) {
  const std::pair<const char*, Color> colours[] = {
      {"accent", ui::palette::accent},   {"secondary", ui::palette::secondary}, {"danger", ui::palette::danger},
      {"locked", ui::palette::locked},   {"chosen", ui::palette::chosen},       {"ok", ui::palette::ok},
      {"warning", ui::palette::warning}, {"alert", ui::palette::alert},         {"info", ui::palette::info},
  };
  float x = 40;
  for (auto& [name, colour] : colours) {
    SceneObject& chip = createElement(e, name, panel, {0, 1}, {x + 40, -150}, {80, 80});
    addImage(chip, colour).cornerRadius = 14;
    x += 90;
  }
}

// Rows are stacked from y -230 downwards, each 1.25 times its type size high with a gap of 8. A
// size of 72 gives a row 90 high, and the next one starts at -328. The numbers in the captions are
// plain text and do not follow the type constants.
void typeSizes(Engine& e, SceneObject& panel) {
  const std::pair<const char*, float> sizes[] = {{"Title 72", ui::type::title},   {"Heading 48", ui::type::heading},
                                                 {"Button 36", ui::type::button}, {"Body 32", ui::type::body},
                                                 {"Small 26", ui::type::small}};
  float y = -230;
  for (auto& [name, size] : sizes) {
    SceneObject& row = createElement(e, name, panel, {0, 1}, {450, y - size * 0.6f}, {820, size * 1.25f});
    ui::label(e, row, "Text", name, size, ui::palette::ink, TextAnchor::MiddleLeft, size >= ui::type::button);
    y -= size * 1.25f + 8;
  }
}

// One row per role and one column per state. Centres at 130, 363, 596 and 829 with a width of 215
// leave gaps of 18, and the last column ends at about 937, inside the panel's final width of 960.
void buttonStates(Engine& e, SceneObject& panel) {
  struct Row {
    ui::ButtonRole role;
    const char* name;
  } rows[] = {{ui::ButtonRole::Primary, "Primary"}, {ui::ButtonRole::Secondary, "Secondary"}, {ui::ButtonRole::Danger, "Danger"}};
  float y = -120;
  for (auto& row : rows) {
    const char* states[] = {"NORMAL", "PRESSED", "LOCKED", "CHOSEN"};
    for (int i = 0; i < 4; ++i) {
      // Role and state together make a unique name such as PrimaryPRESSED. registerLookScene finds
      // the held buttons by these names, so both places have to change together.
      std::string name = std::string(row.name) + states[i];
      Button& b = ui::button(e, panel, name, states[i], row.role, {0, 1}, {130 + 233.0f * i, y}, {215, 90});
      // Locked and chosen are states that can be set once. Pressed, i = 1, is not handled here
      // because it has to be held, which HeldLook does.
      if (i == 2) ui::setLocked(b, true);
      if (i == 3) ui::setChosen(b, true);
    }
    y -= 115;
  }
}

void iconSet(Engine& e, SceneObject& panel) {
  const char* names[] = {ui::icons::IndicatorLeft, ui::icons::Hazard,    ui::icons::IndicatorRight, ui::icons::SeatBelt,
                         ui::icons::Fuel,          ui::icons::EngineLamp, ui::icons::Horn,          ui::icons::Headlight,
                         ui::icons::HighBeam,      ui::icons::CameraView, ui::icons::Mirror,        ui::icons::Map,
                         ui::icons::Weather,       ui::icons::Handbrake,  ui::icons::GasPedal,      ui::icons::BrakePedal,
                         ui::icons::SteeringWheel, ui::icons::Speed,      ui::icons::Rpm,           ui::icons::Back,
                         ui::icons::Home,          ui::icons::Settings,   ui::icons::Pause,         ui::icons::Lock,
                         ui::icons::Check,         ui::icons::Close,      ui::icons::Plus,          ui::icons::Minus};
  int i = 0;
  for (const char* name : names) {
    // Nine icons to a row, 92 apart: i = 10 gives column 1 and row 1, so x 162 and y -162. The
    // integer division picks the row; the 28 names fill three rows and start a fourth.
    float x = 70 + 92.0f * (i % 9), y = -70 - 92.0f * (i / 9);
    ui::icon(e, panel, name, name, {0, 1}, {x, y}, {64, 64});
    ++i;
  }
}

// Keeps the "pressed" examples held, as a finger on them would.
class HeldLook : public Component {
 public:
  std::vector<Ref<Button>> buttons;
  // Checks every frame and presses again only where a button has been released, so a real click on
  // an example does not end its pressed look. A button that no longer exists gives null and is
  // skipped.
  void onFrame() override {
    for (auto& b : buttons)
      if (Button* button = b.get(); button && !button->pressed()) button->pointerDown();
  }
};

}  // namespace

void registerLookScene(Engine& engine) {
  engine.registerScene(kLookSceneName, [](Engine& e) {
    e.createObject("Main Camera");
    SceneObject& canvas = ui::canvas(e, "Canvas");
    ui::backdrop(e, canvas, "Backdrop");
    SceneObject& colours = ui::panel(e, canvas, "Palette", {0, 1}, {470, -310}, {880, 560});
    ui::place(ui::label(e, colours, "Title", "PALETTE AND TYPE", ui::type::heading, ui::palette::accent,
                        TextAnchor::MiddleLeft, true).object(),
              {0, 1}, {1, 1}, {-80, 70}, {0, -55});
    swatches(e, colours);
    typeSizes(e, colours);
    SceneObject& buttons = ui::panel(e, canvas, "Buttons", {1, 1}, {-500, -250}, {1000, 440});
    // Replaces the width of 1000 passed to the panel just above.
    buttons.get<RectTransform>()->sizeDelta = {960, 440};
    buttonStates(e, buttons);
    SceneObject& icons = ui::panel(e, canvas, "Icons", {0, 0}, {470, 250}, {880, 420});
    iconSet(e, icons);
    SceneObject& dials = ui::plate(e, canvas, "Dials", {1, 0}, {-500, 250}, {960, 420});
    ui::Gauge speed = ui::gauge(e, dials, "Speed", {0.5f, 0.5f}, {-230, 0}, 340, "km/h", ui::icons::Speed);
    // The dial's position and the number in its middle are set separately, so changing one of them
    // here means changing the other by hand.
    speed.set(0.45f);
    speed.setMark(0.7f);
    speed.value->text = "54";
    ui::Gauge rpm = ui::gauge(e, dials, "Rpm", {0.5f, 0.5f}, {230, 0}, 340, "rpm x 1000", ui::icons::Rpm);
    rpm.set(0.3f);
    rpm.setMark(0.9f);
    rpm.value->text = "1.4";
    // Comes after buttonStates because it looks the buttons up by path. The path is built from the
    // canvas name, the panel name and the button name, so all three have to stay as they are.
    e.createObject("Held").addWith<HeldLook>([&](HeldLook& h) {
      for (const char* n : {"PrimaryPRESSED", "SecondaryPRESSED", "DangerPRESSED"})
        h.buttons.emplace_back(e.find(std::string("Canvas/Buttons/") + n)->get<Button>());
    });
  });
}

}  // namespace ov::content
