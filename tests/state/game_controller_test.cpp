/*
 * Exercises the controller that keeps gold and truck ownership in a save file and fills in default
 * preferences. Most tests boot the real boot scene in a harness, call the controller's methods and
 * compare the file byte for byte with a record built by recordBytes(). h.restart() stands for
 * closing and reopening the game on the same data directory. The error tests share one rule: an
 * operation that fails throws SaveFileError and leaves the file as it was. The last part covers
 * matching an older save to the shipped fleet, first as a plain function and then through a booted
 * controller.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/scenes/scenes.h"
#include "platform/files.h"
#include "record_bytes.h"
#include "state/FleetMatch.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "support/harness.h"

using namespace ov;
using namespace ov::testing;

namespace {

// Runs an action in its first-frame call and notes whether the call got to
// its end.
class Caller : public Component {
 public:
  std::function<void()> action;
  // Stays false when action throws, since the line that sets it is then skipped.
  bool finished = false;
  void onFirstFrame() override {
    action();
    finished = true;
  }
};

class GameControllerTest : public ::testing::Test {
 protected:
  // Loads the boot scene and returns its live controller. Throws if there is none, because a test
  // could not go on with a null reference.
  GameController& boot() {
    content::registerBootScene(h.engine());
    h.engine().loadSceneNow(content::kBootSceneName);
    GameController* live = GameController::instance();
    if (!live) throw std::runtime_error("no live GameController after the boot scene");
    // These tests lay out truck tables of their own; matching them to the
    // shipped fleet is FleetMatchTest's.
    live->ShippedFleet.clear();
    return *live;
  }
  std::string savePath() const { return h.dir().file("GameData.Quarnvale"); }
  // The "<missing>" text lets a comparison with a real record fail readably when there is no file.
  std::string saveBytes() const { return files::readAll(savePath()).value_or("<missing>"); }
  void writeSave(const std::string& bytes) const {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the next line reads it.
    std::ofstream(savePath(), std::ios::binary | std::ios::trunc) << bytes;
  }

  Harness h;
};

TEST_F(GameControllerTest, FirstStartWritesEveryDefaultAndANewSaveFile) {
  // Both values differ from what boot must set, so the checks below cannot pass by chance.
  h.engine().setTimeScale(0);
  h.engine().app().sleepTimeout = 30;
  GameController& gc = boot();

  EXPECT_EQ(h.engine().timeScale(), 1.0f);
  EXPECT_EQ(h.engine().app().sleepTimeout, kSleepNever);
  EXPECT_EQ(gc.object().name(), "GameController");
  EXPECT_TRUE(gc.object().keptAcrossScenes());
  EXPECT_EQ(gc.TotalCash, 500);

  PrefStore& p = h.engine().prefs();
  const std::pair<const char*, std::string> strings[] = {
      {"SteeringControl", "Arrows"}, {"Graphics", "Low"},  {"Shadows", "Off"},        {"AntiAliasing", "Off"},
      {"CameraFar", "400m"},         {"Effects", "Off"},   {"TextureQuality", "Full"}, {"ControlSide", "Left"},
      {"IsOneTime", "Yes"},          {"TransparencyFirstTime", "No"},                  {"IsTruckTutorial", "Yes"}};
  for (auto& [key, value] : strings) EXPECT_EQ(p.getString(key, "<none>"), value) << key;
  const std::pair<const char*, float> floats[] = {
      {"SfxVolume", 0.0f}, {"MusicVolume", -15.0f}, {"MasterVolume", 0.0f}, {"Transparency", 1.0f}};
  // The fallback of 99 is none of the defaults, so a key that was never written shows up as a
  // mismatch.
  for (auto& [key, value] : floats) EXPECT_EQ(p.getFloat(key, 99.0f), value) << key;
  EXPECT_EQ(p.getInt("BgMusicNumber"), 1);
  // The sixteen first-run keys, plus the boot screen's about-us flag and the ads' privacy choice.
  EXPECT_EQ(p.getString("IsAboutUsTold"), "No");
  EXPECT_EQ(p.getString("IsPrivacyPolicyAccepted"), "Yes");
  // 11 strings, 4 floats and 1 integer make sixteen, and the two keys above bring it to 18. A new
  // default preference must be added to this count.
  EXPECT_EQ(p.values().size(), 18u);

  // The fields are the gold, whether the truck table was filled, the number of trucks, the current
  // truck and the ownership flags, which are absent until the table is filled.
  EXPECT_EQ(saveBytes(), recordBytes({500, false, 0, 0, std::nullopt}));
  EXPECT_EQ(gc.GetTotalCash(), 500);
  EXPECT_EQ(gc.GetTruckData("TotalTrucks"), 0);
  EXPECT_EQ(gc.GetTruckData("CurrentTruck"), 0);
}

TEST_F(GameControllerTest, ASecondStartChangesNothing) {
  h.engine().prefs().setString(pref::kGraphics, "Ultra");  // outside the words: kept as it is
  GameController& gc = boot();
  // These values differ from the defaults, so a second start that wrote its defaults again would
  // be noticed.
  h.engine().prefs().setFloat(pref::kMusicVolume, -3.0f);
  h.engine().prefs().setString(pref::kIsTruckTutorial, pref::kNo);
  gc.SetTotalCash(1234);
  h.engine().prefs().flush();
  std::string prefsBefore = h.engine().prefs().toJson(), saveBefore = saveBytes();

  h.restart();
  boot();
  EXPECT_EQ(h.engine().prefs().toJson(), prefsBefore);
  // Equal JSON alone would miss a preference rewritten with the same value.
  EXPECT_FALSE(h.engine().prefs().dirty());
  EXPECT_EQ(saveBytes(), saveBefore);
  EXPECT_EQ(h.engine().prefs().getString(pref::kGraphics), "Ultra");
}

TEST_F(GameControllerTest, ASecondControllerTouchesNeitherFileNorPreferences) {
  GameController& first = boot();
  h.engine().prefs().flush();
  // With the file gone and the preferences flushed, any write by the second controller would show
  // as a new file or a dirty store.
  std::filesystem::remove(savePath());
  h.engine().registerScene("WithItsOwnCopy", [](Engine& e) {
    // Sets the field before the controller starts, so it is a copy with its own starting gold that
    // must not reach the save.
    e.createObject("Copy").addWith<GameController>([](GameController& c) { c.TotalCash = 999; });
  });
  h.engine().setTimeScale(0);
  h.engine().loadSceneNow("WithItsOwnCopy");

  EXPECT_EQ(GameController::instance(), &first);
  EXPECT_EQ(h.find("Copy"), nullptr);  // destroyed at once
  EXPECT_EQ(h.find("GameController"), &first.object());
  EXPECT_FALSE(std::filesystem::exists(savePath()));
  EXPECT_FALSE(h.engine().prefs().dirty());
  EXPECT_EQ(h.engine().timeScale(), 1.0f);  // the first step runs before the check
}

TEST_F(GameControllerTest, InstanceMakesAControllerWithNoGold) {
  // No boot scene is loaded here: Instance() makes the controller itself, and the gold starts at 0
  // instead of the scene's 500.
  GameController& gc = GameController::Instance();
  EXPECT_EQ(gc.object().name(), "GameController");
  EXPECT_EQ(&GameController::Instance(), &gc);
  EXPECT_EQ(gc.GetTotalCash(), 0);
  EXPECT_EQ(h.engine().prefs().getString(pref::kIsTruckTutorial), pref::kYes);
}

TEST_F(GameControllerTest, PopulateTrucksDataTakesEffectOnlyOnce) {
  GameController& gc = boot();
  gc.PopulateTrucksData(5, {true, false, false, false, false});
  gc.SetCurrentTruck(3);
  // Ignored because the table is already filled: the count stays 5, the current truck stays 3 and
  // truck 1 stays locked.
  gc.PopulateTrucksData(6, {true, true, true, true, true, true});

  EXPECT_EQ(gc.GetTruckData("TotalTrucks"), 5);
  EXPECT_EQ(gc.GetTruckData("CurrentTruck"), 3);
  EXPECT_TRUE(gc.GetThisTruckUnlockedOrNot(0));
  EXPECT_FALSE(gc.GetThisTruckUnlockedOrNot(1));
  gc.SetUnlockThisTruck(1);
  EXPECT_TRUE(gc.GetThisTruckUnlockedOrNot(1));
  EXPECT_EQ(saveBytes(), recordBytes({500, true, 5, 3, std::vector<bool>{true, true, false, false, false}}));
}

TEST_F(GameControllerTest, GetTruckDataComparesTheNameExactly) {
  GameController& gc = boot();
  gc.PopulateTrucksData(5, std::vector<bool>(5, false));
  gc.SetCurrentTruck(2);
  // A name that does not match exactly gives 0 and no error. "TotalCash" is such a name too,
  // although the save holds 500 gold.
  const std::pair<const char*, int> cases[] = {
      {"CurrentTruck", 2}, {"TotalTrucks", 5}, {"currenttruck", 0}, {"TotalCash", 0}, {"CurrentTruck ", 0}, {"", 0}};
  for (auto& [name, want] : cases) EXPECT_EQ(gc.GetTruckData(name), want) << '"' << name << '"';
}

TEST_F(GameControllerTest, GoldIsStoredAsGivenEvenBelowZero) {
  GameController& gc = boot();
  gc.SetTotalCash(50);
  // 50 - 100 = -50 is stored without being clamped to zero.
  gc.SetTotalCash(gc.GetTotalCash() - 100);
  EXPECT_EQ(gc.GetTotalCash(), -50);
  h.restart();
  // Read back from the file after the restart: the new controller keeps the existing save and does
  // not write a starting amount over it.
  EXPECT_EQ(GameController::Instance().GetTotalCash(), -50);
}

TEST_F(GameControllerTest, ATruckIndexOutsideTheTableIsAnErrorThatLeavesTheFile) {
  GameController& gc = boot();
  // Runs an operation that must throw SaveFileError, checks that the message names both the file
  // and the reason, and then that the file's bytes are unchanged. An exception of another type is
  // not caught here and fails the test.
  auto expectError = [&](const std::function<void()>& op, const std::string& says) {
    std::string before = saveBytes();
    try {
      op();
      ADD_FAILURE() << "no error for: " << says;
    } catch (const SaveFileError& e) {
      EXPECT_NE(std::string(e.what()).find(savePath()), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
    }
    EXPECT_EQ(saveBytes(), before);
  };
  expectError([&] { gc.SetUnlockThisTruck(0); }, "before the truck table is filled");
  expectError([&] { gc.GetThisTruckUnlockedOrNot(0); }, "before the truck table is filled");
  gc.PopulateTrucksData(5, std::vector<bool>(5, false));
  // Valid indices for 5 trucks are 0 to 4, so 5 is the first one past the end. Reading and
  // unlocking must refuse alike.
  for (int index : {-1, 5, INT32_MAX}) {
    std::string says = "truck index " + std::to_string(index) + " is outside the truck table of 5 trucks";
    expectError([&] { gc.SetUnlockThisTruck(index); }, says);
    expectError([&] { gc.GetThisTruckUnlockedOrNot(index); }, says);
  }
}

TEST_F(GameControllerTest, AnErrorEndsTheCallingCallback) {
  GameController& gc = boot();
  gc.PopulateTrucksData(5, std::vector<bool>(5, false));
  Caller& buyer = h.engine().createObject("Garage").add<Caller>();
  buyer.action = [&] {
    // Index 5 is one past the last truck, so this throws and leaves the whole callback.
    gc.SetUnlockThisTruck(5);
    gc.SetTotalCash(0);  // must not run
  };
  h.frames(1);
  EXPECT_FALSE(buyer.finished);
  EXPECT_EQ(gc.GetTotalCash(), 500);
  // The engine caught the error and logged its text, so the frame itself finished.
  EXPECT_TRUE(h.logged(savePath() + ": truck index 5 is outside the truck table of 5 trucks"));
}

// Damage of every kind: each operation refuses the file with the same kind of
// message, nothing writes over it, and a new start does not replace it.
TEST_F(GameControllerTest, ADamagedFileIsReportedAndNeverOverwritten) {
  GameController& gc = boot();
  std::string valid = recordBytes({500, true, 5, 1, std::vector<bool>{true, false, true, false, true}});
  std::vector<std::string> damaged;
  // Every possible cut of the file, from zero bytes up to all but the last one.
  for (size_t n = 0; n < valid.size(); ++n) damaged.push_back(valid.substr(0, n));
  damaged.push_back(std::string(valid).replace(17, 1, u8(5)));            // a class record where the library goes
  // This offset and the one above are tied to the layout of `valid`; a change to that record can
  // move the bytes they are meant to hit.
  damaged.push_back(std::string(valid).replace(valid.size() - 11, 4, i32(INT32_MAX)));  // huge array length
  damaged.push_back(valid + "trailing");
  damaged.push_back(std::string(5000, '\xff'));

  // Each call would be acceptable on an intact file, with truck indices 0 and 1 inside the table
  // of five, so the error can only come from the damage. The readers are here as well as the
  // writers.
  const std::vector<std::pair<const char*, std::function<void()>>> ops = {
      {"SetTotalCash", [&] { gc.SetTotalCash(1); }},
      {"GetTotalCash", [&] { gc.GetTotalCash(); }},
      {"PopulateTrucksData", [&] { gc.PopulateTrucksData(2, {true, true}); }},
      {"SetCurrentTruck", [&] { gc.SetCurrentTruck(0); }},
      {"GetTruckData", [&] { gc.GetTruckData("TotalTrucks"); }},
      {"SetUnlockThisTruck", [&] { gc.SetUnlockThisTruck(1); }},
      {"GetThisTruckUnlockedOrNot", [&] { gc.GetThisTruckUnlockedOrNot(1); }},
  };
  for (size_t d = 0; d < damaged.size(); ++d) {
    writeSave(damaged[d]);
    for (auto& [name, op] : ops) {
      try {
        op();
        ADD_FAILURE() << name << " accepted damage case " << d;
      } catch (const SaveFileError& e) {
        // rfind with position 0 requires the message to start with this text; what follows it may
        // differ by kind of damage.
        EXPECT_EQ(std::string(e.what()).rfind("save file " + savePath() + " is damaged: ", 0), 0u) << e.what();
      }
      // An ASSERT, because the operations after this one rely on the same damaged bytes still
      // being in place.
      ASSERT_EQ(saveBytes(), damaged[d]) << name << " changed damage case " << d;
    }
  }
  // The last damaged content is still on disk, so this start finds a save that exists but cannot
  // be read, and must not treat it as a first start.
  h.restart();
  boot();
  EXPECT_EQ(saveBytes(), damaged.back());
}

TEST_F(GameControllerTest, AMissingFileIsReportedAndNotRecreatedByAnOperation) {
  GameController& gc = boot();
  std::filesystem::remove(savePath());
  // Two writers and a reader: none may create a new file, as that would quietly replace lost
  // progress with a fresh record.
  for (auto op : std::vector<std::function<void()>>{[&] { gc.SetTotalCash(5); }, [&] { gc.GetTotalCash(); },
                                                     [&] { gc.PopulateTrucksData(1, {true}); }}) {
    try {
      op();
      ADD_FAILURE() << "no error for a missing file";
    } catch (const SaveFileError& e) {
      EXPECT_EQ(std::string(e.what()), "save file " + savePath() + " is missing");
    }
  }
  EXPECT_FALSE(std::filesystem::exists(savePath()));
}

TEST_F(GameControllerTest, ACrashDuringAWriteLeavesTheOldRecord) {
  GameController& gc = boot();
  gc.PopulateTrucksData(2, {true, false});
  std::string before = saveBytes();
  // A local type that nothing else throws, so EXPECT_THROW can only be satisfied by the hook.
  struct Crash {};
  // The hook runs after the new data is prepared and before the rename puts it in place, which is
  // the moment when a crash must still leave the old record.
  files::beforeRenameHook = [](const std::string&) { throw Crash{}; };
  EXPECT_THROW(gc.SetTotalCash(7), Crash);
  // The hook is global and would break every later save. EXPECT_THROW does not end the test when
  // it fails, so this line is still reached.
  files::beforeRenameHook = nullptr;
  EXPECT_EQ(saveBytes(), before);
  EXPECT_EQ(gc.GetTotalCash(), 500);
  gc.SetTotalCash(7);  // the next write goes through
  EXPECT_EQ(gc.GetTotalCash(), 7);
}

TEST_F(GameControllerTest, StaticFieldsStartAsDeclaredAndOutliveSceneLoads) {
  // The static fields are read before any controller exists; only IsGameOver below needs a live
  // one.
  EXPECT_EQ(GameController::JobTitle, "");
  EXPECT_EQ(GameController::StartingLocation, "");
  EXPECT_EQ(GameController::DestinationLocation, "");
  EXPECT_EQ(GameController::ToughOrEasyMode, "Tough");
  EXPECT_EQ(GameController::JobRewardAmount, 0);
  EXPECT_EQ(GameController::CurrentJobIndex, 0);
  EXPECT_EQ(GameController::CurrentTrailer, 1);
  EXPECT_EQ(GameController::ThisTruckTotalFuel, 0.0f);
  EXPECT_EQ(GameController::TruckMaxSpeed, 0.0f);
  EXPECT_TRUE(GameController::IsFirstTime);
  EXPECT_FALSE(GameController::IsRestarting);
  EXPECT_FALSE(GameController::IsFromPlay);
  EXPECT_FALSE(boot().IsGameOver);

  GameController::ToughOrEasyMode = kEasyMode;
  GameController::CurrentTrailer = 3;
  GameController::IsFromPlay = true;
  // An empty scene, so nothing in it could set the fields again or supply another controller.
  h.engine().registerScene("Next", [](Engine&) {});
  h.engine().loadSceneNow("Next");
  EXPECT_EQ(GameController::ToughOrEasyMode, "Easy");
  EXPECT_EQ(GameController::CurrentTrailer, 3);
  EXPECT_TRUE(GameController::IsFromPlay);
  EXPECT_NE(GameController::instance(), nullptr);  // survived the load
}

TEST(GameControllerWithoutFilesTest, SaysThereIsNoDataDirectory) {
  // Default options name no data directory. Preferences still work in memory, while the save
  // operations throw.
  Engine e{EngineOptions{}};
  GameController& gc = GameController::Instance();
  EXPECT_TRUE(e.log().contains("there is no data directory to keep the save file in"));
  EXPECT_EQ(e.prefs().getString(pref::kIsTruckTutorial), pref::kYes);
  EXPECT_THROW(gc.GetTotalCash(), SaveFileError);
}

}  // namespace

namespace {

using Flags = std::vector<bool>;
const Flags kFleet{true, false, false, false, false, false};  // the shipped six: the first owned
// Trucks 0, 2 and 9 are owned; only the first two of those lie inside a fleet of six.
const Flags kOlderTen{true, false, true, false, false, false, false, false, false, true};

struct MatchCase {
  const char* what;
  // The record given to matchToFleet() and the one it must become.
  TruckGameData before, after;
  const char* says;  // a part of the change's description ("" when nothing changes)
};

TEST(FleetMatchTest, ASaveIsBroughtIntoTheFleetKeepingTheGoldAndEveryFlag) {
  // A current truck outside the fleet moves to an owned one inside it: with 0, 2 and 9 owned, 9
  // becomes 2. Flags past the fleet's end are kept, so the ten-truck save counts 6 trucks but
  // still has ten flags. A short table is extended from the shipped flags, so four entries gain
  // the fifth and sixth. A table never filled stays absent with a count of 0, while one marked as
  // filled but missing is taken whole from the fleet.
  const MatchCase cases[] = {
      {"an older 10-truck save on its last truck", {4200, true, 10, 9, kOlderTen}, {4200, true, 6, 2, kOlderTen},
       "CurrentTruck 9 is not in the fleet of 6 trucks -> 2"},
      {"a current truck of 99", {1, true, 6, 99, Flags{true, true, false, false, false, false}},
       {1, true, 6, 1, Flags{true, true, false, false, false, false}}, "CurrentTruck 99"},
      {"a current truck of -1", {-50, true, 6, -1, kFleet}, {-50, true, 6, 0, kFleet}, "CurrentTruck -1"},
      {"an older 4-truck save", {900, true, 4, 3, Flags{true, false, false, true}},
       {900, true, 6, 3, Flags{true, false, false, true, false, false}}, "trucks 5 to 6 added as shipped"},
      {"a table never filled", {500, false, 0, 99, std::nullopt}, {500, false, 0, 0, std::nullopt}, "CurrentTruck 99"},
      {"a filled save without its table", {7, true, 6, 0, std::nullopt}, {7, true, 6, 0, kFleet}, "was missing"},
      {"a save that fits", {INT32_MAX, true, 6, 5, Flags(6, true)}, {INT32_MAX, true, 6, 5, Flags(6, true)}, ""},
  };
  for (const MatchCase& c : cases) {
    // A copy, because matchToFleet() changes the record in place and returns a description of what
    // it did.
    TruckGameData data = c.before;
    std::string said = matchToFleet(data, kFleet);
    EXPECT_EQ(data, c.after) << c.what;
    // Tests the first character: an empty text means that no change may be reported.
    if (*c.says) EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ": " << said;
    else EXPECT_EQ(said, "") << c.what;
    // Matching a second time must find nothing to do, otherwise every load would report a change
    // again.
    TruckGameData again = data;
    EXPECT_EQ(matchToFleet(again, kFleet), "") << c.what << ": a matched record fits";
  }
}

// The home scene and the run read a matched save; the file changes only when
// the player next saves, and the log says what was changed once.
TEST_F(GameControllerTest, AnOlderSaveIsMatchedInMemoryAndWrittenAtTheNextSave) {
  std::filesystem::create_directories(h.dir().path());
  // Written before the boot scene loads, so the controller finds an existing save and does not
  // create a new one.
  writeSave(recordBytes({4200, true, 10, 9, kOlderTen}));
  const std::string older = saveBytes();
  // Loads the scene directly because boot() clears ShippedFleet, and the matching under test needs
  // it.
  content::registerBootScene(h.engine());
  h.engine().loadSceneNow(content::kBootSceneName);
  GameController& gc = GameController::Instance();
  ASSERT_EQ(gc.ShippedFleet.size(), 6u) << "the boot scene's controller knows the shipped fleet";
  EXPECT_EQ(gc.GetTruckData("CurrentTruck"), 2);
  EXPECT_EQ(gc.GetTruckData("TotalTrucks"), 6);
  EXPECT_TRUE(gc.GetThisTruckUnlockedOrNot(2));
  // Index 5 is the last truck of the fleet: in range, and not owned in the old save.
  EXPECT_FALSE(gc.GetThisTruckUnlockedOrNot(5));
  EXPECT_EQ(gc.GetTotalCash(), 4200);
  EXPECT_EQ(saveBytes(), older) << "reading writes nothing";
  // Several reads have happened by now, yet the change may be logged only once.
  size_t said = 0;
  for (const auto& entry : h.engine().log().entries())
    if (entry.text.find("matched to the fleet of 6 trucks") != std::string::npos) ++said;
  EXPECT_EQ(said, 1u);

  gc.SetTotalCash(gc.GetTotalCash() + 25);
  // 4200 + 25 = 4225. This first save also stores the matched count and current truck, and all ten
  // old flags go back into the file.
  EXPECT_EQ(saveBytes(), recordBytes({4225, true, 6, 2, kOlderTen}));
}

}  // namespace
