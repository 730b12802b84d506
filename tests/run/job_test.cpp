// The job on the run's screen: the cargo choice stops the clock, the reward
// formula and its two sets of panel texts, the finish zone that fires once.
#include "platform/analytics.h"
#include "platform/sky.h"
#include "run_fixture.h"

using namespace ov;
using ov::testing::RunFixture;

namespace {

// Takes a run from start-up through the cargo choice to the payout and checks what ends up on the
// panels, the truck, the sky and the gold balance. Tests that need a chosen job call startRun,
// then addCargoSetup, then chooseJob, or press the panel buttons themselves. The payout is reached
// either by putting the truck in a finish zone after coupling, or by starting OnJobCompleteCo
// directly when only the sums matter. The chosen job and the route sit in static members of
// GameController, outside the run's own objects. Tests that loop over cases call restart and SetUp
// first, so every case goes through start-up again.
class JobTest : public RunFixture {};

TEST_F(JobTest, StartUpPlacesTruckAndTrailerAndOpensThePlayPanel) {
  startRun();
  PlayController& r = run();
  EXPECT_FALSE(r.LoadingPanel->activeSelf());
  EXPECT_EQ(r.LoadingText->text, "LOADING GAME ASSETS");
  EXPECT_FLOAT_EQ(r.LoadingSlider->value(), 100);
  // The bonus can differ from run to run, so only its range of 10 to 49 is checked here; tests
  // that need exact sums overwrite it with 30.
  EXPECT_GE(r.OnTimeBonus, 10);
  EXPECT_LT(r.OnTimeBonus, 50);
  EXPECT_EQ(r.RefillAmountText->text, "REFILL WITH 100 GOLD");
  EXPECT_NEAR(truck().transform().position().z, 0, 0.5f);
  EXPECT_NEAR(trailer().transform().position().z, -14, 0.5f);
  EXPECT_FALSE(r.PauseBtn->activeSelf());  // no job yet
  EXPECT_EQ(r.CameraNumberText->text, "1/7");
  // The lookup includes inactive objects, and activeSelf reads the marker's own flag, so the check
  // does not depend on the big map being open.
  SceneObject* start = e().findIncludingInactive("HUD/MiniMapBig/Alpha");
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->activeSelf());
  EXPECT_EQ(start->findChild("Text")->get<Text>()->text, "START");
  EXPECT_EQ(e().findIncludingInactive("HUD/MiniMapBig/Beta")->findChild("Text")->get<Text>()->text, "FINISH");
  EXPECT_EQ(e().log().errorCount(), 0u) << errors();
}

