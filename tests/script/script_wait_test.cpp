// Script lines that wait for the game instead of for a guessed time, times
// relative to the line before, and the hand-over to the autopilot.
#include <gtest/gtest.h>

#include <fstream>

#include "app/script.h"
#include "platform/autopilot_hook.h"
#include "platform/ui.h"
#include "support/harness.h"
#include "support/run_program.h"

using namespace ov;
using namespace ov::app;
using namespace ov::testing;

namespace {

TEST(ScriptWaitGrammar, WaitsTimeoutsRelativeTimesAndTheAutopilot) {
  Script s = parseScript(
      "0 wait shown Canvas/Panel (2)\n"
      "0 wait 30 interactable Canvas/Go\n"
      "+0.5 wait text Canvas/Score = Gold: 120\\nTotal\n"
      "+1 autopilot\n");
  ASSERT_TRUE(s.error.empty()) << s.error;
  ASSERT_EQ(s.commands.size(), 4u);
  EXPECT_EQ(s.commands[0].kind, ScriptCommand::Kind::WaitShown);
  EXPECT_EQ(s.commands[0].argument, "Canvas/Panel (2)");
  // Without a number after "wait", the timeout falls back to kDefaultWaitTimeout; the next command
  // gives its own 30.
  EXPECT_DOUBLE_EQ(s.commands[0].timeout, kDefaultWaitTimeout);
  EXPECT_FALSE(s.commands[0].relative);
  EXPECT_EQ(s.commands[1].kind, ScriptCommand::Kind::WaitInteractable);
  EXPECT_DOUBLE_EQ(s.commands[1].timeout, 30);
  EXPECT_EQ(s.commands[2].kind, ScriptCommand::Kind::WaitText);
  // The " = " splits the path from the value, and the colon inside the value is kept. The script
  // holds a backslash and an n, which the parser turns into a real line break.
  EXPECT_EQ(s.commands[2].argument, "Canvas/Score");
  EXPECT_EQ(s.commands[2].expected, "Gold: 120\nTotal");
  EXPECT_TRUE(s.commands[2].relative);
  // For a relative line, time holds the offset after the plus sign, not a moment on the clock.
  EXPECT_DOUBLE_EQ(s.commands[2].time, 0.5);
  EXPECT_EQ(s.commands[3].kind, ScriptCommand::Kind::Autopilot);

  struct Bad {
    const char* text;
    const char* message;
  } bad[] = {
      {"0 wait visible X", "wait needs shown, interactable or text, not 'visible'"},
      {"0 wait shown", "wait needs an object path"},
      {"0 wait 0 shown X", "timeout must be more than 0"},
      {"0 wait text X", "wait text needs PATH = VALUE"},
      {"+x quit", "'+x' is not a time"},
      {"1 autopilot now", "unexpected 'now'"},
  };
  for (auto& b : bad) {
    Script r = parseScript(b.text);
    EXPECT_NE(r.error.find(b.message), std::string::npos) << b.text << " -> " << r.error;
  }
}

// A panel that appears late, a button that unlocks later, a text that counts.
class ScriptWaits : public ::testing::Test {
 protected:
  Harness h;
  // This reference is initialised from h, so h has to stay declared above it.
  Engine& e = h.engine();
  SceneObject* panel = nullptr;
  Button* go = nullptr;
  Text* count = nullptr;
  int clicks = 0;

