// The window skips drawing frames that would look like the last one: an
// unchanged interface is not drawn again, any change to it is; a world seen
// by a camera is drawn while anything in it changes and for a few frames
// after, then left on screen until something changes again.
#include <gtest/gtest.h>

#include <functional>

#include "app/redraw_gate.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "support/harness.h"

using namespace ov;
using namespace ov::app;

namespace {

TEST(RedrawGate, DrawsOnlyWhenTheInterfaceChangesUnlessACameraDraws) {
  ov::testing::Harness h;
  Engine& e = h.engine();
  UiSystem::of(e).setScreenSize({1280, 720});
  SceneObject& canvas = createCanvas(e, "Canvas");
  SceneObject& box = createElement(e, "Box", canvas, {0.5f, 0.5f}, {0, 0}, {200, 100});
  Image& image = addImage(box, Color::white());
  Text& text = createElement(e, "Label", canvas).add<Text>();
  text.text = "12";
  h.frames(1);

  RedrawGate gate;
  EXPECT_TRUE(gate.shouldDraw(e)) << "the first frame";
  EXPECT_FALSE(gate.shouldDraw(e)) << "nothing changed";
  struct Change {
    const char* what;
    std::function<void()> apply;
  } changes[] = {
      {"a text", [&] { text.text = "13"; }},
      {"a colour", [&] { image.color = Color::red(); }},
      {"a fill", [&] { image.fillAmount = 0.5f; }},
      {"a position", [&] { box.get<RectTransform>()->anchoredPosition = {10, 0}; }},
      {"something hidden", [&] { box.setActive(false); }},
      {"the window's size", [&] { UiSystem::of(e).setScreenSize({800, 600}); }},
  };
  for (auto& c : changes) {
    c.apply();
    EXPECT_TRUE(gate.shouldDraw(e)) << c.what;
    EXPECT_FALSE(gate.shouldDraw(e)) << c.what << " drew twice";
  }
  gate.forceNext();
  EXPECT_TRUE(gate.shouldDraw(e)) << "asked by the window";

  e.createObject("Camera").add<Camera>();
  EXPECT_TRUE(gate.shouldDraw(e));
  EXPECT_TRUE(gate.shouldDraw(e)) << "a new camera's picture settles over a few frames";

  // A loading screen over the whole window hides the world: back to drawing on change only.
  SceneObject& cover = createElement(e, "Loading", canvas);
  cover.get<RectTransform>()->stretchToParent();
  Image& coverImage = addImage(cover, Color::black(), SpriteKind::Solid);
  EXPECT_TRUE(gate.shouldDraw(e));
  EXPECT_FALSE(gate.shouldDraw(e)) << "the world is hidden behind the loading screen";
  coverImage.color = Color(0, 0, 0, 0.5f);  // see-through: the world shows
  EXPECT_TRUE(gate.shouldDraw(e));
  EXPECT_TRUE(gate.shouldDraw(e));
  coverImage.color = Color::black();
  SceneObject& map = createElement(e, "MiniMap", cover, {0.5f, 0.5f}, {0, 0}, {100, 100});
  addImage(map, Color::white(), SpriteKind::Texture);  // a camera's picture above it
  EXPECT_TRUE(gate.shouldDraw(e));
  EXPECT_TRUE(gate.shouldDraw(e)) << "a camera picture over the cover settles over a few frames";
}

// Frames drawn by the gate over the next `frames` engine frames.
int drawnOver(ov::testing::Harness& h, RedrawGate& gate, int frames) {
  int drawn = 0;
  for (int i = 0; i < frames; ++i) {
    h.frames(1);
    drawn += gate.shouldDraw(h.engine()) ? 1 : 0;
  }
  return drawn;
}

TEST(RedrawGate, AStillWorldIsDrawnUntilItSettlesAndAgainOnlyWhenSomethingChanges) {
  ov::testing::Harness h;
  Engine& e = h.engine();
  UiSystem::of(e).setScreenSize({1280, 720});
  TweenSystem& tweens = TweenSystem::init(e);
  e.createObject("Camera").add<Camera>();
  SceneObject& crate = e.createObject("Crate");
  MeshRenderer& mesh = crate.add<MeshRenderer>();
  SceneObject& canvas = createCanvas(e, "Canvas");
  SceneObject& panel = createElement(e, "Panel", canvas, {0.5f, 0.5f}, {0, 0}, {200, 100});
  addImage(panel, Color::white());
  panel.setActive(false);
  SceneObject& smoke = e.createObject("Smoke");
  smoke.setActive(false);
  smoke.add<ParticleSystem>();
  RedrawGate gate;
  const int settle = RedrawGate::kSettleFrames;
  EXPECT_EQ(drawnOver(h, gate, 30), 1 + settle) << "the first picture, then its settling frames";
  EXPECT_EQ(drawnOver(h, gate, 60), 0) << "a still world is not drawn again";

  struct Change {
    const char* what;
    std::function<void()> apply;
    int frames;  // over which it changes the picture
  } changes[] = {
      {"an object moved", [&] { crate.transform().setLocalPosition({0, 0, 1}); }, 1},
      {"an object set where it already is", [&] { crate.transform().setLocalPosition({0, 0, 1}); }, 0},
      {"a colour changed in place", [&] { mesh.material().color = Color::red(); }, 1},
      {"a tween of half a second", [&] { tweens.localPosition(crate.transform(), {0, 1, 1}, 0.5f); }, 30},
      {"a panel shown", [&] { panel.setActive(true); }, 1},
      {"input", [&] { gate.forceNext(); }, 1},
      {"the quality level",
       [&] {
         e.app().quality.presetIndex = 3;
         e.app().quality.shadows = ShadowMode::All;
       },
       1},
  };
  for (auto& c : changes) {
    c.apply();
    int drawn = drawnOver(h, gate, 60);
    if (std::string(c.what) == "input")
      EXPECT_EQ(drawn, 1) << "input draws one frame when the world stays as it is";
    else if (c.frames == 0)
      EXPECT_EQ(drawn, 0) << c.what;
    else
      EXPECT_GE(drawn, c.frames + settle) << c.what;
    EXPECT_EQ(drawnOver(h, gate, 30), 0) << c.what << ": settled again";
  }

  // Smoke keeps the world moving while it plays; a paused game freezes it.
  smoke.setActive(true);
  EXPECT_EQ(drawnOver(h, gate, 60), 60) << "particles move";
  e.setTimeScale(0);
  EXPECT_LE(drawnOver(h, gate, 60), settle + 1) << "paused particles stand still";
  EXPECT_EQ(drawnOver(h, gate, 30), 0);
}

}  // namespace

