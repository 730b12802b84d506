// The pointer reaches the top-most element by canvas order, buttons click and
// ignore clicks, sliders drag, scripts click by path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui.h"
#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;

namespace {

// The members initialise in the order they are declared: the engine comes from the harness and the
// UI system from the engine, so h must stay first. The listeners made by button() append to events
// in the order they are called, which lets a test compare the whole sequence.
class PointerTest : public ::testing::Test {
 protected:
  Harness h;
  Engine& e = h.engine();
  UiSystem& ui = UiSystem::of(e);
  std::vector<std::string> events;

  void SetUp() override { ui.setScreenSize({1920, 1080}); }

  // A 400 x 200 button in the middle of the screen that records its events.
  Button& button(SceneObject& parent, const std::string& name) {
    // With the screen set in SetUp and the element centred, the button covers x 760 to 1160 and y
    // 440 to 640. Buttons made under different parents overlap exactly, so one tap at the centre
    // tests which of them wins.
    SceneObject& o = createElement(e, name, parent);
    o.get<RectTransform>()->sizeDelta = {400, 200};
    o.add<Image>();
    Button& b = o.add<Button>();
    // The listeners outlive this call, so they copy name. The parameter is a reference, often to a
    // temporary string built from a literal, and capturing it by reference would leave it
    // dangling.
    b.onClick.add([this, name] { events.push_back(name + ".click"); });
    b.onPointerDown.add([this, name] { events.push_back(name + ".down"); });
    b.onPointerUp.add([this, name] { events.push_back(name + ".up"); });
    return b;
  }
  void tap(Vec2 at) { tapFromTo(at, at); }
  // The press and the release each get a frame of their own, so the UI processes the held state
  // before it sees the pointer let go.
  void tapFromTo(Vec2 from, Vec2 to) {
    e.input().setPointer(from, true);
    h.frames(1);
    e.input().setPointer(to, false);
    h.frames(1);
  }
  const Vec2 centre{960, 540};
};

TEST_F(PointerTest, CanvasSortingOrderDecidesWhoGetsThePointer) {
  SceneObject& high = createCanvas(e, "High", 5);
  SceneObject& low = createCanvas(e, "Low", 0);  // later in the hierarchy, lower in order
  button(high, "HighButton");
  button(low, "LowButton");
  tap(centre);
  EXPECT_EQ(events, (std::vector<std::string>{"HighButton.down", "HighButton.up", "HighButton.click"}));

  events.clear();
  // The order is changed on a live canvas, and the next tap must already respect it: -1 is below
  // Low's 0, so the same point now belongs to LowButton.
  high.get<Canvas>()->sortingOrder = -1;
  tap(centre);
  EXPECT_EQ(events, (std::vector<std::string>{"LowButton.down", "LowButton.up", "LowButton.click"}));

  // A child canvas that overrides sorting lifts its content above both;
  // one that does not sorts with its parent whatever its own order.
  events.clear();
  SceneObject& inner = createElement(e, "Inner", low);
  inner.get<RectTransform>()->stretchToParent();
  Canvas& innerCanvas = inner.add<Canvas>();
  // Order 10 would beat High's 5, but without overrideSorting the inner canvas sorts with Low at
  // 0, so High wins. Once the override is set, 10 against 5 puts InnerButton on top.
  innerCanvas.sortingOrder = 10;
  high.get<Canvas>()->sortingOrder = 5;
  button(inner, "InnerButton");
  tap(centre);
  EXPECT_EQ(events.back(), "HighButton.click");
  events.clear();
  innerCanvas.overrideSorting = true;
  tap(centre);
  EXPECT_EQ(events.back(), "InnerButton.click");
}

TEST_F(PointerTest, SameCanvasLaterSiblingIsOnTopAndPanelsBlock) {
  SceneObject& canvas = createCanvas(e, "Canvas");
  button(canvas, "Under");
  button(canvas, "Over");
  tap(centre);
  EXPECT_EQ(events.back(), "Over.click");

  // A plain panel image above both takes the pointer and does nothing.
  events.clear();
  SceneObject& panel = createElement(e, "Panel", canvas);
  panel.get<RectTransform>()->stretchToParent();
  panel.add<Image>().color = Color{0, 0, 0, 0.5f};
  tap(centre);
  EXPECT_TRUE(events.empty());
  // Being a raycast target is what makes the panel block. It stays visible and on top here, yet
  // the pointer now passes through to Over.
  panel.get<Image>()->raycastTarget = false;
  tap(centre);
  EXPECT_EQ(events.back(), "Over.click");

  // A hidden button is out of the way.
  events.clear();
  e.find("Over")->setActive(false);
  tap(centre);
  EXPECT_EQ(events.back(), "Under.click");
}

TEST_F(PointerTest, NonInteractableButtonLooksDisabledAndSwallowsTheClick) {
  SceneObject& canvas = createCanvas(e, "Canvas");
  button(canvas, "Under");
  Button& locked = button(canvas, "Locked");
  locked.interactable = false;
  tap(centre);
  EXPECT_TRUE(events.empty());  // neither the locked one nor the one below it
  // The draw list runs from back to front. Each button contributes one image, so item 0 is Under
  // and item 1 is Locked.
  auto items = ui.drawList();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].graphic, locked.graphic());
  EXPECT_EQ(items[1].color, locked.disabledColor);
  EXPECT_EQ(items[0].color, Color::white());

  locked.interactable = true;
  tap(centre);
  EXPECT_EQ(events.back(), "Locked.click");
}

