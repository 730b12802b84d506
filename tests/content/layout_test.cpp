// The layout loader and every layout of data/ui: each scene's layouts load
// with their controller and bind every field the controller publishes, and
// a wrong name anywhere is a load error naming the file and the entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "boot/GameLoading.h"
#include "content/kit/layout.h"
#include "content/kit/ui_style.h"
#include "content/screens/boot_screens.h"
#include "content/screens/day_weather_control.h"
#include "content/screens/home_panels.h"
#include "content/screens/hud_driving.h"
#include "content/screens/playmode_panels.h"
#include "content/screens/tutorial_panels.h"
#include "content/tables/tables.h"
#include "home/GamePlayUIController.h"
#include "run/PlayController.h"
#include "tutorial/TruckTutorial.h"
#include "tutorial/TruckTutorialWalkThrough.h"
#include "tutorial/TutorialSystem.h"
#include "platform/files.h"
#include "support/harness.h"

namespace ov {
namespace {

using content::LayoutBuilder;
using content::LayoutError;
using content::LayoutKinds;
using content::LayoutTargets;
using testing::Harness;

// Builds inside a scene load, with the controller's object inactive, so the
// controller's own start never runs: only the layout is under test.
// A failure inside the build (a load error) is reported, not swallowed.
template <class C>
void inScene(Harness& h, const std::function<void(Engine&, C&)>& build) {
  // Stays false when the build throws. An ASSERT that fails inside `build` merely returns from it,
  // so the flag is still set, and gtest has recorded that failure already.
  bool built = false;
  // The lambda refers to this call's `build` and `built`, so it must run before the function
  // returns, as the load below makes it do.
  h.engine().registerScene("LayoutTest", [&](Engine& e) {
    SceneObject& holder = e.createObject("Controller");
    // Comes before the component is added; in the other order the controller would join an active
    // object.
    holder.setActive(false);
    build(e, holder.add<C>());
    built = true;
  });
  h.engine().loadSceneNow("LayoutTest");
  if (!built)
    for (const auto& entry : h.engine().log().entries())
      if (entry.level == LogLevel::Error) ADD_FAILURE() << entry.text;
}

// Lets a list of names be compared with the sets the targets keep, without regard to order or
// repeats.
std::set<std::string> asSet(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

TEST(Layouts, EverySceneLayoutLoadsWithItsControllerAndBindsAllItsFields) {
  Harness h;
  // Gathers the file names read by the four scenes, for the comparison with the folder at the end.
  std::set<std::string> read;
  inScene<GameLoading>(h, [&](Engine& e, GameLoading& g) {
    LayoutTargets t;
    // The names have to be published before the load, because the builder looks up each one as it
    // meets it and an unknown name is a load error.
    content::publishBootTargets(t, g);
    LayoutBuilder b(e, t, {});
    b.loadFile(content::kBootLayout);
    // The load already refuses a name that was not published. This catches the reverse, a
    // published field that no element of the layout binds.
    EXPECT_EQ(t.boundFields, asSet(t.fieldNames()));
    EXPECT_EQ(t.usedOperations, asSet(t.operationNames()));
    EXPECT_TRUE(g.LetsGo && g.Dialoguetext && g.LoadingPanelText && g.AboutUsPanel && g.LoadingPanel);
    EXPECT_EQ(g.Dialogues.size(), 3u);
    read.insert(b.filesRead().begin(), b.filesRead().end());
  });
  Harness h2;
  inScene<GamePlayUIController>(h2, [&](Engine& e, GamePlayUIController& ui) {
    LayoutTargets t;
    content::DayWeatherControl dayWeather;
    content::HomeInterface out;
    content::publishHomeTargets(t, ui, dayWeather, out);
    // Two place names go in here, and two starting-location buttons are expected below.
    const LayoutKinds kinds = content::homeLayoutKinds({{"Harbour", "Quarry"}, {}});
    LayoutBuilder b(e, t, kinds);
    b.loadFile(content::kHomeLayout);
    EXPECT_EQ(t.boundFields, asSet(t.fieldNames()));
    // Operations the timeline, the ads service and the controller itself call.
    std::set<std::string> unused;
    // The unused names are collected and compared exactly, so an operation published later without
    // an element that uses it fails here until it is added to the expected set. So does UpdateCash
    // once a layout starts to use it.
    for (const auto& op : t.operationNames())
      if (!t.usedOperations.count(op)) unused.insert(op);
    EXPECT_EQ(unused, (std::set<std::string>{"UpdateCash"}));
    EXPECT_EQ(ui.TotalCashText.size(), 2u);
    EXPECT_EQ(ui.StartingLocationBtns.size(), 2u);
    EXPECT_EQ(dayWeather.weatherIndicators.size(), 8u);
    ASSERT_NE(out.fadeImage, nullptr);
    read.insert(b.filesRead().begin(), b.filesRead().end());
  });
  Harness h3;
  inScene<PlayController>(h3, [&](Engine& e, PlayController& run) {
    LayoutTargets t;
    content::publishRunTargets(t, run);
    // The run's two files are loaded under parents made in code, the play panel inside the canvas
    // and the canvas itself, and not as roots of their own.
    SceneObject& canvas = content::ui::displayCanvas(e, "HUD");
    SceneObject& playPanel = createElement(e, "PlayPanel", canvas);
    const content::LocationEntry& start = content::worldTable().locations.front();
    content::RunPanels out;
    const LayoutKinds kinds = content::runLayoutKinds(run, start, content::worldTable(), playPanel, nullptr, out);
    LayoutBuilder b(e, t, kinds);
    // Has to be set before the files are loaded: a text that names a variable the screen does not
    // fill in is a load error.
    b.setVariable("start", start.name);
    b.loadFile(content::kRunPlayLayout, &playPanel);
    b.loadFile(content::kRunPanelsLayout, &canvas);
    // The comparison waits for both files, because they share one builder and one set of targets
    // and each may bind only a part of the fields.
    EXPECT_EQ(t.boundFields, asSet(t.fieldNames()));
    EXPECT_EQ(t.usedOperations, asSet(t.operationNames()));
    EXPECT_FALSE(out.jobEntries.empty());
    EXPECT_EQ(run.JobTitleTexts.size(), 1u);
    EXPECT_EQ(run.MiniMapBigLocations.size(), content::worldTable().locations.size());
    read.insert(b.filesRead().begin(), b.filesRead().end());
  });
  Harness h4;
  inScene<TruckTutorial>(h4, [&](Engine& e, TruckTutorial& screen) {
    SceneObject& others = e.createObject("Walk");
    // Inactive like the holder in inScene, so that the walk-through and the lifter added to it do
    // not start either.
    others.setActive(false);
    auto& walk = others.add<TruckTutorialWalkThrough>();
    auto& lifter = others.add<TutorialSystem>();
    // The HUD is built first, since the layout kinds below take its canvas and the minimap view
    // needs its play panel as parent.
    content::DrivingHud hud = content::buildDrivingHud(e, screen);
    createElement(e, "MiniMapView", *hud.playPanel);  // the tutorial scene's minimap, which a panel lifts
    LayoutTargets t;
    content::publishTutorialTargets(t, screen, walk);
    const content::TutorialTable& table = content::tutorialTable();
    const LayoutKinds kinds = content::tutorialLayoutKinds(table, *hud.canvas, walk, lifter);
    LayoutBuilder b(e, t, kinds);
    std::vector<SceneObject*> roots = b.loadFile(content::kTutorialLayout);
    EXPECT_EQ(t.boundFields, asSet(t.fieldNames()));
    EXPECT_EQ(t.usedOperations, asSet(t.operationNames()));
    ASSERT_EQ(walk.Instructions.size(), table.panels.size());
    // The panels must come out in the order of the table, each object named after its entry: a
    // panel "X" gives "XInstruction".
    EXPECT_EQ(walk.Instructions.front()->name(), table.panels.front().name + "Instruction");
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->get<Canvas>()->sortingOrder, content::kTutorialOverlayOrder);
    read.insert(b.filesRead().begin(), b.filesRead().end());
  });
  // No file of data/ui is left out of every scene.
  std::set<std::string> present;
  for (const auto& f : std::filesystem::directory_iterator(files::dataFile("ui")))
    present.insert(f.path().filename().string());
  // Equality works both ways: a file added to data/ui that no scene reads fails here, even if it
  // would load without fault.
  EXPECT_EQ(read, present);
}

// A controller with one operation of each kind, and a field of each kind.
class Probe : public Component {
 public:
  // Each operation adds its name and argument here, so one comparison checks the targets, the
  // arguments and the order of the calls.
  std::vector<std::string> calls;
  Ref<SceneObject> Panel;
  Ref<Text> Caption;
  Ref<Slider> Volume;
  std::vector<Ref<Button>> Buttons;
  std::vector<std::string> Lines;
  void Plain() { calls.push_back("Plain"); }
  void Named(std::string s) { calls.push_back("Named " + s); }
  void Step(int i) { calls.push_back("Step " + std::to_string(i)); }
  // The cast drops the fraction, so a slider value of -20.0 is recorded as "Level -20".
  void Level(float v) { calls.push_back("Level " + std::to_string(static_cast<int>(v))); }
};

// The targets refer to the probe's own members, and a load writes into them, so the probe must
// outlive the load and the buttons made by it. The strings are the names a layout uses; nothing
// ties them to the member names.
void publish(LayoutTargets& t, Probe& p) {
  t.op("Plain", p, &Probe::Plain);
  t.op("Named", p, &Probe::Named);
  t.op("Step", p, &Probe::Step);
  t.op("Level", p, &Probe::Level);
  t.field("Panel", p.Panel);
  t.field("Caption", p.Caption);
  t.field("Volume", p.Volume);
  // A list field takes each element that binds its name, so two buttons with "bind": "Buttons"
  // give two entries in layout order.
  t.field("Buttons", p.Buttons);
  t.lines("Lines", p.Lines);
}

// A canvas with one panel holding `inner`.
std::string layout(const std::string& inner) {
  // `inner` is pasted as it stands into the list of children, so it must be one element or several
  // separated by commas. The canvas C and the panel P are why the paths in these tests begin with
  // C/P.
  return R"({"elements": [{"type": "canvas", "name": "C", "children": [
           {"type": "panel", "name": "P", "bind": "Panel", "children": [)" +
         inner + "]}]}]}";
}

TEST(Layouts, ButtonsCallTheirOperationWithTheirArgumentAndFieldsAreBound) {
  Harness h;
  inScene<Probe>(h, [&](Engine& e, Probe& p) {
    LayoutTargets t;
    publish(t, p);
    LayoutBuilder(e, t, {}).loadText("probe.json", layout(R"(
      {"type": "button", "name": "A", "text": "A", "click": "Plain", "bind": "Buttons"},
      {"type": "button", "name": "B", "text": "B", "click": "Named", "arg": "Settings", "bind": "Buttons"},
      {"type": "button", "name": "Left", "text": "<", "click": "Step", "arg": -1},
      {"type": "slider", "name": "S", "min": -80, "max": 0, "onChange": "Level", "bind": "Volume"},
      {"type": "stepper", "name": "Row", "text": "ROW", "step": "Step", "options": 3, "bindText": "Caption"},
      {"type": "label", "name": "Told", "lines": ["one\n", "two"], "bindLines": "Lines"})"));
  });
  // The targets and the builder went out of scope with the build, so the clicks below also show
  // that the buttons carry their operation and argument themselves.
  Probe& p = *h.engine().findObjectOfType<Probe>(true);
  ASSERT_TRUE(p.Panel && p.Caption && p.Volume);
  ASSERT_EQ(p.Buttons.size(), 2u);
  EXPECT_EQ(p.Buttons[1]->object().name(), "B");
  // Left occurs twice: the plain button passes the -1 of its "arg", and the stepper makes a Left
  // and a Right of its own that pass -1 and 1. That gives the two "Step -1" and the one "Step 1"
  // expected below.
  for (const char* path : {"C/P/A", "C/P/B", "C/P/Left", "C/P/Row/Left", "C/P/Row/Right"})
    {
    Button& b = *h.find(path)->get<Button>();
    b.onClick.invoke(b, "click");
  }
  // Setting the value from code has to call onChange as well. -20 lies within the slider's -80 to
  // 0.
  p.Volume->setValue(-20);
  EXPECT_EQ(p.calls, (std::vector<std::string>{"Plain", "Named Settings", "Step -1", "Step -1", "Step 1",
                                               "Level -20"}));
  EXPECT_EQ(p.Caption->object().name(), "StateText");
  EXPECT_EQ(p.Lines, (std::vector<std::string>{"one\n", "two"}));
  EXPECT_NE(h.find("C/P/Row/RowBg/Option (3)"), nullptr);
}

TEST(Layouts, AWrongNameOrValueIsALoadErrorNamingTheFileAndTheEntry) {
  struct Case {
    std::string inner, error;
  };
  // Each entry puts one fault into an otherwise valid layout. The expected text is searched for
  // within the message, so some entries give only its telling part.
  const Case cases[] = {
      {R"({"type": "button", "name": "B", "click": "Plian"})", "ui/t.json: C/P/B: unknown operation 'Plian'"},
      {R"({"type": "button", "name": "B", "click": "Named"})",
       "ui/t.json: C/P/B: operation 'Named' takes a text argument, the layout gives no argument"},
      {R"({"type": "button", "name": "B", "click": "Step", "arg": "x"})",
       "ui/t.json: C/P/B: operation 'Step' takes a whole-number argument, the layout gives a text argument"},
      {R"({"type": "button", "name": "B", "arg": 1})", "ui/t.json: C/P/B: 'arg' without 'click'"},
      {R"({"type": "label", "name": "L", "bind": "Captoin"})", "ui/t.json: C/P/L: unknown field 'Captoin'"},
      {R"({"type": "label", "name": "L", "bind": "Volume"})",
       "ui/t.json: C/P/L: field 'Volume' holds a slider: the element has no slider"},
      {R"({"type": "lable", "name": "L"})", "ui/t.json: C/P/L: unknown element type 'lable'"},
      {R"({"type": "label", "name": "L", "colour": "ink"})", "ui/t.json: C/P/L: unknown key 'colour'"},
      {R"({"type": "label", "name": "L", "color": "gold"})", "ui/t.json: C/P/L: 'color': no colour 'gold'"},
      {R"({"type": "label", "name": "L", "color": [1, 2, 0]})", "every channel must lie from 0 to 1"},
      {R"({"type": "label", "name": "L", "fontSize": 12})", "ui/t.json: C/P/L: 'fontSize' must be from 24"},
      {R"({"type": "label", "name": "L", "fontSize": "huge"})", "no type size 'huge'"},
      {R"({"type": "label", "name": "L", "align": "Centre"})", "ui/t.json: C/P/L: 'align': no alignment 'Centre'"},
      {R"({"type": "button", "name": "B", "role": "Gold"})", "ui/t.json: C/P/B: 'role': no button role 'Gold'"},
      {R"({"type": "label", "name": "L", "pos": [1]})", "'pos' must be a pair of numbers"},
      {R"({"type": "label", "name": "L", "pos": [1e30, 0]})", "'pos' is out of range"},
      {R"({"type": "slider", "name": "S", "min": 1, "max": 0})", "ui/t.json: C/P/S: 'max' must be above 'min'"},
      {R"({"type": "label", "text": "no name"})", "ui/t.json: C/P/(unnamed): 'name' is missing"},
      {R"({"type": "canvas", "name": "Inner"})", "ui/t.json: C/P/Inner: a canvas is a root"},
      {R"({"type": "include", "name": "I", "file": "../boot.json"})", "is not a file name of data/ui"},
      {R"({"type": "include", "name": "I", "file": "missing.json"})", "ui/missing.json: cannot read"},
      {R"({"type": "stepper", "name": "R", "text": "R", "step": "Plain", "options": 2})",
       "ui/t.json: C/P/R: operation 'Plain' takes no argument, the layout gives a whole-number argument"},
      {R"({"type": "label", "name": "L", "lines": ["a"], "bindLines": "Lnes"})",
       "ui/t.json: C/P/L: unknown list of lines 'Lnes'"},
      {R"({"type": "label", "name": "L", "bindLines": "Lines"})", "ui/t.json: C/P/L: 'bindLines' without 'lines'"},
      {R"({"type": "label", "name": "L", "text": "JOBS AT {nowhere}"})",
       "ui/t.json: C/P/L: the text names '{nowhere}', which this screen does not fill in"},
      {R"({"type": "element", "name": "E", "slideIn": [{"part": "Nope", "from": [0, 1]}]})",
       "ui/t.json: C/P/E/slideIn: no part 'Nope' under E"},
  };
  // A new harness for each case, so that elements left by a load that stopped halfway cannot
  // affect the next one.
  for (const Case& c : cases) {
    Harness h;
    std::string error;
    inScene<Probe>(h, [&](Engine& e, Probe& p) {
      LayoutTargets t;
      publish(t, p);
      // Caught inside the build, so inScene sees a normal return and reports no failure. If
      // nothing is thrown, `error` stays empty and the search below fails.
      try {
        LayoutBuilder(e, t, {}).loadText("t.json", layout(c.inner));
      } catch (const LayoutError& err) {
        error = err.what();
      }
    });
    EXPECT_NE(error.find(c.error), std::string::npos) << c.inner << "\n  gave: " << error;
  }
  // The file itself.
  Harness h;
  // No names are published, as these faults lie in the file's outer form and are found before any
  // field or operation matters.
  LayoutTargets t;
  auto fault = [&](const std::string& text) {
    try {
      LayoutBuilder(h.engine(), t, {}).loadText("f.json", text);
    } catch (const LayoutError& err) {
      return std::string(err.what());
    }
    // Spelled out as std::string like the other return, because a lambda without a stated return
    // type needs the same type from both.
    return std::string("no error");
  };
  // These messages are compared whole. "(file)" stands where the path of an entry would be, as
  // there is no entry to name.
  EXPECT_EQ(fault("{"), "ui/f.json: (file): not valid JSON");
  EXPECT_EQ(fault(R"({"elements": 3})"), "ui/f.json: (file): 'elements' must be a list of elements");
  EXPECT_EQ(fault(R"({"elements": [], "extra": 1})"), "ui/f.json: (file): unknown key 'extra'");
  EXPECT_EQ(fault(R"({"elements": [{"type": "panel", "name": "P"}]})"),
            "ui/f.json: P: a root element must be a canvas");
}

}  // namespace
}  // namespace ov
