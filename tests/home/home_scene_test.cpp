// The home scene as the game builds it: its maps follow the world table, its
// garage the fleet, the intro hands over to the main screen, and the whole
// chain can be walked by clicks.
#include <gtest/gtest.h>

#include "content/content.h"
#include "content/scenes/scenes.h"
#include "content/tables/home_settings.h"
#include "content/tables/tables.h"
#include "home/GamePlayUIController.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "run/GamePlayVehiclesHandler.h"
#include "state/GameController.h"
#include "state/SaveFile.h"
#include "support/harness.h"

namespace ov {
namespace {

using testing::Harness;

// Loads the home and driving scenes as registerContent sets them up and checks them against the
// data tables, so expected names, sizes and gauge scales move with the data. SetUp resets two
// static GameController flags, because statics outlive a test, and registers the scenes without
// loading one. A test loads home itself, then lets loading and the intro run before it clicks by
// path. TearDown turns errors left in the log into failures. The settings parser's test at the end
// of the class's tests needs no engine.
class HomeSceneTest : public ::testing::Test {
 protected:
  Harness h;
  void SetUp() override {
    GameController::IsFirstTime = true;
    GameController::IsFromPlay = false;
    content::registerContent(h.engine());
  }
  void TearDown() override {
    // Entries that mention PlayMode are let through, because the click-through test also accepts a
    // driving scene that was asked for but not loaded.
    for (const auto& entry : h.engine().log().entries())
      if (entry.level == LogLevel::Error && entry.text.find("PlayMode") == std::string::npos)
        ADD_FAILURE() << "logged error: " << entry.text;
  }
  GamePlayUIController& ui() {
    auto* c = h.engine().findObjectOfType<GamePlayUIController>(true);
    if (!c) throw std::runtime_error("no home controller");
    return *c;
  }
  void click(const std::string& path) {
    UiClickResult r = UiSystem::of(h.engine()).clickButton(path);
    // ASSERT_TRUE returns from this helper only, so the calling test goes on after a failed click
    // and its later expectations may fail as well. The two frames let the click take effect before
    // the next check.
    ASSERT_TRUE(r.ok) << path << ": " << r.error;
    h.frames(2);
  }
};

TEST_F(HomeSceneTest, MapsGarageAndIntroFollowTheTables) {
  h.engine().loadSceneNow(content::kHomeSceneName);
  GamePlayUIController& c = ui();
  const auto& locations = content::worldTable().locations;
  // Asserted rather than expected, because the loop below indexes the lists by location and must
  // not run past a short one.
  ASSERT_EQ(c.StartingLocationBtns.size(), locations.size());
  ASSERT_EQ(c.DestinationLocationHighlighting.size(), locations.size());
  for (size_t i = 0; i < locations.size(); ++i) {
    EXPECT_EQ(c.StartingLocationBtns[i]->object().name(), locations[i].name);
    EXPECT_EQ(c.DestinationLocationBtns[i]->object().name(), locations[i].name);
    EXPECT_EQ(c.StartingLocationHighlighting[i]->name(), locations[i].name);
    EXPECT_NE(c.DestinationLocationHighlighting[i]->findChild("StartOrFinishText"), nullptr);
  }
  EXPECT_EQ(c.Trucks.size(), content::fleetTable().size());
  EXPECT_EQ(c.Trailers.size(), content::trailerTable().size());
  EXPECT_EQ(c.HiddenGoldThreshold, content::homeSettings().hiddenGoldTaps);
  EXPECT_EQ(c.PresetShadowModes, content::homeSettings().presetShadowModes) << "the one table of quality presets";
  const content::FleetGauges& full = content::fleetGauges();
  EXPECT_EQ(c.TruckWeightSlider->maxValue, full.TruckWeight) << "the garage gauges' full scales are the fleet table's";
  EXPECT_EQ(c.TruckSpeedSlider->maxValue, full.TruckSpeed);
  EXPECT_EQ(c.TruckTorqueSlider->maxValue, full.TruckTorque);
  EXPECT_EQ(c.TruckRpmSlider->maxValue, full.TruckRpm);
  EXPECT_EQ(c.TruckFuelCapacitySlider->maxValue, full.TruckFuelCapacity);

  // The loading waits add up to about 0.9 s, so at 1.1 s the intro is on. With an intro of 12 s it
  // would end near 12.9 s, and the second wait below reaches 13.3 s, past that end.
  h.seconds(1.1);  // loading
  EXPECT_TRUE(c.IntroTruck->activeSelf());
  EXPECT_FALSE(c.MainScreenPanel->activeSelf());
  h.seconds(content::homeSettings().introSeconds + 0.2);
  EXPECT_TRUE(c.MainScreenPanel->activeSelf()) << "the timeline's end hands over to the main screen";
  EXPECT_FALSE(c.IntroTruck->activeSelf());
  EXPECT_TRUE(c.Trucks[0]->activeSelf());
  EXPECT_TRUE(c.Camera2->activeSelf()) << "the last intro camera holds the showroom view";
}

// A save from a build with ten trucks (or a damaged one) names a current truck
// the shipped fleet lacks: the home scene shows the best truck the player owns
// in the fleet and a run spawns it; the file is left as it is until a save.
TEST_F(HomeSceneTest, ASaveFromALargerFleetIsMatchedToTheShippedOne) {
  // Owned are indexes 0, 2 and 9. Index 9 lies outside the shipped fleet, which leaves index 2 as
  // the highest usable one.
  const std::vector<bool> olderTen{true, false, true, false, false, false, false, false, false, true};
  // 9 is valid for the ten trucks of the save but not for the fleet, 99 is outside both, and -1 is
  // below the range.
  for (int32_t current : {9, 99, -1}) {
    SCOPED_TRACE("CurrentTruck " + std::to_string(current));
    // SetUp runs once for the whole test, so each pass takes its own harness and resets the
    // statics that the pass before has changed.
    Harness run;
    GameController::IsFirstTime = true;
    GameController::IsFromPlay = false;
    content::registerContent(run.engine());
    SaveFile save = SaveFile::inDataDirectory(run.engine().dataDir());
    // Written before home is loaded, so that the game starts from this file. The gold of 1234 is
    // checked again at the end.
    save.write({1234, true, 10, current, olderTen});
    const auto before = files::readAll(save.path());
    run.engine().loadSceneNow(content::kHomeSceneName);
    auto* c = run.engine().findObjectOfType<GamePlayUIController>(true);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->TruckShowing, 2) << "truck 3 is the best one owned within the fleet";
    EXPECT_FLOAT_EQ(GameController::ThisTruckTotalFuel, content::fleetTable()[2].TruckFuelCapacity);
    // These two statics are what the map panels would set; the test fills them by hand because it
    // goes to the run without any clicks.
    GameController::StartingLocation = content::worldTable().locations.at(0).name;
    GameController::DestinationLocation = content::worldTable().locations.at(1).name;
    run.engine().loadSceneNow(content::kPlayModeSceneName);
    run.seconds(3, 1.0f / 60);
    auto* spawn = run.engine().findObjectOfType<GamePlayVehiclesHandler>(true);
    ASSERT_NE(spawn, nullptr);
    // CurrentVehicle counts from one while TruckShowing counts from zero, so index 2 becomes
    // vehicle 3.
    EXPECT_EQ(spawn->CurrentVehicle, 3);
    EXPECT_TRUE(spawn->Vehicle) << "a truck is spawned";
    // TearDown reads only the fixture's own log, so this harness has to be checked here, and
    // without the exception for PlayMode.
    for (const auto& entry : run.engine().log().entries())
      EXPECT_NE(entry.level, LogLevel::Error) << entry.text;
    EXPECT_EQ(files::readAll(save.path()), before) << "nothing is written before the player saves";
    EXPECT_EQ(GameController::Instance().GetTotalCash(), 1234);
  }
}

TEST_F(HomeSceneTest, EscapeClosesTheFrontPanelOnly) {
  h.engine().loadSceneNow(content::kHomeSceneName);
  h.seconds(1.1 + content::homeSettings().introSeconds + 0.2);
  click("SettingsBtn");
  GamePlayUIController& c = ui();
  EXPECT_TRUE(c.SettingsPanel->activeSelf());
  // Held for one frame and released for the next, so the panel has to close on a single press.
  h.engine().input().setKey("Escape", true);
  h.frames(1);
  h.engine().input().setKey("Escape", false);
  h.frames(1);
  EXPECT_FALSE(c.SettingsPanel->activeSelf());
  EXPECT_TRUE(c.MainScreenPanel->activeSelf());
}

TEST_F(HomeSceneTest, TheWholeChainByClicksRequestsTheDrivingScene) {
  h.engine().loadSceneNow(content::kHomeSceneName);
  h.seconds(1.1 + content::homeSettings().introSeconds + 0.2);
  GamePlayUIController& c = ui();
  // Exactly the second truck's price: a balance of 0 after the purchase proves that the full price
  // was taken, and once.
  GameController::Instance().SetTotalCash(content::fleetTable()[1].TruckUnlockedCashPrice);
  click("GarageBtn");
  click("ChangeTruckBtn");
  click("NextTruckBtn");
  click("BuyWithCashBtn");
  EXPECT_EQ(GameController::Instance().GetTotalCash(), 0);
  // CurrentTruck counts from zero, so 1 is the second truck.
  EXPECT_EQ(GameController::Instance().GetTruckData("CurrentTruck"), 1);
  // Panels have a BackBtn of their own, so the path says which one is meant. It takes two steps to
  // get out, first from changing trucks and then from the garage, before the main screen's
  // settings button is in reach.
  click("HomeCanvas/TruckUpgradePanel/BackBtn");
  click("HomeCanvas/TruckUpgradePanel/BackBtn");
  click("SettingsBtn");
  click("HomeCanvas/SettingsPanel/Card/DisplaySec/Graphics/Right");
  EXPECT_EQ(h.engine().prefs().getString("Graphics"), "Medium");
  // The stored name alone would not show that the profile took effect, so the engine's live
  // quality is checked too.
  EXPECT_EQ(h.engine().app().quality.antiAliasing, 2);
  click("HomeCanvas/SettingsPanel/Card/BackBtn");
  click("NextBtn");
  click("NextTrailerBtn");
  click("SelectTrailerBtn");
  EXPECT_EQ(GameController::CurrentTrailer, 2);
  const std::string start = content::worldTable().locations[0].name;
  const std::string finish = content::worldTable().locations[1].name;
  click("HomeCanvas/LocationPanel/Map/Buttons/" + start);
  click("LocationSelectedBtn");
  click("HomeCanvas/DestinationPanel/Map/Buttons/" + finish);
  click("DestinationSelectedBtn");
  EXPECT_EQ(GameController::StartingLocation, start);
  EXPECT_EQ(GameController::DestinationLocation, finish);
  h.seconds(8);  // the search sweeps the map until it finds the start
  click("LetsPlayBtn");
  EXPECT_FLOAT_EQ(GameController::TruckMaxSpeed, content::fleetTable()[1].TruckSpeed);
  h.seconds(1.7);
  // Either outcome passes: the scene is already active, or the log names it in quotes as asked
  // for.
  const bool loaded = h.engine().activeScene() == "PlayMode";
  const bool requested = h.engine().log().contains("'PlayMode'");
  EXPECT_TRUE(loaded || requested) << "the driving scene is asked for";
  (void)c;
}

TEST(HomeSettingsTable, FaultsNameTheirEntry) {
  // Returns the parser's message. The fallback text contains none of the names searched for below,
  // so a fault that is accepted fails its expectation.
  const auto fault = [](const std::string& json) {
    try {
      content::parseHomeSettings(json);
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  const std::string modes = R"("presetShadowModes": ["Disable","HardOnly","HardOnly","All","All","All"])";
  // An array at the top has no entry to name, so the message must name the file.
  EXPECT_NE(fault("[1]").find("home.json"), std::string::npos);
  EXPECT_NE(fault("{" + modes + R"(, "introSeconds": 12})").find("hiddenGoldTaps"), std::string::npos);
  EXPECT_NE(fault(R"({"hiddenGoldTaps": 0, )" + modes + R"(, "introSeconds": 12})").find("hiddenGoldTaps"),
            std::string::npos);
  // The index in the message counts from zero: "Soft" is the second mode, hence [1].
  EXPECT_NE(fault(R"({"hiddenGoldTaps": 7, "presetShadowModes": ["Disable","Soft","All","All","All","All"],
                      "introSeconds": 12})")
                .find("presetShadowModes[1]"),
            std::string::npos);
  // A good table built from the same modes text shows that the refusals above came from the
  // changed entry alone.
  const auto ok = content::parseHomeSettings(R"({"hiddenGoldTaps": 7, )" + modes + R"(, "introSeconds": 12})");
  EXPECT_EQ(ok.hiddenGoldTaps, 7);
  EXPECT_EQ(ok.presetShadowModes[3], ShadowMode::All);
}

}  // namespace
}  // namespace ov