TEST_F(PointerTest, LabelsPassThePointerToTheirButtonAndReleaseElsewhereIsNoClick) {
  SceneObject& canvas = createCanvas(e, "Canvas");
  Button& b = button(canvas, "Button");
  SceneObject& label = createElement(e, "Label", b.object());
  label.get<RectTransform>()->stretchToParent();
  // The text covers the whole button and lies above its image, so the tap lands on the label first
  // and has to be handed up to the parent button.
  label.add<Text>().text = "GO";
  tap(centre);
  EXPECT_EQ(events.back(), "Button.click");

  events.clear();
  e.input().setPointer(centre, true);
  h.frames(1);
  EXPECT_TRUE(b.pressed());
  EXPECT_EQ(ui.drawList()[0].color, b.pressedColor);
  // The point (10, 10) lies outside the button. The pressed button still gets its up event, so it
  // can't stay stuck in the pressed state, but a click needs the release to be over it.
  e.input().setPointer({10, 10}, false);
  h.frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"Button.down", "Button.up"}));
  EXPECT_FALSE(b.pressed());
}

TEST_F(PointerTest, SliderDragsAlongItsRectangleAndMovesItsFill) {
  SceneObject& canvas = createCanvas(e, "Canvas");
  SceneObject& so = createElement(e, "Volume", canvas);
  so.get<RectTransform>()->sizeDelta = {1000, 40};  // x 460..1460 on screen
  so.add<Image>();
  SceneObject& fill = createElement(e, "Fill", so);
  // The fill lies over the slider's own image, so it gives up the pointer to keep it from getting
  // in the way of the drag.
  fill.add<Image>().raycastTarget = false;
  // The range is set before the value, so that -80 is taken against -80 to 20 and not against the
  // default limits.
  Slider& s = so.addWith<Slider>([&](Slider& sl) {
    sl.minValue = -80;
    sl.maxValue = 20;
    sl.fillRect = fill.get<RectTransform>();
    sl.setValueWithoutNotify(-80);
  });
  std::vector<float> seen;
  s.onValueChanged.add([&](float v) { seen.push_back(v); });

  // (710 - 460) / 1000 = 0.25 of the width, and -80 + 0.25 x 100 = -55.
  e.input().setPointer({710, 540}, true);  // a quarter along
  h.frames(1);
  EXPECT_NEAR(s.value(), -55, 1e-3);
  // (1210 - 460) / 1000 = 0.75, which gives -5. The bar spans only y 520 to 560, so a drag that
  // has begun must go on following x after the pointer leaves it.
  e.input().setPointer({1210, 300}, true);  // dragged to three quarters, off the bar vertically
  h.frames(1);
  EXPECT_NEAR(s.value(), -5, 1e-3);
  e.input().setPointer({5000, 300}, false);
  h.frames(1);
  EXPECT_NEAR(s.value(), -5, 1e-3);  // letting go far away leaves the last dragged value
  // One notification for each of the two drag frames and none for the release.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NEAR(fill.get<RectTransform>()->anchorMax.x, 0.75f, 1e-4);

  // Setting the same value again notifies nobody; whole numbers round.
  s.setValue(-5);
  EXPECT_EQ(seen.size(), 2u);
  s.wholeNumbers = true;
  s.setValue(3.6f);
  EXPECT_EQ(s.value(), 4);
  // Values outside the range are clamped, so 400 ends at maxValue.
  s.setValue(400);
  EXPECT_EQ(s.value(), 20);
}

class Controller : public Component {
 public:
  std::vector<std::string> names;
  void OnBtnClick(std::string name) { names.push_back(name); }
};

TEST_F(PointerTest, ScriptClickByPathAndItsErrors) {
  SceneObject& canvas = createCanvas(e, "Canvas");
  Controller& ctrl = e.createObject("Controller").add<Controller>();
  Button& horn = button(canvas, "Horn");
  // The bound string is handed to the method on each click, so one handler can tell several
  // buttons apart.
  horn.bindClick(ctrl, &Controller::OnBtnClick, "Horn");
  Button& locked = button(canvas, "Locked");
  locked.interactable = false;
  SceneObject& hidden = createElement(e, "Hidden", canvas);
  hidden.add<Button>();
  hidden.setActive(false);
  createElement(e, "Plain", canvas);

  EXPECT_TRUE(ui.clickButton("Canvas/Horn").ok);
  EXPECT_EQ(ctrl.names, std::vector<std::string>{"Horn"});
  EXPECT_EQ(events, (std::vector<std::string>{"Horn.down", "Horn.up", "Horn.click"}));

  // Each row fails for a different reason. The message is looked for as a substring, so the full
  // error may say more around it. Paths work both from the root and as a bare object name.
  struct Bad {
    const char* path;
    const char* message;
  } bad[] = {
      {"Nowhere", "no object 'Nowhere'"},
      {"Canvas/Hidden", "'Canvas/Hidden' is not active"},
      {"Plain", "'Plain' has no button"},
      {"Locked", "'Locked' is not interactable"},
  };
  events.clear();
  for (auto& b : bad) {
    UiClickResult r = ui.clickButton(b.path);
    EXPECT_FALSE(r.ok) << b.path;
    EXPECT_NE(r.error.find(b.message), std::string::npos) << r.error;
  }
  EXPECT_TRUE(events.empty());
}

TEST_F(PointerTest, AThrowingListenerEndsOnlyItself) {
  SceneObject& canvas = createCanvas(e, "Canvas");
  Button& b = button(canvas, "B");
  // This listener sits between the recording one from button() and the one that adds "after". The
  // exception must be logged by its message while the remaining listener still runs and click()
  // still reports success.
  b.onClick.add([] { throw MissingReference("reference to nothing"); });
  b.onClick.add([this] { events.push_back("after"); });
  EXPECT_TRUE(b.click());
  EXPECT_EQ(events.back(), "after");
  EXPECT_TRUE(h.logged("reference to nothing"));
}

}  // namespace
