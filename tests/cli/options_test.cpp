/*
 * Checks how the game's command line is taken, mostly by running the executable in a fresh
 * temporary directory and comparing its exit code, stderr and stdout. Malformed options and an
 * unknown scene must end with 2, a log file that cannot be opened with 1. The table of accepted
 * second counts calls the parser in-process instead, as it needs no run of the game.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/options.h"
#include "platform/prefs.h"
#include "support/harness.h"
#include "support/run_program.h"

using namespace ov::testing;

namespace {

TEST(CommandLineTest, BadOptionsGiveOneLineAndExitCode2) {
  TempDir dir;
  // The first element names its type so that the list's element type can be deduced; the bare
  // braces after it convert to that type.
  for (std::vector<std::string> args : {std::vector<std::string>{"--bogus"}, {"--seconds"}, {"--seconds", "soon"},
                                        {"--seconds", "-1"}, {"--size", "12"}, {"--data-dir"}}) {
    ProgramResult r = runGame(args, dir.path());
    EXPECT_EQ(r.exitCode, 2) << args[0];
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("ostrevine: "), std::string::npos);
  }
}

// strtod took a hexadecimal "0x10", a leading space, "1e3" and "infinity"-
// like forms as seconds.
TEST(CommandLineTest, SecondsArePlainDecimals) {
  struct Case {
    std::string text;
    bool ok;
    double seconds;
  };
  // Signs are refused even on zero, and 400 nines are refused because the number exceeds what a
  // double can hold.
  for (const Case& c : {Case{"0", true, 0}, Case{"2.5", true, 2.5}, Case{".5", true, 0.5}, Case{"3.", true, 3},
                        Case{"0x10", false, 0}, Case{" 1", false, 0}, Case{"1 ", false, 0}, Case{"+1", false, 0},
                        Case{"-0", false, 0}, Case{"1e3", false, 0}, Case{"inf", false, 0}, Case{"nan", false, 0},
                        Case{".", false, 0}, Case{"1.2.3", false, 0}, Case{std::string(400, '9'), false, 0}}) {
    ov::app::ParseResult r = ov::app::parseOptions({"--seconds", c.text});
    EXPECT_EQ(r.error.empty(), c.ok) << "'" << c.text << "': " << r.error;
    if (c.ok) {
      // No accepted value is -1, so an option left unset cannot pass for a parsed "0".
      EXPECT_EQ(r.options.seconds.value_or(-1), c.seconds) << c.text;
    }
  }
}

// An unwritable --log ran on without its log and ended with 0.
TEST(CommandLineTest, ALogFileThatCannotBeWrittenIsAStartUpError) {
  TempDir dir;
  // The log path is the directory itself, so opening it fails for root as well, which a mere
  // permission fault would not.
  ProgramResult r = runGame({"--headless", "--seconds", "0.1", "--data-dir", dir.file("data"), "--log", dir.path()},
                            dir.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "ostrevine: cannot open the log file " + dir.path() + ": Is a directory\n");
}

TEST(CommandLineTest, UnknownSceneIsRefused) {
  TempDir dir;
  ProgramResult r = runGame({"--headless", "--seconds", "0.1", "--data-dir", dir.path(), "--scene", "Nowhere"},
                            dir.path());
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("'Nowhere' is not a scene of this build"), std::string::npos);
}

TEST(CommandLineTest, HeadlessRunLogsTheSceneAndQuitsAfterSeconds) {
  TempDir dir;
  std::string log = dir.file("game.log");
  ProgramResult r = runGame({"--headless", "--seconds", "0.5", "--data-dir", dir.file("data"), "--log", log,
                             "--scene", "Empty"},
                            dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("scene: Empty"), std::string::npos);
  EXPECT_NE(slurp(log).find("scene: Empty"), std::string::npos);
}

TEST(CommandLineTest, DumpPrefsPrintsTypesAndValues) {
  TempDir dir;
  {
    ov::PrefStore store(dir.file("prefs.json"));
    store.setString("Graphics", "Low");
    store.setInt("BgMusicNumber", 1);
    store.setFloat("MusicVolume", -15);
  }
  ProgramResult r = runGame({"--dump-prefs", "--data-dir", dir.path()}, dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The whole of stdout must be one JSON document: a log line mixed into it would make parse
  // throw.
  auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["Graphics"]["type"], "string");
  EXPECT_EQ(j["Graphics"]["value"], "Low");
  EXPECT_EQ(j["BgMusicNumber"]["type"], "int");
  EXPECT_EQ(j["BgMusicNumber"]["value"], 1);
  EXPECT_EQ(j["MusicVolume"]["type"], "float");
  EXPECT_EQ(j["MusicVolume"]["value"], -15.0);
}

}  // namespace
