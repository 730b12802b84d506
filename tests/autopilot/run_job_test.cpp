// The autopilot in the real driving scene on the shipped world: from the
// run's start-up to the complete panel, paid by the reward formula.
//
// Every ordered pair of locations, each with a trailer and a difficulty drawn
// from a printed seed (the run draws its own starting point; the one used is
// printed). By default three pairs chosen by the day's seed, so each day
// drives others; OV_AUTOPILOT_PAIRS=N or "all" drives N or every pair and
// OV_AUTOPILOT_SEED repeats a run. Tests are named by slot, so the list is the
// same whatever the seed picks.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>

#include "autopilot/AutopilotEntry.h"
#include "autopilot/JobDriver.h"
#include "content/content.h"
#include "content/scenes/scenes.h"
#include "content/tables/tables.h"
#include "platform/vehicle.h"
#include "run/PlayController.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "run_handover.h"
#include "support/harness.h"
#include "vehicle/TrailerScriptUpdated.h"

using namespace ov;
using ov::autopilot::JobDriver;

namespace {

uint32_t baseSeed() {
  static const uint32_t seed = [] {
    const char* s = std::getenv("OV_AUTOPILOT_SEED");
    if (s && *s) return uint32_t(std::strtoul(s, nullptr, 10));
    auto hours = std::chrono::duration_cast<std::chrono::hours>(std::chrono::system_clock::now().time_since_epoch());
    return uint32_t(hours.count() / 24);
  }();
  return seed;
}

struct Pair {
  std::string from, to;
  int trailer = 1;
  bool tough = false;
};

// Names the pair in a failing test's line instead of its bytes.
void PrintTo(const Pair& p, std::ostream* os) {
  *os << p.from << " -> " << p.to << ", trailer " << p.trailer << (p.tough ? ", tough" : ", easy");
}

std::vector<Pair> pairs() {
  std::vector<Pair> out;
  const auto& world = content::worldTable();
  std::mt19937 rng(baseSeed());
  int trailers = int(content::trailerTable().size());
  for (auto& a : world.locations)
    for (auto& b : world.locations)
      if (a.name != b.name)
        out.push_back({a.name, b.name, std::uniform_int_distribution<int>(1, trailers)(rng),
                       std::bernoulli_distribution(0.5)(rng)});
  std::shuffle(out.begin(), out.end(), rng);
  const char* n = std::getenv("OV_AUTOPILOT_PAIRS");
  size_t count = !n || !*n ? 3 : std::string(n) == "all" ? out.size() : size_t(std::max(1, std::atoi(n)));
  out.resize(std::min(out.size(), count));
  return out;
}

struct RunResult {
  bool completed = false;
  std::string failure;
  double seconds = 0;
  int32_t paid = 0, total = 0, expected = 0;
  int startingPoint = -1;
  int refuels = 0;
  float fuelLeft = 0;
};

class RunJobTest : public ::testing::Test {
 protected:
  ov::testing::Harness h;
  Engine& e() { return h.engine(); }

  // A job as the home scene hands it over, then the run driven by the autopilot.
  // fuel < 0: a full tank.
  RunResult drive(const std::string& from, const std::string& to, int trailer, bool tough, int32_t gold = 500,
                  float fuel = -1) {
    PlayController& run = ov::testing::handOverJob(h, from, to, trailer, gold, fuel);
    RunResult r;
    const auto& points = content::worldTable().location(from)->startingPoints;
    Vec3 at = VehicleSystem::of(e()).activePlayerVehicle()->transform().position();
    for (int i = 0; i < int(points.size()); ++i)
      if (distance(at * 1.0f, points[i].position) < 5) r.startingPoint = i;

    JobDriver& driver = autopilot::engage(e());
    driver.options.tough = tough;
    double limit = 3000;
    for (double t = 0; t < limit && !run.CompletePanel->activeSelf() && driver.phase() != JobDriver::Phase::Failed;
         t += 0.1)
      h.frames(1, 0.1f);
    r.completed = run.CompletePanel->activeSelf();
    if (!r.completed) {
      Vec3 p = VehicleSystem::of(e()).activePlayerVehicle()->transform().position();
      std::printf("  the truck stands at (%.1f, %.1f, %.1f)\n", p.x, p.y, p.z);
    }
    if (!r.completed)
      for (const LogEntry& entry : e().log().entries())
        if (entry.level == LogLevel::Error) std::printf("  logged: %s\n", entry.text.c_str());
    r.failure = driver.failure();
    r.seconds = driver.seconds();
    r.refuels = driver.refuels();
    r.fuelLeft = VehicleSystem::of(e()).activePlayerVehicle()->fuelTank;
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
  EXPECT_EQ(r.refuels, 0);
}

TEST_F(RunJobTest, RefillsAtTheRoadsFuelStationWhenTheTankRunsLow) {
  float low = content::fleetTable().front().TruckFuelCapacity * 0.1f;
  RunResult r = drive("Harbour", "Quarry", 1, false, 500, low);
  ASSERT_TRUE(r.completed) << r.failure;
  EXPECT_EQ(r.refuels, 1);
  EXPECT_EQ(r.paid, r.total - 100);  // the refill's price, then the job's pay
  EXPECT_GT(r.fuelLeft, low);
}

}  // namespace

namespace {

class EveryPairTest : public RunJobTest, public ::testing::WithParamInterface<Pair> {};

TEST_P(EveryPairTest, CompletesTheJobAndIsPaid) {
  const Pair& p = GetParam();
  RunResult r = drive(p.from, p.to, p.trailer, p.tough);
  std::printf("seed %u: %s -> %s, start %d, trailer %d, %s: %s in %.0f s of game time, paid %d\n", baseSeed(),
              p.from.c_str(), p.to.c_str(), r.startingPoint, p.trailer, p.tough ? "tough" : "easy",
              r.completed ? "completed" : ("FAILED " + r.failure).c_str(), r.seconds, r.paid);
  ASSERT_TRUE(r.completed) << r.failure;
  EXPECT_EQ(r.paid, r.total);
  EXPECT_EQ(r.total, r.expected);
}

INSTANTIATE_TEST_SUITE_P(Seeded, EveryPairTest, ::testing::ValuesIn(pairs()),
                         [](const ::testing::TestParamInfo<Pair>& p) { return "Slot" + std::to_string(p.index); });

}  // namespace