TEST_F(JobTest, TheCargoZoneStopsTheClockUntilLetsPlay) {
  startRun();
  VehicleCargoSetup& cargo = addCargoSetup();
  // Moving the truck to z 22 puts it in the cargo zone; the few frames after it let the trigger
  // fire and the panel open.
  moveTruck({0, 0.3f, 22});
  h.frames(3, 0.02f);
  PlayController& r = run();
  EXPECT_EQ(e().timeScale(), 0);
  EXPECT_TRUE(r.JobCargoSelectionPanel->activeSelf());
  EXPECT_FALSE(r.PlayPanel->activeSelf());
  // A kinematic body is not moved by forces, so the truck stays put while the player chooses.
  EXPECT_TRUE(truck().rigid->isKinematic);
  EXPECT_TRUE(cargo.CargoSelectionCamera->activeSelf());
  EXPECT_FALSE(e().findWithTag("MainCamera")->get<Camera>()->enabled());
  h.seconds(1, 0.02f);
  EXPECT_EQ(e().timeScale(), 0);  // choosing takes no game time

  // The index counts from zero, so 1 picks the second entry: its outline lights up, its model
  // shows on the trailer and the Bricks model is hidden. Selecting alone does not restart the
  // clock.
  r.SelectJobCargo(1);
  EXPECT_EQ(GameController::JobTitle, "WOOD BEAMS");
  EXPECT_TRUE(r.LetsPlayBtn->activeSelf());
  ASSERT_NE(cargoItem(cargo, "WoodBeam"), nullptr);
  EXPECT_TRUE(cargoItem(cargo, "WoodBeam")->activeSelf());
  ASSERT_NE(cargoItem(cargo, "Bricks"), nullptr);
  EXPECT_FALSE(cargoItem(cargo, "Bricks")->activeSelf());
  EXPECT_TRUE(r.jobDetails[1]->transform().child(0)->object().get<Outline>()->enabled());
  EXPECT_FALSE(r.jobDetails[0]->transform().child(0)->object().get<Outline>()->enabled());
  EXPECT_EQ(e().timeScale(), 0);

  // Confirming restarts time and frees the truck, but the play panel and the pause button are
  // checked only after a mode is picked, since the mode also settles the reward.
  r.OnBtnClick("LetsPlay");
  EXPECT_EQ(e().timeScale(), 1);
  EXPECT_FALSE(truck().rigid->isKinematic);
  EXPECT_TRUE(r.ModeSelectionPanel->activeSelf());
  r.OnBtnClick("EasyMode");
  EXPECT_EQ(GameController::ToughOrEasyMode, kEasyMode);
  // The mode and the job together set the pay: the second job in easy mode gives 700, while the
  // first job in tough mode gives the 900 used by the reward tests below.
  EXPECT_EQ(GameController::JobRewardAmount, 700);
  EXPECT_TRUE(r.PlayPanel->activeSelf());
  EXPECT_TRUE(r.PauseBtn->activeSelf());
  EXPECT_EQ(r.JobTitleTexts[0]->text, "WOOD BEAMS");
  EXPECT_EQ(r.FromCountryTexts[0]->text, "Alpha");
  EXPECT_EQ(r.ToCountryTexts[0]->text, "Beta");
  EXPECT_EQ(r.RewardAmountText[0]->text, "700");
  EXPECT_FALSE(cargo.CargoSelectionCamera->activeSelf());
  EXPECT_TRUE(e().findWithTag("MainCamera")->get<Camera>()->enabled());
}

// The coupling shows the route and the destination's finish zone.
TEST_F(JobTest, ReversingIntoTheTrailerCouplesItAndShowsTheFinishZone) {
  startRun();
  addCargoSetup();
  chooseJob(0, "ToughMode");
  SceneObject* finish = e().findIncludingInactive("Markers/FinishPoints/Beta");
  ASSERT_NE(finish, nullptr);
  // activeInHierarchy also takes the parents into account, so this proves that the finish point
  // cannot be seen or entered before the trailer is coupled.
  EXPECT_FALSE(finish->activeInHierarchy());
  // The trailer starts near z -14, so z -8.2 sets the truck just ahead of it, within coupling
  // reach. The 0.8 seconds that follow are 40 steps of 0.02, time for the coupling to take hold.
  moveTruck({0, 0.3f, -8.2f});
  h.seconds(0.8, 0.02f);
  EXPECT_TRUE(trailer().IsTrailerAttached);
  EXPECT_TRUE(finish->activeInHierarchy());
  EXPECT_TRUE(finish->findChild("FinishZone")->activeSelf());
  SceneObject* route = e().find("Route Alpha To Beta");
  ASSERT_NE(route, nullptr);
  EXPECT_TRUE(route->transform().child(0)->object().activeSelf());
}

// One payout with the texts expected at both stages. The first texts add the check-point reward to
// the pay and leave the check-point penalty out; the final texts show the bare pay and a deduction
// with a minus sign that includes the penalty. The total is the same in both.
struct RewardCase {
  const char* name;
  int32_t checkPointReward, checkPointPenalty, hardHits;
  const char* firstReward;
  const char* firstDeduction;
  const char* finalDeduction;
  int32_t total;
};

