// Keys and focus loss click buttons as a pointer would: only active,
// interactable ones, the top-most one per key, the marked ones on focus loss.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui.h"
#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;

namespace {

class KeyShortcutTest : public ::testing::Test {
 protected:
  Harness h;
  Engine& e = h.engine();
  std::vector<std::string> events;

  void SetUp() override { UiSystem::of(e).setScreenSize({1280, 720}); }

  Button& button(SceneObject& canvas, const std::string& name, const std::string& key, bool onFocusLoss = false) {
    SceneObject& o = createElement(e, name, canvas);
    o.add<Image>();
    Button& b = o.add<Button>();
    b.onPointerDown.add([this, name] { events.push_back(name + ".down"); });
    b.onClick.add([this, name] { events.push_back(name + ".click"); });
    o.addWith<KeyShortcut>([&](KeyShortcut& k) {
      k.key = key;
      k.onFocusLoss = onFocusLoss;
      k.hint = key;
    });
    return b;
  }
  void press(const std::string& key) {
    e.input().setKey(key, true);
    h.frames(1);
    e.input().setKey(key, false);
    h.frames(1);
  }
};

TEST_F(KeyShortcutTest, AKeyClicksItsButtonOncePerPressAndOnlyWhenItCanBeClicked) {
  SceneObject& canvas = createCanvas(e, "Canvas");
  Button& b = button(canvas, "Pause", "Escape");
  press("Escape");
  EXPECT_EQ(events, (std::vector<std::string>{"Pause.down", "Pause.click"}));

  // Held down over many frames: still one click.
  events.clear();
  e.input().setKey("Escape", true);
  h.frames(10);
  e.input().setKey("Escape", false);
  h.frames(1);
  EXPECT_EQ(events.size(), 2u);

  events.clear();
  b.interactable = false;
  press("Escape");
  b.interactable = true;
  b.object().setActive(false);
  press("Escape");
  b.object().setActive(true);
  canvas.setActive(false);
  press("Escape");
  canvas.setActive(true);
  b.get<KeyShortcut>()->setEnabled(false);
  press("Escape");
  press("H");  // another key
  EXPECT_TRUE(events.empty());
}

TEST_F(KeyShortcutTest, ThePanelInFrontTakesASharedKey) {
  SceneObject& screen = createCanvas(e, "Screen", 0);
  SceneObject& panel = createCanvas(e, "PausePanel", 5);
  button(panel, "Resume", "Escape");
  button(screen, "Pause", "Escape");  // later in the hierarchy, lower canvas
  button(screen, "Horn", "H");
  press("Escape");
  EXPECT_EQ(events, (std::vector<std::string>{"Resume.down", "Resume.click"}));

  // With the panel hidden, the screen behind it takes Escape again.
  events.clear();
  panel.setActive(false);
  press("Escape");
  EXPECT_EQ(events, (std::vector<std::string>{"Pause.down", "Pause.click"}));

  // Two keys in one frame click both buttons.
  events.clear();
  e.input().setKey("Escape", true);
  e.input().setKey("H", true);
  h.frames(1);
  EXPECT_EQ(events.size(), 4u);
}

TEST_F(KeyShortcutTest, LosingTheFocusClicksTheMarkedButtonOnceAndLetsGoOfHeldKeys) {
  SceneObject& canvas = createCanvas(e, "Canvas");
  button(canvas, "Pause", "Escape", true);
  button(canvas, "Horn", "H");
  e.input().setKey("W", true);
  h.frames(1);
  e.input().setFocused(false);
  h.frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"Pause.down", "Pause.click"}));
  EXPECT_FALSE(e.input().keyHeld("W")) << "a key held when the focus went stays held";
  h.frames(5);  // staying unfocused does not click again
  e.input().setFocused(true);
  h.frames(1);
  EXPECT_EQ(events.size(), 2u);

  // A locked pause button (no job set yet) ignores the focus loss.
  events.clear();
  e.find("Canvas/Pause")->get<Button>()->interactable = false;
  e.input().setFocused(false);
  h.frames(1);
  EXPECT_TRUE(events.empty());
}

TEST_F(KeyShortcutTest, AHoldingKeyHoldsItsButtonUntilTheKeyComesUpOrTheButtonGoes) {
  SceneObject& canvas = createCanvas(e, "Canvas");
  Button& b = button(canvas, "Handbrake", "Space");
  b.get<KeyShortcut>()->holds = true;
  b.onPointerUp.add([this] { events.push_back("Handbrake.up"); });
  e.input().setKey("Space", true);
  h.frames(5);
  EXPECT_TRUE(b.pressed());
  EXPECT_EQ(events, (std::vector<std::string>{"Handbrake.down"})) << "held, not clicked";
  e.input().setKey("Space", false);
  h.frames(1);
  EXPECT_FALSE(b.pressed());
  EXPECT_EQ(events, (std::vector<std::string>{"Handbrake.down", "Handbrake.up"}));

  // Hidden while the key is held: let go at once, and not pressed again until a new press.
  events.clear();
  e.input().setKey("Space", true);
  h.frames(1);
  b.object().setActive(false);
  h.frames(1);
  EXPECT_FALSE(b.pressed());
  b.object().setActive(true);
  h.frames(2);
  EXPECT_FALSE(b.pressed());
  EXPECT_EQ(events, (std::vector<std::string>{"Handbrake.down", "Handbrake.up"}));
  e.input().setKey("Space", false);
  h.frames(1);

  // A finger already holding it: the key leaves it to the finger.
  events.clear();
  b.pointerDown();
  e.input().setKey("Space", true);
  h.frames(1);
  e.input().setKey("Space", false);
  h.frames(1);
  EXPECT_TRUE(b.pressed());
  EXPECT_EQ(events, (std::vector<std::string>{"Handbrake.down"}));
}

}  // namespace
