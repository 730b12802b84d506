// Screen rectangles from anchors, positions, sizes, pivots and canvas scaling.
#include <gtest/gtest.h>

#include "platform/ui.h"
#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;

namespace {

// The touch-control layout of the driving screen: every control is 200 x 150
// canvas units with its pivot at the bottom centre, anchored to a bottom
// corner of a panel that fills the canvas.
struct LayoutCase {
  const char* label;
  Vec2 anchor;
  Vec2 position;
  // Expected top-left corner in pixels at 1920x1080, at 960x540, and at
  // 2400x1080 with the canvas scaled by height.
  Vec2 at1920, at960, at2400;
};

const LayoutCase kTouchLayout[] = {
    {"Right: Gas", {0, 0}, {150, 25}, {50, 905}, {25, 452.5f}, {50, 905}},
    {"Right: LeftArrow", {1, 0}, {-480, 125}, {1340, 805}, {670, 402.5f}, {1820, 805}},
    {"Right: RightArrow", {1, 0}, {-200, 125}, {1620, 805}, {810, 402.5f}, {2100, 805}},
    {"Right: Steering", {1, 0}, {-400, 250}, {1420, 680}, {710, 340}, {1900, 680}},
    {"Right: Handbrake", {0, 0}, {370, 25}, {270, 905}, {135, 452.5f}, {270, 905}},
    {"Right: Handbrake, tilt", {1, 0}, {-150, 25}, {1670, 905}, {835, 452.5f}, {2150, 905}},
    {"Left: Gas", {1, 0}, {-150, 25}, {1670, 905}, {835, 452.5f}, {2150, 905}},
    {"Left: LeftArrow", {0, 0}, {200, 125}, {100, 805}, {50, 402.5f}, {100, 805}},
    {"Left: RightArrow", {0, 0}, {480, 125}, {380, 805}, {190, 402.5f}, {380, 805}},
    {"Left: Steering", {0, 0}, {334, 250}, {234, 680}, {117, 340}, {234, 680}},
    {"Left: Handbrake", {1, 0}, {-370, 25}, {1450, 905}, {725, 452.5f}, {1930, 905}},
    {"Left: Handbrake, tilt", {0, 0}, {150, 25}, {50, 905}, {25, 452.5f}, {50, 905}},
};

class LayoutTest : public ::testing::Test {
 protected:
  Harness h;
  Engine& e = h.engine();
  UiSystem& ui = UiSystem::of(e);
  SceneObject& canvas = createCanvas(e, "Canvas");
  SceneObject& panel = createElement(e, "Controls", canvas);
  void SetUp() override { panel.get<RectTransform>()->stretchToParent(); }

  RectTransform& control(const char* name, Vec2 anchor, Vec2 position) {
    auto& rt = *createElement(e, name, panel).get<RectTransform>();
    rt.setAnchor(anchor);
    rt.anchoredPosition = position;
    rt.sizeDelta = {200, 150};
    rt.pivot = {0.5f, 0};
    return rt;
  }
};

void expectRect(const Rect& r, Vec2 topLeft, Vec2 size, const std::string& label) {
  EXPECT_NEAR(r.x, topLeft.x, 1e-3) << label;
  EXPECT_NEAR(r.y, topLeft.y, 1e-3) << label;
  EXPECT_NEAR(r.width, size.x, 1e-3) << label;
  EXPECT_NEAR(r.height, size.y, 1e-3) << label;
}

TEST_F(LayoutTest, TouchControlTableAtThreeWindowSizes) {
  canvas.get<Canvas>()->matchWidthOrHeight = 1;
  for (const auto& c : kTouchLayout) {
    RectTransform& rt = control(c.label, c.anchor, c.position);
    ui.setScreenSize({1920, 1080});
    expectRect(rt.screenRect(), c.at1920, {200, 150}, std::string(c.label) + " at 1920x1080");
    ui.setScreenSize({960, 540});
    expectRect(rt.screenRect(), c.at960, {100, 75}, std::string(c.label) + " at 960x540");
    ui.setScreenSize({2400, 1080});
    expectRect(rt.screenRect(), c.at2400, {200, 150}, std::string(c.label) + " at 2400x1080");
  }
}

TEST_F(LayoutTest, CanvasScaleBlendsWidthAndHeight) {
  Canvas& c = *canvas.get<Canvas>();
  ui.setScreenSize({1280, 720});
  EXPECT_NEAR(c.scaleFactor(), 2.0f / 3.0f, 1e-5);
  ui.setScreenSize({3840, 1080});  // twice as wide, as high
  c.matchWidthOrHeight = 0;
  EXPECT_NEAR(c.scaleFactor(), 2.0f, 1e-5);
  c.matchWidthOrHeight = 1;
  EXPECT_NEAR(c.scaleFactor(), 1.0f, 1e-5);
  c.matchWidthOrHeight = 0.5f;
  EXPECT_NEAR(c.scaleFactor(), std::sqrt(2.0f), 1e-5);
  c.scaleWithScreenSize = false;
  EXPECT_EQ(c.scaleFactor(), 1.0f);
}

TEST_F(LayoutTest, StretchMarginsPivotAndScale) {
  ui.setScreenSize({1920, 1080});
  // A bar along the top with 20-unit margins left and right, 100 high.
  auto& bar = *createElement(e, "Bar", panel).get<RectTransform>();
  bar.anchorMin = {0, 1};
  bar.anchorMax = {1, 1};
  bar.pivot = {0.5f, 1};
  bar.sizeDelta = {-40, 100};
  bar.anchoredPosition = {0, -10};
  expectRect(bar.screenRect(), {20, 10}, {1880, 100}, "bar");
  EXPECT_NEAR(bar.size().x, 1880, 1e-3);

  // A child centred in the bar, then scaled 2x about its pivot (left edge).
  auto& dot = *createElement(e, "Dot", bar.object()).get<RectTransform>();
  dot.sizeDelta = {50, 40};
  dot.pivot = {0, 0.5f};
  expectRect(dot.screenRect(), {960, 40}, {50, 40}, "dot");
  dot.transform().setLocalScale({2, 2, 1});
  expectRect(dot.screenRect(), {960, 20}, {100, 80}, "scaled dot");
  // Scaling a parent scales its children around the parent's pivot.
  dot.transform().setLocalScale({1, 1, 1});
  bar.transform().setLocalScale({0.5f, 0.5f, 1});
  expectRect(dot.screenRect(), {960, 25}, {25, 20}, "dot in a half-size bar");
}

TEST_F(LayoutTest, ImageFillRectangles) {
  Image img;
  Rect full{100, 200, 80, 40};
  EXPECT_EQ(img.filledRect(full), full);  // not a filled image
  img.type = ImageType::Filled;
  img.fillAmount = 0.25f;
  EXPECT_EQ(img.filledRect(full), (Rect{100, 200, 20, 40}));
  img.fillOrigin = 1;
  EXPECT_EQ(img.filledRect(full), (Rect{160, 200, 20, 40}));
  img.fillMethod = FillMethod::Vertical;
  img.fillOrigin = 0;  // from the bottom
  EXPECT_EQ(img.filledRect(full), (Rect{100, 230, 80, 10}));
  img.fillAmount = 7;  // read clamped
  EXPECT_EQ(img.filledRect(full), full);
}

}  // namespace