  void SetUp() override {
    UiSystem::of(e).setScreenSize({1280, 720});
    SceneObject& canvas = createCanvas(e, "Canvas");
    panel = &createElement(e, "Panel", canvas);
    // Panel, button and text all start in the state that leaves a wait unmet, so a wait can only
    // succeed after a test changes them.
    panel->setActive(false);
    SceneObject& goObject = createElement(e, "Go", canvas);
    addImage(goObject, Color::white());
    go = &goObject.add<Button>();
    go->interactable = false;
    go->onClick.add([this] { ++clicks; });
    count = &createElement(e, "Count", canvas).add<Text>();
    count->text = "0";
  }
  // Runs the script frame by frame for at most `seconds` more; false on failure.
  bool run(const std::string& text, double seconds, std::string& error,
           const std::function<void(double)>& world = {}) {
    Script s = parseScript(text);
    // EXPECT is used here because the ASSERT macros return without a value and do not compile in a
    // function returning bool.
    EXPECT_TRUE(s.error.empty()) << s.error;
    ScriptRunner runner(e, s.commands);
    // The end is counted from the current clock, so a later run in the same test still gets its
    // full span.
    double end = e.time().unscaledTime + seconds;
    while (e.time().unscaledTime < end && !e.app().quitRequested) {
      // The runner acts before the world callback and the frame, so it sees a change made by the
      // callback one pass later at the earliest. The 0.05 tolerances in the tests leave room for
      // that.
      if (!runner.beforeFrame()) {
        error = runner.error();
        return false;
      }
      if (world) world(e.time().unscaledTime);
      h.frames(1);
    }
    // Running out of time also gives true, so a caller that needs the quit has to check
    // quitRequested itself.
    return true;
  }
};

TEST_F(ScriptWaits, LinesAfterAWaitRunOnlyOnceItIsMetAndRelativeTimesCountFromThere) {
  std::string error;
  double clickedAt = -1;
  go->onClick.add([&] { clickedAt = e.time().unscaledTime; });
  // The panel shows at 1 s and the button unlocks at 2 s, so "+0.5" puts the click at 2.5. The
  // text reads 3 from 3 s on, and "+0" quits right then. A time of 0 on a later line is long past
  // and holds nothing back.
  bool ok = run(
      "0 wait shown Canvas/Panel\n"
      "0 wait interactable Canvas/Go\n"
      "+0.5 click Canvas/Go\n"
      "0 wait text Canvas/Count = 3\n"
      "+0 quit\n",
      20, error, [&](double t) {
        if (t >= 1) panel->setActive(true);
        if (t >= 2) go->interactable = true;
        count->text = std::to_string(static_cast<int>(t));
      });
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(clickedAt, 2.5, 0.05) << "the click did not wait for the button, or its +0.5";
  EXPECT_TRUE(e.app().quitRequested);
  EXPECT_NEAR(e.time().unscaledTime, 3, 0.05);
}

TEST_F(ScriptWaits, AWaitThatRunsOutNamesItsLineAndWhatItSaw) {
  // An empty message marks a case that must succeed; searching for an empty string always finds
  // it, so the last check holds there as well.
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"+0.5 wait 1 shown Canvas/Panel\n", "script line 1: waited 1 s in vain: 'Canvas/Panel' is not shown"},
      {"+0 quit\n+0.5 wait 2 interactable Canvas/Go\n", ""},  // the quit ends the run first
      {"+0.5 wait 2 interactable Canvas/Go\n", "script line 1: waited 2 s in vain: 'Canvas/Go' is not interactable"},
      {"+0 wait 1 text Canvas/Count = 9\n", "waited 1 s in vain: 'Canvas/Count' reads '0'"},
      {"+0 wait 1 shown Nowhere\n", "there is no object 'Nowhere'"},
      {"+0 wait 1 interactable Canvas/Count\n", "'Canvas/Count' has no button"},
  };
  for (auto& c : cases) {
    std::string error;
    // The flag stays set in the shared engine after the second case quits. Left alone, it would
    // end the later cases before their first frame.
    e.app().quitRequested = false;
    bool ok = run(c.script, 5, error);
    EXPECT_EQ(ok, *c.message == '\0') << c.script;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.script << " -> " << error;
  }
}

TEST_F(ScriptWaits, TheAutopilotLineCallsTheHookAndFailsWithoutOne) {
  std::string error;
  // No handler is installed yet, so the request is refused and the script fails on that line.
  EXPECT_FALSE(run("0 autopilot\n", 1, error));
  EXPECT_NE(error.find("script line 1: the autopilot did not take the truck"), std::string::npos) << error;

  int asked = 0;
  // Returning true tells the runner that the request was taken; the counter shows that it is asked
  // once, not on every frame.
  AutopilotHook::of(e).onAutopilotRequested = [&] {
    ++asked;
    return true;
  };
  // run() writes the error only on failure, so the text of the first run has to be cleared by
  // hand.
  error.clear();
  EXPECT_TRUE(run("0.2 autopilot\n0.3 quit\n", 2, error)) << error;
  EXPECT_EQ(asked, 1);
}

TEST(HeadlessScriptWaits, ARunOutWaitEndsTheGameWithCode3NamingTheLine) {
  TempDir dir;
  std::string path = dir.file("play.txt");
  std::ofstream(path) << "# waits for the message the click writes\n"
                      << "0.1 click Canvas/Panel/ChangeButton\n"
                      << "0 wait text Canvas/Panel/Message = Button pressed\\n1 time\n"
                      << "0 wait 0.5 text Canvas/Panel/Message = never\n"
                      << "+0 quit\n";
  ProgramResult r = runGame({"--headless", "--scene", "Showcase", "--seconds", "30", "--data-dir", dir.file("data"),
                             "--script", path},
                            dir.path());
  EXPECT_EQ(r.exitCode, 3) << r.err;
  // The log writes the line break as an escape.
  EXPECT_NE(r.err.find("script line 4: waited 0.5 s in vain: 'Canvas/Panel/Message' reads 'Button pressed"),
            std::string::npos)
      << r.err;
  // The second half of the text is checked apart from the first, so the test does not depend on
  // how the break between them is escaped.
  EXPECT_NE(r.err.find("1 time'"), std::string::npos) << r.err;
}

}  // namespace
