// The window skips drawing frames that would look like the last one: an
// unchanged interface is not drawn again, any change to it is, and a scene
// with a camera is drawn every frame.
#include <gtest/gtest.h>

#include <functional>

#include "app/redraw_gate.h"
#include "platform/render.h"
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
  EXPECT_TRUE(gate.shouldDraw(e)) << "a camera draws every frame";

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
  EXPECT_TRUE(gate.shouldDraw(e)) << "a camera picture over the cover changes every frame";
}

}  // namespace
