/*
 * Runs the built game as a separate process and checks its exit code, its output and the files it
 * leaves behind. Each run uses a data folder inside the fixture's temporary directory, while the
 * captured output goes one level up, so it never shows up in a listing of the data folder. Save
 * files are built byte by byte with recordBytes, so the reader is tested against something other
 * than the game's own writer. The last test runs in-process and checks how the first-run gold is
 * parsed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/scenes/scenes.h"
#include "platform/files.h"
#include "record_bytes.h"
#include "support/harness.h"
#include "support/run_program.h"

using namespace ov::testing;
using nlohmann::json;

namespace {

class StateCommandLineTest : public ::testing::Test {
 protected:
  // Only names the folder; nothing is created until put(), a test or the game itself does so.
  std::string data() const { return dir.file("data"); }
  std::string save() const { return data() + "/GameData.Quarnvale"; }
  std::string prefs() const { return data() + "/prefs.json"; }
  // An output stream does not create missing folders, hence the first step. The temporary stream
  // is closed at the end of its statement, so the whole content is in the file before the game
  // starts.
  void put(const std::string& path, const std::string& bytes) const {
    std::filesystem::create_directories(data());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  // The data folder must exist, since directory_iterator throws otherwise. Sorting makes listings
  // comparable.
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(data())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Counts newline characters, so a message without a final newline counts as 0 lines.
  static size_t lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

  TempDir dir;
};

TEST_F(StateCommandLineTest, FirstRunWritesThePreferencesAndTheSaveFile) {
  // The data folder does not exist yet, so this run has to create it along with both files.
  ProgramResult run = runGame({"--headless", "--seconds", "1", "--data-dir", data()}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("scene: Boot"), std::string::npos);

  ProgramResult dumped = runGame({"--dump-save", "--data-dir", data()}, dir.path());
  ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
  // Both sides are parsed, so key order and spacing do not matter. The truck table is null, not an
  // empty array, until it has been populated.
  EXPECT_EQ(json::parse(dumped.out), json::parse(R"({"TotalCash": 500, "IsTrucksDataPopulated": false,
      "TotalTrucks": 0, "CurrentTruck": 0, "TruckUnlockedOrNot": null})"));
  EXPECT_EQ(lines(dumped.out), 1u);

  ProgramResult p = runGame({"--dump-prefs", "--data-dir", data()}, dir.path());
  ASSERT_EQ(p.exitCode, 0) << p.err;
  json keys = json::parse(p.out);
  EXPECT_EQ(keys.size(), 18u) << p.out;  // sixteen first-run keys, the about-us flag, the privacy choice
  EXPECT_EQ(keys["IsAboutUsTold"]["value"], "No");
  EXPECT_EQ(keys["IsPrivacyPolicyAccepted"]["value"], "Yes");
  EXPECT_EQ(keys["IsTruckTutorial"]["value"], "Yes");
  EXPECT_EQ(keys["MusicVolume"]["value"], -15.0);

  // A second start leaves both files as they are.
  std::string savedBefore = *ov::files::readAll(save()), prefsBefore = *ov::files::readAll(prefs());
  // Compared byte for byte, so even rewriting the same values in another layout would fail.
  ASSERT_EQ(runGame({"--headless", "--seconds", "1", "--data-dir", data()}, dir.path()).exitCode, 0);
  EXPECT_EQ(*ov::files::readAll(save()), savedBefore);
  EXPECT_EQ(*ov::files::readAll(prefs()), prefsBefore);
}

TEST_F(StateCommandLineTest, DumpSavePrintsTheTruckTable) {
  // The members are written as table, cash, total, populated flag, current truck, under a
  // different library name. The reader must match them by name, not position, and must not insist
  // on the library. The negative cash checks the sign: -50 is stored as the bytes CE FF FF FF.
  put(save(), recordBytes({-50, true, 3, 2, std::vector<bool>{true, false, true}}, {4, 0, 2, 1, 3}, "Other"));
  ProgramResult r = runGame({"--dump-save", "--data-dir", data()}, dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(json::parse(r.out), json::parse(R"({"TotalCash": -50, "IsTrucksDataPopulated": true,
      "TotalTrucks": 3, "CurrentTruck": 2, "TruckUnlockedOrNot": [true, false, true]})"));
}

TEST_F(StateCommandLineTest, DumpSaveRefusesAMissingOrDamagedFileAndLeavesItAlone) {
  // The folder is made but left empty, so that listing() works and can show that the dump did not
  // create a save.
  std::filesystem::create_directories(data());
  ProgramResult missing = runGame({"--dump-save", "--data-dir", data()}, dir.path());
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "ostrevine: save file " + save() + " is missing\n");
  EXPECT_EQ(missing.out, "");
  EXPECT_TRUE(listing().empty());

  std::string valid = recordBytes({500, true, 2, 0, std::vector<bool>{true, false}});
  // The first cut falls inside the class name: 17 header bytes, 70 for the library, 5 for the
  // record type and id, the length byte, then 7 of the 13 letters of "TruckGameData". The second
  // loses only the closing message-end byte, and the third is that byte alone with no header
  // before it.
  for (std::string damaged : {valid.substr(0, 100), valid.substr(0, valid.size() - 1), std::string("\x0b")}) {
    put(save(), damaged);
    auto before = listing();
    ProgramResult r = runGame({"--dump-save", "--data-dir", data()}, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(lines(r.err), 1u) << r.err;
    // Only the beginning is compared, because the byte position and the reason differ with each
    // kind of damage.
    EXPECT_EQ(r.err.rfind("ostrevine: save file " + save() + " is damaged: at byte ", 0), 0u) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(*ov::files::readAll(save()), damaged);
    EXPECT_EQ(listing(), before);
  }
}

TEST_F(StateCommandLineTest, DumpPrefsLeavesADamagedFileWhereItIs) {
  put(prefs(), "{not json");
  ProgramResult r = runGame({"--dump-prefs", "--data-dir", data()}, dir.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(lines(r.err), 1u) << r.err;
  EXPECT_EQ(r.err.rfind("ostrevine: preferences: " + prefs() + " is damaged (", 0), 0u) << r.err;
  // A store opened for writing would move the damaged file aside, so the unchanged name shows that
  // the dump does not.
  EXPECT_EQ(listing(), std::vector<std::string>{"prefs.json"});
  EXPECT_EQ(*ov::files::readAll(prefs()), "{not json");
}

TEST(EconomyTableTest, GivesTheFirstRunGold) {
  EXPECT_EQ(ov::content::firstRunGold(), 500);
  EXPECT_EQ(ov::content::parseFirstRunGold(R"({"firstRunGold": 0})"), 0);
  // Zero is accepted above, but a negative amount is not. 4294967296 is 2 to the power 32 and
  // would become 0 if cut to 32 bits; 1e400 is beyond the range of a double. The JSON library's
  // own exceptions do not derive from std::runtime_error, so parse failures have to be converted
  // to pass.
  for (const char* bad : {"", "[]", "{}", R"({"firstRunGold": "500"})", R"({"firstRunGold": 2.5})",
                          R"({"firstRunGold": 4294967296})", R"({"firstRunGold": -7})", R"({"firstRunGold": 1e400})"})
    EXPECT_THROW(ov::content::parseFirstRunGold(bad), std::runtime_error) << bad;
}

}  // namespace