TEST_F(JobTest, CompletionPaysTheFormulaBeforeAnyPanelAndShowsBothTextSets) {
  // With a pay of 900 and a bonus of 30, the totals are 900 + 30 - 10 = 920, then 900 + 50 + 30 =
  // 980, then 900 + 30 - 10 - 1000 = -80. A negative total is not raised to zero: it lowers the
  // balance from 1000 to 920.
  const RewardCase cases[] = {
      {"the reward example", 0, 0, 2, "900", "10", "-10", 920},
      {"a check-point reward", 50, 0, 0, "950", "0", "-0", 980},
      {"deductions beyond the reward", 0, 1000, 2, "900", "10", "-1010", -80},
  };
  for (const RewardCase& c : cases) {
    SCOPED_TRACE(c.name);
    h.restart();
    SetUp();
    startRun();
    addCargoSetup();
    chooseJob(0, "ToughMode");
    PlayController& r = run();
    // The inputs are fixed after the job is chosen and before the hits, so the random bonus and
    // any earlier deduction cannot disturb the sums.
    r.OnTimeBonus = 30;
    r.RecklessDeduction = 0;
    r.StoppedAtCheckPointReward = c.checkPointReward;
    r.NotStoppedAtCheckPointReward = c.checkPointPenalty;
    for (int hit = 0; hit < c.hardHits; ++hit) {  // two charged collisions, a second apart
      Collision blow;
      blow.relativeVelocity = {20, 0, 0};
      truck().onCollisionEnter(blow);
      h.seconds(1.1, 0.02f);
    }
    // Each hit costs 5, so two give 10. The check stops the test here if the hits were not
    // charged, as the totals below would then mean nothing.
    ASSERT_EQ(r.RecklessDeduction, 5 * c.hardHits);
    GameController::Instance().SetTotalCash(1000);
    // Set after the collision steps, so driving time cannot change the amount that should be
    // saved.
    truck().fuelTank = 40;

    // No frame runs between this call and the checks below, so the gold, the fuel and the first
    // texts must be settled before the sequence first waits.
    r.startSequence("OnJobCompleteCo", r.OnJobCompleteCo());
    EXPECT_EQ(gold(), 1000 + c.total);  // saved at once
    EXPECT_EQ(r.TotalJobGold, c.total);
    EXPECT_FLOAT_EQ(e().prefs().getFloat(pref::fuelKey(0)), 40);
    EXPECT_FALSE(truck().engineRunning);
    EXPECT_TRUE(truck().rigid->isKinematic);
    EXPECT_EQ(r.GoldRewardedText->text, c.firstReward);
    EXPECT_EQ(r.RecklessDeductionText->text, c.firstDeduction);
    EXPECT_EQ(r.OnTimeBonusText->text, "30");
    EXPECT_EQ(r.TotalJobGoldText->text, std::to_string(c.total));
    EXPECT_FALSE(r.PlayPanel->activeSelf());
    EXPECT_TRUE(r.ParkingImage->enabled());

    e().setTimeScale(0);  // the completion waits in real time
    h.seconds(5.5, 0.02f);
    EXPECT_TRUE(r.CompletePanel->activeSelf());
    EXPECT_FALSE(r.LoadingPanel->activeSelf());
    EXPECT_FALSE(r.ParkingImage->enabled());
    EXPECT_EQ(r.GoldRewardedText->text, "900");
    EXPECT_EQ(r.RecklessDeductionText->text, c.finalDeduction);
    EXPECT_EQ(r.OnTimeBonusText->text, "30");
    EXPECT_EQ(r.TotalJobGoldText->text, std::to_string(c.total));
    // The second set of texts is display only; the balance has not moved since the first payment.
    EXPECT_EQ(gold(), 1000 + c.total);
  }
}

TEST_F(JobTest, TheFormulaIsThirtyTwoBitArithmetic) {
  startRun();
  addCargoSetup();
  chooseJob(0, "ToughMode");
  PlayController& r = run();
  r.StoppedAtCheckPointReward = INT32_MAX;  // wraps as the saved integer does
  r.OnTimeBonus = 30;
  r.RecklessDeduction = 0;
  GameController::Instance().SetTotalCash(0);
  r.startSequence("OnJobCompleteCo", r.OnJobCompleteCo());
  // The sum is done in unsigned arithmetic because signed overflow is undefined in C++. 900 + 30
  // gives the 930, and the wrapped result is -2147482719.
  EXPECT_EQ(r.TotalJobGold, static_cast<int32_t>(static_cast<uint32_t>(INT32_MAX) + 930u));
  EXPECT_EQ(gold(), r.TotalJobGold);
}

