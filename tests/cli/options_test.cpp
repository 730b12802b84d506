/*
 * Runs the game's executable with different command lines and judges it from outside, by exit
 * code, output and log file. Each test works in its own temporary directory, so no run sees
 * another's files. Refused options and scenes end with code 2, completed runs with 0.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/prefs.h"
#include "support/harness.h"
#include "support/run_program.h"

using namespace ov::testing;

namespace {

TEST(CommandLineTest, BadOptionsGiveOneLineAndExitCode2) {
  TempDir dir;
  // Only the first element names its type; the list's type is deduced from it, which bare braces
  // would not allow. The cases cover an unknown option, options at the end without their value,
  // and values of the wrong form or range.
  for (std::vector<std::string> args : {std::vector<std::string>{"--bogus"}, {"--seconds"}, {"--seconds", "soon"},
                                        {"--seconds", "-1"}, {"--size", "12"}, {"--data-dir"}}) {
    ProgramResult r = runGame(args, dir.path());
    EXPECT_EQ(r.exitCode, 2) << args[0];
    // Exactly one line break, so no usage text may follow the message.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("ostrevine: "), std::string::npos);
  }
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
    // The block closes the store before the game reads the same file.
    ov::PrefStore store(dir.file("prefs.json"));
    store.setString("Graphics", "Low");
    store.setInt("BgMusicNumber", 1);
    store.setFloat("MusicVolume", -15);
  }
  ProgramResult r = runGame({"--dump-prefs", "--data-dir", dir.path()}, dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["Graphics"]["type"], "string");
  EXPECT_EQ(j["Graphics"]["value"], "Low");
  EXPECT_EQ(j["BgMusicNumber"]["type"], "int");
  EXPECT_EQ(j["BgMusicNumber"]["value"], 1);
  // The type comes from the setter and not from the look of the number: -15 is whole and still has
  // to be dumped as a float.
  EXPECT_EQ(j["MusicVolume"]["type"], "float");
  EXPECT_EQ(j["MusicVolume"]["value"], -15.0);
}

}  // namespace
