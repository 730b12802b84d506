/*
 * Checks how preferences are named, reset and kept on disk. The first tests call the key and word
 * helpers directly. The reset test boots a minimal scene in a harness engine, changes values in
 * the engine's preference store and lets the game controller reset them. The remaining tests open
 * a store straight on a file in a temporary directory and compare the directory listing or the
 * file's bytes before and after, to tell reading from writing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/scenes/scenes.h"
#include "platform/files.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "support/harness.h"

using namespace ov;
using namespace ov::testing;

namespace {

TEST(PrefKeysTest, FuelKeyIsTheDecimalIndexBetweenTheTwoWords) {
  // The two-digit indices show that the number is neither padded nor cut to one digit: 10 gives
  // "Vehicle10CurrentFuel".
  const std::pair<int, const char*> cases[] = {
      {0, "Vehicle0CurrentFuel"}, {1, "Vehicle1CurrentFuel"}, {10, "Vehicle10CurrentFuel"}, {12, "Vehicle12CurrentFuel"}};
  for (auto& [index, key] : cases) EXPECT_EQ(pref::fuelKey(index), key);
}

TEST(PrefKeysTest, WordsAreComparedExactly) {
  EXPECT_TRUE(pref::isOneOf("Tilt", pref::kSteeringControlWords));
  EXPECT_FALSE(pref::isOneOf("tilt", pref::kSteeringControlWords));
  EXPECT_TRUE(pref::isOneOf("8X", pref::kAntiAliasingWords));
  EXPECT_FALSE(pref::isOneOf("Special", pref::kShadowsWords));
}

TEST(SettingsResetTest, ResetsTheSettingsAndLeavesEverythingElse) {
  Harness h;
  // The scene holds nothing but the controller. It must be loaded before instance() is
  // dereferenced below, because loading it creates the object.
  h.engine().registerScene("Boot", [](Engine& e) { e.createObject("GameController").add<GameController>(); });
  h.engine().loadSceneNow("Boot");
  GameController& gc = *GameController::instance();
  PrefStore& p = h.engine().prefs();
  const std::pair<const char*, const char*> changedWords[] = {
      {"SteeringControl", "Tilt"}, {"Graphics", "Custom"}, {"Shadows", "High"}, {"AntiAliasing", "8X"},
      {"CameraFar", "800m"},       {"Effects", "On"},      {"TextureQuality", "Half"}, {"ControlSide", "Right"},
      {"IsOneTime", "No"},         {"TransparencyFirstTime", "Yes"}, {"IsTruckTutorial", "No"},
      {"IsAboutUsTold", "Yes"},    {"CurrentNoti", "Done"}, {"TimeOfDay", "Night"}};
  // Stored only after the scene has loaded, so nothing written during start-up can replace these
  // values before the reset runs.
  for (auto& [key, word] : changedWords) p.setString(key, word);
  for (const char* key : {"SfxVolume", "MusicVolume", "MasterVolume"}) p.setFloat(key, -30.0f);
  p.setFloat("Transparency", 0.4f);
  p.setFloat("Vehicle0CurrentFuel", 12.5f);
  p.setFloat("Vehicle10CurrentFuel", 3.0f);
  p.setInt("BgMusicNumber", 2);

  gc.ResetSettings();

  const std::pair<const char*, const char*> resetWords[] = {
      {"SteeringControl", "Arrows"}, {"Graphics", "Low"}, {"Shadows", "Off"}, {"AntiAliasing", "Off"},
      {"CameraFar", "400m"}, {"Effects", "Off"}, {"TextureQuality", "Full"}, {"ControlSide", "Left"}};
  for (auto& [key, word] : resetWords) EXPECT_EQ(p.getString(key), word) << key;
  // The fallback of 99 tells a stored 0 from an absent key: had the reset merely removed the key,
  // 99 would come back and fail the check.
  for (const char* key : {"SfxVolume", "MusicVolume", "MasterVolume"}) EXPECT_EQ(p.getFloat(key, 99.0f), 0.0f) << key;
  // The first eight rows of changedWords are the settings the reset rewrites; from index 8
  // (IsOneTime) on, the words must survive. A new resettable setting therefore belongs before that
  // row, and the 8 has to grow with it.
  for (size_t i = 8; i < std::size(changedWords); ++i)
    EXPECT_EQ(p.getString(changedWords[i].first), changedWords[i].second) << changedWords[i].first;
  EXPECT_EQ(p.getFloat("Transparency"), 0.4f);
  EXPECT_EQ(p.getFloat("Vehicle0CurrentFuel"), 12.5f);
  EXPECT_EQ(p.getFloat("Vehicle10CurrentFuel"), 3.0f);
  EXPECT_EQ(p.getInt("BgMusicNumber"), 2);
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own empty
// directory.
class ReadOnlyPrefsTest : public ::testing::Test {
 protected:
  std::string path() const { return dir.file("prefs.json"); }
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
    // Directory iteration has no specified order, so the names are sorted to make two listings
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
  TempDir dir;
};

TEST_F(ReadOnlyPrefsTest, ADamagedFileIsReportedAndLeftWhereItIs) {
  // Three kinds of damage: text that is not JSON, valid JSON whose top level is an array, and an
  // entry with a type but no value. Each round truncates the same file, and the temporary stream
  // closes it before the store reads it.
  for (std::string damage : {std::string("{not json"), std::string("[1]"), std::string("{\"k\":{\"type\":\"int\"}}")}) {
    { std::ofstream(path(), std::ios::binary | std::ios::trunc) << damage; }
    auto before = listing();
    Log log;
    {
      // The store lives in an inner block so that its destructor has run before the file is
      // compared; a write on closing would be caught as well as one from flush().
      PrefStore store(path(), &log, PrefAccess::ReadOnly);
      EXPECT_TRUE(store.readOnly());
      // rfind with position 0 can match only at the start, so this is a "begins with" test that
      // leaves the reason in the brackets open.
      EXPECT_EQ(store.loadError().rfind(path() + " is damaged (", 0), 0u) << store.loadError();
      EXPECT_TRUE(store.values().empty());
      store.setString("Graphics", "High");
      store.flush();
    }
    EXPECT_TRUE(log.contains("is damaged"));
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(*files::readAll(path()), damage);
  }
}

TEST_F(ReadOnlyPrefsTest, AGoodFileIsReadButNeverWritten) {
  { PrefStore(path()).setString("Graphics", "Low"); }
  std::string before = *files::readAll(path());
  {
    PrefStore store(path(), nullptr, PrefAccess::ReadOnly);
    EXPECT_EQ(store.loadError(), "");
    EXPECT_EQ(store.getString("Graphics"), "Low");
    store.setString("Graphics", "High");
  }
  EXPECT_EQ(*files::readAll(path()), before);
  // With the file gone, a read-only store must also not create one when a value is set.
  std::filesystem::remove(path());
  { PrefStore(path(), nullptr, PrefAccess::ReadOnly).setString("Graphics", "High"); }
  EXPECT_FALSE(std::filesystem::exists(path()));
}

TEST_F(ReadOnlyPrefsTest, TheWritingStoreStillKeepsADamagedFileAside) {
  { std::ofstream(path()) << "{not json"; }
  PrefStore store(path());
  EXPECT_NE(store.loadError().find("is damaged"), std::string::npos);
  // The store is still open here, so the damaged file was moved during construction. The old name
  // is gone yet one entry remains, which means it was kept under another name.
  EXPECT_FALSE(std::filesystem::exists(path()));
  EXPECT_EQ(listing().size(), 1u);
}

}  // namespace