// The total wraps as 32-bit arithmetic; adding it to a balance near the top
// holds the balance at the top instead of wrapping it.
TEST_F(JobTest, ABalanceAtTheTopKeepsItsGold) {
  startRun();
  addCargoSetup();
  chooseJob(0, "ToughMode");
  PlayController& r = run();
  r.OnTimeBonus = 30;
  r.RecklessDeduction = 0;
  GameController::Instance().SetTotalCash(INT32_MAX - 100);
  r.startSequence("OnJobCompleteCo", r.OnJobCompleteCo());
  // Only 100 is left below the limit, so a total above 100 proves that the addition really would
  // pass it.
  EXPECT_GT(r.TotalJobGold, 100);
  EXPECT_EQ(gold(), INT32_MAX);
}

TEST_F(JobTest, TheFinishZoneFiresOnceEvenWhenEnteredAgain) {
  startRun();
  addCargoSetup();
  chooseJob(0, "ToughMode");
  moveTruck({0, 0.3f, -8.2f});
  h.seconds(0.8, 0.02f);
  ASSERT_TRUE(trailer().IsTrailerAttached);
  // Starting from zero makes the balance equal to what the job paid, so a second payment would
  // show at once.
  GameController::Instance().SetTotalCash(0);
  SceneObject* zone = e().findIncludingInactive("Markers/FinishPoints/Beta/FinishZone");
  moveTruck({0, 0.3f, 60});
  h.frames(3, 0.02f);
  EXPECT_FALSE(zone->activeSelf());
  EXPECT_TRUE(run().isSequenceRunning("OnJobCompleteCo"));
  int32_t paid = gold();
  EXPECT_GT(paid, 0);
  // Completion leaves the truck kinematic; freeing it lets it leave the zone and come in again
  // like a moving truck.
  truck().rigid->isKinematic = false;
  moveTruck({0, 0.3f, 30});
  h.frames(3, 0.02f);
  moveTruck({0, 0.3f, 60});
  h.frames(3, 0.02f);
  // Six seconds outlast the wait before the complete panel, so a late second payment would be
  // caught too.
  h.seconds(6, 0.02f);
  EXPECT_EQ(gold(), paid);
  EXPECT_TRUE(run().CompletePanel->activeSelf());
}

// The home can hand over a destination equal to the start (a destination
// chosen before the start was changed). The run keeps it: the big map marks
// the place "START" only, and the job ends in that location's own finish zone.
TEST_F(JobTest, AJobFromALocationToItselfKeepsItsDestinationAndFinishesThere) {
  GameController::DestinationLocation = "Alpha";
  // The route from Alpha to itself is registered before startRun so that the run can load it. Its
  // root needs a child, since coupling switches on the route's first child.
  e().registerResource("MiniMap/Alpha/ToAlpha", [](Engine& en) -> SceneObject& {
    SceneObject& r = en.createObject("Route Alpha To Alpha");
    en.createObject("Route", &r.transform()).setActive(false);  // no road to draw
    return r;
  });
  startRun();
  EXPECT_EQ(GameController::DestinationLocation, "Alpha");
  EXPECT_EQ(e().findIncludingInactive("HUD/MiniMapBig/Alpha")->findChild("Text")->get<Text>()->text, "START");
  addCargoSetup();
  chooseJob(0, "ToughMode");
  moveTruck({0, 0.3f, -8.2f});
  h.seconds(0.8, 0.02f);
  ASSERT_TRUE(trailer().IsTrailerAttached);
  SceneObject* finish = e().findIncludingInactive("Markers/FinishPoints/Alpha");
  ASSERT_NE(finish, nullptr);
  EXPECT_TRUE(finish->activeInHierarchy());
  EXPECT_FALSE(e().findIncludingInactive("Markers/FinishPoints/Beta")->activeSelf());
  // Alpha's finish zone is reached at z 200, well away from the z 60 that ends a job to Beta.
  moveTruck({0, 0.3f, 200});
  h.frames(3, 0.02f);
  EXPECT_TRUE(run().isSequenceRunning("OnJobCompleteCo"));
  EXPECT_EQ(e().log().errorCount(), 0u) << errors();
}

