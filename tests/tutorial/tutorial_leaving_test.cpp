// The tutorial's end in the real scene: LET'S GO answers the first pointer
// press, found through the interface's hit-testing at the button's place on
// screen, and the weather report stays under the instruction panels and
// goes with the play panel when the home screen loads.
#include <gtest/gtest.h>

#include "boot/SceneNames.h"
#include "content/content.h"
#include "platform/ui.h"
#include "state/PrefKeys.h"
#include "support/harness.h"
#include "tutorial/TruckTutorial.h"
#include "tutorial/TruckTutorialWalkThrough.h"

using namespace ov;
using namespace ov::testing;

namespace {

class TutorialLeaving : public ::testing::Test {
 protected:
  Harness h;
  Engine& e() { return h.engine(); }
  TruckTutorial* tutorial = nullptr;
  TruckTutorialWalkThrough* walk = nullptr;

  void open() {
    content::registerContent(e());
    UiSystem::of(e()).setScreenSize({1280, 720});
    e().prefs().setString(pref::kIsTruckTutorial, pref::kYes);
    e().loadSceneNow(scenes::kPlayTutorial);
    tutorial = e().findObjectOfType<TruckTutorial>(true);
    walk = e().findObjectOfType<TruckTutorialWalkThrough>(true);
    ASSERT_NE(tutorial, nullptr);
    for (int i = 0; i < 600 && !tutorial->PlayPanel->activeSelf(); ++i) h.frames(1);
    ASSERT_TRUE(tutorial->PlayPanel->activeSelf()) << "the loading did not end";
  }
  void finishWalkThrough() {
    while (walk->CurrentInstruction < static_cast<int>(walk->Instructions.size())) walk->SetInstruction();
    h.frames(2);
  }
  // A press and release at a window pixel, through the input as the window hands them on.
  void pointerPress(Vec2 at) {
    e().input().setPointer(at, true);
    h.frames(1);
    e().input().setPointer(at, false);
    h.frames(1);
  }
  // Where the element is drawn, from the interface's own draw list.
  Rect drawnRect(SceneObject& o) {
    for (const UiDrawItem& item : UiSystem::of(e()).drawList())
      if (&item.graphic->object() == &o) return item.rect;
    ADD_FAILURE() << o.name() << " is not drawn";
    return {};
  }
  size_t drawIndex(SceneObject& o) {
    auto items = UiSystem::of(e()).drawList();
    for (size_t i = 0; i < items.size(); ++i)
      if (&items[i].graphic->object() == &o) return i;
    ADD_FAILURE() << o.name() << " is not drawn";
    return 0;
  }
};

TEST_F(TutorialLeaving, LetsGoAnswersTheFirstPointerPress) {
  open();
  // Through the panels as a player does: a press on each NEXT, the last one
  // DONE; at the weather step the report is opened, as its panel asks, and
  // left open (NEXT is clear of it).
  while (walk->CurrentInstruction < static_cast<int>(walk->Instructions.size())) {
    int at = walk->CurrentInstruction;
    if (walk->Instructions[size_t(at)]->name() == "WeatherReportInstruction") {
      tutorial->OnBtnClick("Weather");
      h.seconds(2.5);
      ASSERT_TRUE(tutorial->WeatherPopUp->activeInHierarchy());
    }
    SceneObject& next = *walk->Instructions[size_t(at)]->findChild("Next");
    pointerPress(drawnRect(next).center());
    ASSERT_EQ(walk->CurrentInstruction, at + 1) << "NEXT did not answer on panel " << at;
  }
  h.frames(2);
  ASSERT_TRUE(tutorial->LetsGo->activeInHierarchy());
  Rect button = drawnRect(*tutorial->LetsGo);
  ASSERT_GT(button.width, 0);
  EXPECT_EQ(UiSystem::of(e()).handlerAt(button.center()), tutorial->LetsGo->get<Button>())
      << "something is drawn over LET'S GO and takes the press";
  pointerPress(button.center());
  EXPECT_TRUE(tutorial->LoadingPanel->activeSelf()) << "the first press was not answered";
  EXPECT_EQ(tutorial->LoadingText->text, "LOADING HOME");
}

TEST_F(TutorialLeaving, TheWeatherReportSitsUnderThePanelsAndGoesWithThePlayPanel) {
  open();
  // At the weather step the report opens under its instruction panel.
  while (walk->Instructions[walk->CurrentInstruction]->name() != "WeatherReportInstruction") walk->SetInstruction();
  tutorial->WeatherPopUpF();
  h.frames(1);
  SceneObject& panel = *walk->Instructions[walk->CurrentInstruction];
  EXPECT_LT(drawIndex(*tutorial->WeatherPopUp), drawIndex(panel)) << "the report covers the instructions";
  EXPECT_TRUE(tutorial->WeatherPopUp->transform().isChildOf(&tutorial->PlayPanel->transform()));
  // And seen beside the panel rather than behind it, clear of the weather button it explains.
  Rect report = drawnRect(*tutorial->WeatherPopUp);
  for (SceneObject* other : {&panel, e().findIncludingInactive("Weather")}) {
    Rect r = drawnRect(*other);
    bool apart = report.xMax() <= r.x || r.xMax() <= report.x || report.yMax() <= r.y || r.yMax() <= report.y;
    EXPECT_TRUE(apart) << "the report lies over " << other->name();
  }

  finishWalkThrough();
  tutorial->OnBtnClick("LetsGo");
  h.frames(1);
  EXPECT_FALSE(tutorial->WeatherPopUp->activeInHierarchy()) << "the report is left over the loading screen";
}

}  // namespace
