// Scripted play: the script's grammar, and headless runs of the executable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/script.h"
#include "fuzz/script_reader_check.h"
#include "platform/files.h"
#include "support/harness.h"
#include "support/run_program.h"

using namespace ov;
using namespace ov::app;
using namespace ov::testing;

namespace {

TEST(ScriptGrammar, ParsesEveryCommandAndNamesTheBadLine) {
  Script s = parseScript(
      "# a comment\n"
      "\n"
      "0.5 click Canvas/Panel/Option (1)\n"
      "1 key Space down\n"
      "1.25 pointer 640 360.5 up\n"
      "2 screenshot shots/after.png\n"
      "3 quit\n");
  ASSERT_TRUE(s.error.empty()) << s.error;
  ASSERT_EQ(s.commands.size(), 5u);
  EXPECT_EQ(s.commands[0].kind, ScriptCommand::Kind::Click);
  EXPECT_EQ(s.commands[0].argument, "Canvas/Panel/Option (1)");  // names may hold spaces
  EXPECT_EQ(s.commands[0].line, 3);
  EXPECT_EQ(s.commands[1].argument, "Space");
  EXPECT_TRUE(s.commands[1].down);
  // 360.5 has an exact float value, so the point can be compared for equality.
  EXPECT_EQ(s.commands[2].point, (Vec2{640, 360.5f}));
  EXPECT_FALSE(s.commands[2].down);
  EXPECT_EQ(s.commands[3].argument, "shots/after.png");
  EXPECT_DOUBLE_EQ(s.commands[4].time, 3);

  struct Bad {
    const char* text;
    const char* message;
  } bad[] = {
      {"soon click A", "line 1: 'soon' is not a time"},
      {"-1 quit", "is not a time"},
      {"1 click", "click needs an object path"},
      {"1 key Space sideways", "key needs a key name and down or up"},
      {"1 pointer 3 down", "pointer needs X Y and down or up"},
      {"1 screenshot shot.jpg", "ending in .png"},
      {"1 jump", "unknown command 'jump'"},
      {"1 quit now", "unexpected 'now'"},
      {"0 quit\n2", "line 2: a command is missing"},
      {"0x10 quit", "line 1: '0x10' is not a time"},
      {"1e1 quit", "'1e1' is not a time"},
      {"+inf quit", "'+inf' is not a time"},
      {"1 pointer 0x10 5 down", "pointer needs X Y and down or up"},
      {"1 pointer 6409999999999999999999999999999999999999999 5 down", "must lie within"},  // past a float
      {"1 pointer 1000001 5 down", "pointer X Y must lie within 1000000 pixels of the window"},
  };
  for (auto& b : bad) {
    Script r = parseScript(b.text);
    EXPECT_NE(r.error.find(b.message), std::string::npos) << b.text << " -> " << r.error;
    // One bad line refuses the whole script: "0 quit\n2" opens with a good command, yet none is
    // handed back, so a caller cannot run half a script.
    EXPECT_TRUE(r.commands.empty());
  }
}

// Inputs the script reader's fuzzer found worth keeping: each one reads as
// sensible commands or is refused with one short plain-text line.
TEST(ScriptGrammar, FuzzCorpusReplays) {
  std::filesystem::path corpus = std::filesystem::path(OV_TEST_SOURCE_DIR) / "fuzz/corpus/script_reader";
  // Iterating over a missing directory throws, so its absence is caught first, with the path in
  // the message.
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  int inputs = 0, scripts = 0;
  for (auto& entry : std::filesystem::directory_iterator(corpus)) {
    auto bytes = files::readAll(entry.path().string());
    ASSERT_TRUE(bytes) << entry.path();
    ++inputs;
    EXPECT_EQ(scriptReadProblem(*bytes), "") << entry.path();
    // Input holding nothing but comments or blank lines can read without an error, yet it does not
    // count here: a script needs at least one command.
    if (Script s = parseScript(*bytes); s.error.empty() && !s.commands.empty()) ++scripts;
  }
  // With an empty directory the loop above would check nothing and still pass.
  EXPECT_GT(inputs, 0);
  EXPECT_GT(scripts, 0) << "the corpus should hold scripts that read too";
}

class HeadlessScript : public ::testing::Test {
 protected:
  TempDir dir;
  ProgramResult run(const std::string& script) {
    std::string path = dir.file("play.txt");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the program opens it.
    std::ofstream(path) << script;
    return runGame({"--headless", "--scene", "Showcase", "--seconds", "5", "--data-dir", dir.file("data"),
                    "--script", path, "--log", dir.file("game.log")},
                   dir.path());
  }
};

// The same button is clicked by its bare name and then by its full path, so both ways of naming an
// object have to find it.
TEST_F(HeadlessScript, ClicksRunTheButtonAndQuitEndsTheRun) {
  ProgramResult r = run("0.1 click ChangeButton\n0.2 click Canvas/Panel/ChangeButton\n0.3 quit\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
}

TEST_F(HeadlessScript, BadClickTargetsFailWithCode3AndTheirName) {
  struct Case {
    const char* target;
    const char* message;
  } cases[] = {
      {"NoSuchButton", "no object 'NoSuchButton'"},
      {"Canvas/Panel/LockedButton", "'Canvas/Panel/LockedButton' is not interactable"},
      {"Canvas/Panel/Message", "'Canvas/Panel/Message' has no button"},
  };
  for (auto& c : cases) {
    // The quit at 9 s lies past the 5 s that run() passes as --seconds; the exit code and the
    // message have to come from the click at 0.1 s.
    ProgramResult r = run(std::string("0.1 click ") + c.target + "\n9 quit\n");
    EXPECT_EQ(r.exitCode, 3) << c.target;
    EXPECT_NE(r.err.find("script line 1: cannot click: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(HeadlessScript, ScreenshotsNeedAWindowAndBadScriptsFailBeforeTheRun) {
  ProgramResult shot = run("0.5 screenshot x.png\n");
  EXPECT_EQ(shot.exitCode, 3);
  EXPECT_NE(shot.err.find("script line 1: screenshot x.png needs a window"), std::string::npos) << shot.err;

  ProgramResult bad = run("0.1 quit\n0.2 fly away\n");
  EXPECT_EQ(bad.exitCode, 3);
  EXPECT_NE(bad.err.find("script line 2: unknown command 'fly'"), std::string::npos) << bad.err;

  // run() would write the script file first, so the program is called directly with a path that
  // nothing created.
  ProgramResult missing =
      runGame({"--headless", "--data-dir", dir.file("data"), "--script", dir.file("absent.txt")}, dir.path());
  EXPECT_EQ(missing.exitCode, 3);
  EXPECT_NE(missing.err.find("cannot read the script"), std::string::npos) << missing.err;
}

}  // namespace