namespace ov {
namespace {

// The upgrade view's top BACK sends the truck step, which does nothing
// there; its DONE leaves the garage for the main screen. The job search's
// title follows the stamp beside it.
TEST_F(HomeSceneTest, TheUpgradeViewHasAWayBackAndTheJobSearchTitleFollowsTheStamp) {
  h.engine().loadSceneNow(content::kHomeSceneName);
  h.seconds(1.1 + content::homeSettings().introSeconds + 0.2);
  GamePlayUIController& c = ui();
  click("GarageBtn");
  click("UpgradeTruckBtn");
  click("HomeCanvas/TruckUpgradePanel/BackBtn");
  EXPECT_TRUE(c.TruckUpgradePanel->activeSelf()) << "the truck step stays in the upgrade view";
  click("UpgradeBackBtn");
  EXPECT_FALSE(c.TruckUpgradePanel->activeSelf());
  EXPECT_TRUE(c.MainScreenPanel->activeSelf());

  // The search panel is still hidden here, so the lookup has to include inactive objects.
  SceneObject* title = h.engine().findIncludingInactive("HomeCanvas/SearchingJobPanel/Title");
  SceneObject* stamp = h.engine().findIncludingInactive("JobTaken");
  ASSERT_TRUE(title && stamp);
  const std::string searching = title->get<Text>()->text;
  // The panel is opened first, as the stamp could not become active inside a hidden one. No frame
  // runs between setting the stamp and reading the title, so the change must come with the stamp's
  // activation itself.
  c.SearchingJobPanel->setActive(true);
  stamp->setActive(true);
  EXPECT_EQ(title->get<Text>()->text, "JOB FOUND");
  stamp->setActive(false);
  EXPECT_EQ(title->get<Text>()->text, searching);
}

}  // namespace
}  // namespace ov
