// The instruction panels laid out for the three window sizes the game is
// played at: on screen, with text large enough to read, and clear of every
// control they explain, so the lifted control is never hidden by its panel.
#include <gtest/gtest.h>

#include "boot/SceneNames.h"
#include "content/content.h"
#include "content/tables/tutorial_table.h"
#include "platform/ui.h"
#include "state/PrefKeys.h"
#include "support/harness.h"
#include "tutorial/TruckTutorialWalkThrough.h"

using namespace ov;
using namespace ov::testing;

namespace {

// Opens the tutorial scene at each window size of the suite and steps through the instruction
// panels in table order. Each panel's rectangle is checked against the window, its text sizes
// against the draw list, and its area against the visible graphics of the controls its table entry
// lifts. SetInstruction closes each round and moves CurrentInstruction on, so the table and the
// walk-through's Instructions have to keep the same order.
constexpr float kSmallestReadablePixels = 16;  // the driving display's floor, at every size

// Strict comparisons let rectangles share an edge: one that ends at x 100 and one that starts
// there do not overlap.
bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// Searches depth first: a child is compared before its descendants, and its whole subtree before
// the next sibling. The root's own name is not compared.
SceneObject* byName(SceneObject& root, const std::string& name) {
  for (Transform* child : root.transform().children()) {
    if (child->object().name() == name) return &child->object();
    if (SceneObject* deeper = byName(child->object(), name)) return deeper;
  }
  return nullptr;
}

class TutorialLayout : public ::testing::TestWithParam<Vec2> {};

TEST_P(TutorialLayout, PanelsAreOnScreenReadableAndClearOfTheirControls) {
  const Vec2 screen = GetParam();
  Harness h;
  Engine& e = h.engine();
  content::registerContent(e);
  UiSystem& ui = UiSystem::of(e);
  ui.setScreenSize(screen);
  e.prefs().setString(pref::kIsTruckTutorial, pref::kYes);
  e.loadSceneNow(scenes::kPlayTutorial);
  h.seconds(2);
  auto* walk = e.findObjectOfType<TruckTutorialWalkThrough>(true);
  ASSERT_NE(walk, nullptr);
  SceneObject& hud = *e.findIncludingInactive("HUD");
  const Rect window{0, 0, screen.x, screen.y};
  for (const content::InstructionEntry& entry : content::tutorialTable().panels) {
    SCOPED_TRACE(entry.name);
    h.frames(1);
    SceneObject& panel = *walk->Instructions[walk->CurrentInstruction];
    ASSERT_TRUE(panel.activeInHierarchy());
    Rect area = panel.get<RectTransform>()->screenRect();
    EXPECT_GE(area.x, 0);
    EXPECT_GE(area.y, 0);
    EXPECT_LE(area.xMax(), window.width);
    EXPECT_LE(area.yMax(), window.height);
    for (const UiDrawItem& item : ui.drawList()) {
      if (item.text && item.text->object().transform().isChildOf(&panel.transform())) {
        // Font sizes are in interface units, and unitScale turns them into window pixels: size 20
        // at scale 0.8 gives 16 and just passes.
        EXPECT_GE(item.text->fontSize * item.unitScale, kSmallestReadablePixels) << item.text->text;
      }
    }
    for (const std::string& name : entry.lift) {
      SceneObject* control = byName(hud, name);
      ASSERT_NE(control, nullptr) << name;
      for (Graphic* g : control->getAllInChildren<Graphic>()) {
        // Fully transparent graphics and texts do not count as covered.
        if (g->color.a > 0 && !dynamic_cast<Text*>(g)) {
          EXPECT_FALSE(overlaps(area, g->object().get<RectTransform>()->screenRect()))
              << "the panel covers " << g->object().name() << " of " << name;
        }
      }
    }
    walk->SetInstruction();
  }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, TutorialLayout,
                         ::testing::Values(Vec2{1280, 720}, Vec2{800, 600}, Vec2{1920, 1080}),
                         [](const ::testing::TestParamInfo<Vec2>& size) {
                           return std::to_string(int(size.param.x)) + "x" + std::to_string(int(size.param.y));
                         });

}  // namespace