// The stored time of day and weather set the run's sky, which then holds
// still; values outside the lists leave the scene's own clock and weather.
TEST_F(JobTest, TheStoredTimeOfDayAndWeatherSetTheRunsSky) {
  struct Case {
    const char* timeOfDay;
    const char* weather;
    int dayOfYear, hour, minute;
    const char* preset;
  };
  const SkyClock scene;  // the clock a sky starts with
  // Night is expected as hour 24, not 0. The last row uses two names outside the lists, so it
  // expects the clock of a freshly made SkyClock and the Clear Sky preset.
  const Case cases[] = {{"Noon", "Clear", 1, 12, 0, "Clear Sky"},
                        {"Sunset", "HeavyClouds", 1, 17, 45, "Cloudy 4"},
                        {"Night", "RainStorm", 1, 24, 0, "Storm"},
                        {"Sunrise", "Foggy", 1, 8, 0, "Foggy 1"},
                        {"Noon", "LightRain", 1, 12, 0, "Light Rain"},
                        {"Dusk", "Drizzle", scene.dayOfYear, scene.hour(), scene.minute(), "Clear Sky"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.timeOfDay) + " / " + c.weather);
    h.restart();
    SetUp();
    // Both settings are stored after SetUp and before startRun, so they are in place when start-up
    // sets the sky.
    e().prefs().setString(pref::kTimeOfDay, c.timeOfDay);
    e().prefs().setString(pref::kWeather, c.weather);
    startRun();
    SkySystem* sky = e().findObjectOfType<SkySystem>(true);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->clock().year, 2021);
    EXPECT_EQ(sky->clock().dayOfYear, c.dayOfYear);
    EXPECT_EQ(sky->clock().hour(), c.hour);
    EXPECT_EQ(sky->clock().minute(), c.minute);
    EXPECT_EQ(sky->currentWeatherPresetName(), c.preset);
    EXPECT_EQ(sky->timeProgressMode(), TimeProgressMode::None);
    EXPECT_FALSE(sky->seasonCalculation());
    EXPECT_FALSE(sky->automaticWeather());
    h.seconds(5, 0.02f);
    EXPECT_EQ(sky->clock().minute(), c.minute) << "the clock holds still";
  }
}

// Confirming the cargo job reports it once, by the title shown for it, and
// nothing else; choosing the mode after it reports nothing.
TEST_F(JobTest, LetsPlayReportsTheChosenCargoByItsTitle) {
  struct Case {
    int job;
    const char* event;
  };
  for (const Case& c : {Case{0, "most_played_cargo_BRICKS"}, Case{1, "most_played_cargo_WOOD BEAMS"}}) {
    SCOPED_TRACE(c.event);
    h.restart();
    SetUp();
    startRun();
    addCargoSetup();
    // This is a reference to the live list, so it grows as events arrive. Taking its size first
    // leaves out whatever start-up reported.
    const auto& received = analytics::service(e()).receivedEvents();
    const size_t before = received.size();
    chooseJob(c.job, "EasyMode");
    std::vector<std::string> sent;
    for (size_t i = before; i < received.size(); ++i) sent.push_back(received[i].name);
    // Comparing whole lists fails on a missing event, a repeated one or an extra one from the mode
    // choice. The space in WOOD BEAMS is kept in the event name.
    EXPECT_EQ(sent, std::vector<std::string>{c.event});
  }
}

}  // namespace
