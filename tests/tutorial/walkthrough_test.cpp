// The instruction walk-through, the end of the tutorial and lifting a control
// above the instruction overlay.
#include <gtest/gtest.h>

#include "boot/SceneNames.h"
#include "platform/ui.h"
#include "state/PrefKeys.h"
#include "support/harness.h"
#include "tutorial/TruckTutorial.h"
#include "tutorial/TruckTutorialWalkThrough.h"
#include "tutorial/TutorialSystem.h"

using namespace ov;
using namespace ov::testing;

namespace {

// A screen object with the tutorial, its walk-through over three panels, the
// overlay, the LetsGo button and the loading panel.
struct WalkThroughFixture {
  // Builds the screen from the outside in: preference, canvas, elements, then the two components
  // that refer to them. The tutorial is marked as due first, so a later "No" can only come from
  // the code under test.
  explicit WalkThroughFixture(Harness& h) : engine(h.engine()) {
    engine.prefs().setString(pref::kIsTruckTutorial, pref::kYes);
    SceneObject& canvas = createCanvas(engine, "Canvas");
    // Creates an element and sets its own active flag. The panels start hidden, and so do LetsGo
    // and the loading panel, so a test can tell when each is turned on.
    auto element = [&](const char* name, SceneObject& parent, bool active) -> SceneObject& {
      SceneObject& o = createElement(engine, name, parent);
      o.setActive(active);
      return o;
    };
    SceneObject& overlay = element("TempInstructionsHolder", canvas, true);
    // The order here is the order of the walk: it is copied into Instructions below, and shown()
    // reports in it too.
    for (const char* name : {"Engine", "Gear", "Camera"}) panels.push_back(&element(name, overlay, false));
    SceneObject& play = element("PlayPanel", canvas, true);
    SceneObject& letsGo = element("LetsGo", canvas, false);
    SceneObject& loading = element("LoadingPanel", canvas, false);
    Text& caption = element("LoadingText", loading, true).add<Text>();
    engine.batch([&] {
      SceneObject& screen = engine.createObject("Screen");
      // Both components sit on the same Screen object. The callbacks fill in their references to
      // the elements made above.
      tutorial = &screen.addWith<TruckTutorial>([&](TruckTutorial& t) {
        t.TempInstructionsHolder = overlay;
        t.PlayPanel = play;
        t.LetsGo = letsGo;
        t.LoadingPanel = loading;
        t.LoadingText = caption;
      });
      walk = &screen.addWith<TruckTutorialWalkThrough>([&](TruckTutorialWalkThrough& w) {
        for (auto* p : panels) w.Instructions.emplace_back(*p);
      });
    });
    panels[0]->setActive(true);  // the tutorial's start-up shows the first one
  }
  // Reads each panel's own flag, not whether its parents are active. Hiding the overlay alone
  // would therefore not turn these values false.
  std::vector<bool> shown() const {
    std::vector<bool> out;
    for (auto* p : panels) out.push_back(p->activeSelf());
    return out;
  }
  Engine& engine;
  std::vector<SceneObject*> panels;
  // Both pointers are null until the batch in the constructor has run. The fixture doesn't delete
  // them.
  TruckTutorial* tutorial = nullptr;
  TruckTutorialWalkThrough* walk = nullptr;
};

// With three panels the index goes from 0 to 1 to 2, and the third call runs past the end. That
// call alone hides the overlay, shows LetsGo and writes the preference.
TEST(TutorialWalkThrough, NextShowsOnePanelAtATimeAndTheLastOneEndsTheTutorial) {
  Harness h;
  WalkThroughFixture f(h);
  h.frames(1);
  f.walk->SetInstruction();
  EXPECT_EQ(f.shown(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(f.walk->CurrentInstruction, 1);
  f.walk->SetInstruction();
  EXPECT_EQ(f.shown(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(h.engine().prefs().getString(pref::kIsTruckTutorial), pref::kYes) << "marked done too early";
  EXPECT_FALSE(h.find("LetsGo")->activeSelf());

  f.walk->SetInstruction();
  EXPECT_EQ(f.shown(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(h.find("TempInstructionsHolder")->activeSelf());
  EXPECT_TRUE(h.find("LetsGo")->activeSelf());
  // Done before the player ever presses LetsGo.
  EXPECT_EQ(h.engine().prefs().getString(pref::kIsTruckTutorial), pref::kNo);
}

TEST(TutorialWalkThrough, LeavingBeforeTheLastPanelKeepsTheTutorialDue) {
  Harness h;
  {
    // The inner scope ends the fixture before the restart, so its references into the old run
    // can't be used afterwards.
    WalkThroughFixture f(h);
    h.frames(1);
    f.walk->SetInstruction();
    f.walk->SetInstruction();  // on the last panel, not past it
    h.frames(2);
  }
  h.restart();  // the application ends and starts again
  EXPECT_EQ(h.engine().prefs().getString(pref::kIsTruckTutorial), pref::kYes);
}

TEST(TutorialWalkThrough, LetsGoShowsTheLoadingScreenAndAsksForTheHomeSceneTwoSecondsLater) {
  Harness h;
  bool homeLoaded = false;
  // The scene's builder only sets a flag, which shows when the load really happens and not just
  // when it is asked for.
  h.engine().registerScene(scenes::kGamePlay, [&](Engine&) { homeLoaded = true; });
  WalkThroughFixture f(h);
  h.frames(1);
  // Three calls for three panels finish the walk, so the press below comes at the point where a
  // player could make it.
  for (int i = 0; i < 3; ++i) f.walk->SetInstruction();
  f.tutorial->OnBtnClick("LetsGo");
  EXPECT_FALSE(h.find("PlayPanel")->activeSelf());
  EXPECT_TRUE(h.find("LoadingPanel")->activeSelf());
  EXPECT_EQ(f.tutorial->LoadingText->text, "LOADING HOME");
  // 1.9 and then 0.3 more seconds bracket the two-second mark: nothing at 1.9, loaded by 2.2.
  h.seconds(1.9);
  EXPECT_FALSE(homeLoaded) << "loads before two seconds of game time";
  h.seconds(0.3);
  EXPECT_TRUE(homeLoaded);
  EXPECT_EQ(h.engine().activeScene(), scenes::kGamePlay);
}

// No scene is registered under the home scene's name here. The wait of 2.5 seconds passes the
// delay, and the failed load must end in a log line without an exception reaching the test.
TEST(TutorialWalkThrough, WithoutAHomeSceneTheLoadIsALoggedFailure) {
  Harness h;
  WalkThroughFixture f(h);
  h.frames(1);
  for (int i = 0; i < 3; ++i) f.walk->SetInstruction();
  f.tutorial->OnBtnClick("LetsGo");
  h.seconds(2.5);
  EXPECT_TRUE(h.logged("scene load failed: 'GamePlay'"));
}

// The overlay covers the screen; a control below it is lifted to the front.
TEST(TutorialSystem, BringOnFrontDrawsTheElementAboveTheOverlayAndGivesItThePointer) {
  Harness h;
  Engine& e = h.engine();
  UiSystem& ui = UiSystem::of(e);
  SceneObject& canvas = createCanvas(e, "Canvas");
  SceneObject& hud = createElement(e, "PlayPanel", canvas);
  hud.get<RectTransform>()->stretchToParent();
  SceneObject& horn = createElement(e, "Horn", hud, {0.5f, 0.5f}, {0, 0}, {200, 200});
  addImage(horn, Color::white());
  horn.add<Button>();
  // Created after PlayPanel under the same canvas, so it is drawn later and covers the horn inside
  // that panel.
  SceneObject& overlay = createElement(e, "Overlay", canvas);
  overlay.get<RectTransform>()->stretchToParent();
  addImage(overlay, Color(0, 0, 0, 0.6f));
  SceneObject& system = e.createObject("TutorialSystem");
  auto& lifter = system.add<TutorialSystem>();
  h.frames(1);
  // Taken before the lift and used again at the end, to show that the control has not moved.
  Vec2 centre = horn.get<RectTransform>()->screenRect().center();
  ASSERT_EQ(ui.raycast(centre), overlay.get<Graphic>()) << "the overlay should cover the control at first";

  lifter.BringOnFront(horn);
  lifter.BringOnFront(horn);  // a second call changes nothing
  // A lift that added a canvas on each call would leave two here.
  EXPECT_EQ(horn.getAll<Canvas>().size(), 1u);
  Canvas& own = *horn.get<Canvas>();
  EXPECT_TRUE(own.overrideSorting);
  EXPECT_EQ(own.effectiveSortingOrder(), 2);
  h.frames(1);
  // The raycast above returned a graphic, while this asks for the component that handles the
  // pointer, so the button must be reachable through the overlay.
  EXPECT_EQ(ui.handlerAt(centre), horn.get<Button>());
  auto items = ui.drawList();
  ASSERT_FALSE(items.empty());
  // The list runs from back to front, so its last item is the one on top.
  EXPECT_EQ(items.back().graphic, horn.get<Graphic>()) << "the lifted control is not drawn last";
  // It keeps its place on the screen.
  EXPECT_EQ(horn.get<RectTransform>()->screenRect().center(), centre);
}

}  // namespace
