// The autopilot in the real driving scene on the shipped world: from the
// run's start-up to the complete panel, paid by the reward formula.
#include <gtest/gtest.h>

#include "autopilot/AutopilotEntry.h"
#include "autopilot/JobDriver.h"
#include "content/content.h"
#include "content/scenes.h"
#include "content/tables.h"
#include "platform/vehicle.h"
#include "run/PlayController.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "support/harness.h"
#include "vehicle/TrailerScriptUpdated.h"

using namespace ov;
using ov::autopilot::JobDriver;

namespace {

struct RunResult {
  bool completed = false;
  std::string failure;
  double seconds = 0;
  int32_t paid = 0, total = 0, expected = 0;
};

class RunJobTest : public ::testing::Test {
 protected:
  ov::testing::Harness h;
  Engine& e() { return h.engine(); }

  // A job as the home scene hands it over, then the run driven by the autopilot.
  RunResult drive(const std::string& from, const std::string& to, int trailer, bool tough, int32_t gold = 500) {
    content::registerContent(e());
    const content::TruckSpec& spec = content::fleetTable().front();
    GameController::StartingLocation = from;
    GameController::DestinationLocation = to;
    GameController::CurrentTrailer = trailer;
    GameController::ThisTruckTotalFuel = spec.TruckFuelCapacity;
    GameController::TruckMaxSpeed = spec.TruckSpeed;
    GameController::IsRestarting = false;
    GameController::IsFromPlay = false;
    GameController::CurrentJobIndex = 0;
    e().prefs().setString(pref::kIsTruckTutorial, pref::kNo);
    e().prefs().setFloat(pref::fuelKey(0), spec.TruckFuelCapacity);
    e().loadSceneNow(content::kPlayModeSceneName);
    GameController::Instance().SetTotalCash(gold);
    PlayController& run = *e().findObjectOfType<PlayController>(true);
    for (int i = 0; i < 600 && !run.PlayPanel->activeSelf(); ++i) h.frames(1, 0.02f);
    EXPECT_TRUE(run.PlayPanel->activeSelf()) << "the run's start-up did not finish";

    JobDriver& driver = autopilot::engage(e());
    driver.options.tough = tough;
    RunResult r;
    double limit = 3000;
    for (double t = 0; t < limit && !run.CompletePanel->activeSelf() && driver.phase() != JobDriver::Phase::Failed;
         t += 0.1)
      h.frames(1, 0.1f);
    r.completed = run.CompletePanel->activeSelf();
    r.failure = driver.failure();
    r.seconds = driver.seconds();
    r.paid = GameController::Instance().GetTotalCash() - gold;
    r.total = run.TotalJobGold;
    r.expected = run.StoppedAtCheckPointReward + GameController::JobRewardAmount - run.RecklessDeduction -
                 run.NotStoppedAtCheckPointReward + run.OnTimeBonus;
    return r;
  }
};

TEST_F(RunJobTest, DrivesAJobInTheRunAndIsPaidByTheFormula) {
  RunResult r = drive("Farmland", "Market", 1, false);
  std::printf("Farmland -> Market: %s in %.0f s, paid %d\n", r.completed ? "completed" : "NOT completed", r.seconds,
              r.paid);
  ASSERT_TRUE(r.completed) << r.failure;
  EXPECT_EQ(r.paid, r.total);
  EXPECT_EQ(r.total, r.expected);
  EXPECT_GT(r.paid, 0);
  EXPECT_EQ(GameController::ToughOrEasyMode, kEasyMode);
}

}  // namespace
