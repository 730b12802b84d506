// The whole game from a fresh profile, headless: boot, about-us, every
// tutorial panel, home, garage, settings, jobs set up by clicks on the maps,
// runs driven by the autopilot, the complete panels, back home; the second
// truck bought with the gold earned and driven on another trailer. The
// script is the executable's own (waiting lines); this test runs it in
// process so it can read each complete panel, then checks the stored state
// with the executable's --dump-save and --dump-prefs.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "app/runtime.h"
#include "app/script.h"
#include "content/tables/tables.h"
#include "loop/loop_script.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "run/PlayController.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "support/harness.h"
#include "support/run_program.h"

namespace ov {
namespace {

using testing::TempDir;

constexpr int32_t kFirstRunGold = 500;  // data/economy.json

// What a complete panel read, and the job it paid for.
struct Paid {
  std::string from;
  int trailer = 0;
  int32_t jobReward = 0;  // the job's pay as the run was handed it
  int32_t rewarded = 0, deduction = 0, bonus = 0, total = 0;
};

int32_t number(const Ref<Text>& t) { return std::stoi(t->text); }

// Runs a script from the boot scene to its end, noting each complete panel.
std::vector<Paid> play(const std::string& dataDir, const std::string& scriptFile, std::string& error) {
  app::Options options;
  options.headless = true;
  options.dataDir = dataDir;
  options.script = scriptFile;
  auto engine = app::makeEngine(options);
  if (!engine) {
    error = "the engine did not start";
    return {};
  }
  app::Script script = app::loadScript(scriptFile);
  app::ScriptRunner runner(*engine, script.commands);
  std::vector<Paid> paid;
  bool noted = false;
  const double limit = 3600;
  while (!engine->app().quitRequested && engine->time().unscaledTime < limit) {
    if (!runner.beforeFrame()) {
      error = runner.error();
      break;
    }
    engine->advance(testing::kFrame);
    auto* run = engine->findObjectOfType<PlayController>();
    bool complete = run && run->CompletePanel && run->CompletePanel->activeInHierarchy();
    if (complete && !noted)
      paid.push_back({GameController::StartingLocation, GameController::CurrentTrailer, GameController::JobRewardAmount,
                      number(run->GoldRewardedText), number(run->RecklessDeductionText), number(run->OnTimeBonusText),
                      number(run->TotalJobGoldText)});
    noted = complete;
  }
  if (error.empty() && !runner.done()) error = "the script did not reach its end in " + std::to_string(limit) + " s";
  return paid;
}

nlohmann::json dump(const char* what, const TempDir& dir) {
  auto r = testing::runGame({what, "--data-dir", dir.file("data")}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return nlohmann::json::parse(r.out);
}

TEST(Loop, AFreshProfileGoesRoundTheWholeGameAndIsPaidForEachJob) {
  TempDir dir;
  // Two jobs on the first truck (one job's pay alone is short of the second
  // truck's price), then the second truck bought and driven on trailer 2.
  const std::vector<testing::LoopJob> jobs = {
      {"Farmland", "Market", 0, false}, {"Market", "Farmland", 0, false}, {"Farmland", "Market", 1, true}};
  testing::LoopScript script;
  script.firstStart();
  for (const auto& j : jobs) script.job(j);
  std::ofstream(dir.file("loop.txt")) << script.text();

  std::string error;
  std::vector<Paid> paid = play(dir.file("data"), dir.file("loop.txt"), error);
  ASSERT_EQ(error, "") << "the script:\n" << script.text();
  ASSERT_EQ(paid.size(), jobs.size());

  int32_t expected = kFirstRunGold;
  for (size_t i = 0; i < paid.size(); ++i) {
    const Paid& p = paid[i];
    SCOPED_TRACE("job " + std::to_string(i + 1) + " from " + p.from);
    EXPECT_EQ(p.from, jobs[i].from);
    EXPECT_EQ(p.trailer, 1 + jobs[i].trailerSteps) << "the trailer chosen at home is the one hauled";
    EXPECT_EQ(p.jobReward, content::jobsCarriedBy(*content::worldTable().location(p.from), p.trailer).front().reward) << "the first job listed is taken";
    EXPECT_EQ(p.rewarded, p.jobReward);
    EXPECT_LE(p.deduction, 0) << "shown as a deduction";
    EXPECT_EQ(p.total, p.rewarded + p.deduction + p.bonus) << "reward - deductions + on-time bonus";
    expected += p.total;
    if (jobs[i].buyNextTruck) {
      // Bought before this job: with the earnings of the ones before.
      EXPECT_GE(expected - p.total, content::fleetTable()[1].TruckUnlockedCashPrice);
    }
  }
  expected -= content::fleetTable()[1].TruckUnlockedCashPrice;

  nlohmann::json save = dump("--dump-save", dir);
  EXPECT_EQ(save.at("TotalCash").get<int32_t>(), expected);
  EXPECT_EQ(save.at("CurrentTruck").get<int>(), 1) << "the second truck is the one in use";
  ASSERT_GE(save.at("TruckUnlockedOrNot").size(), 2u);
  EXPECT_TRUE(save.at("TruckUnlockedOrNot")[1].get<bool>());

  nlohmann::json prefs = dump("--dump-prefs", dir);
  EXPECT_EQ(prefs.at(pref::kIsTruckTutorial).at("value").get<std::string>(), pref::kNo);
  for (int truck : {0, 1}) {
    SCOPED_TRACE("truck " + std::to_string(truck + 1));
    ASSERT_TRUE(prefs.contains(pref::fuelKey(truck))) << prefs.dump();
    EXPECT_LT(prefs.at(pref::fuelKey(truck)).at("value").get<float>(), content::fleetTable()[size_t(truck)].TruckFuelCapacity)
        << "the fuel burnt on its jobs";
  }
}

}  // namespace
}  // namespace ov
