// The executable's --autopilot: a run started on its own with no player
// input drives a whole job unattended (the cargo and mode panels answered)
// and the gold shows in --dump-save afterwards.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "content/tables/tables.h"
#include "support/harness.h"
#include "support/run_program.h"

namespace ov {
namespace {

using testing::TempDir;

constexpr int kFirstRunGold = 500;  // data/economy.json
constexpr int kBonusBelow = 50;     // the on-time bonus is drawn under this

int32_t savedGold(const TempDir& dir) {
  auto r = testing::runGame({"--dump-save", "--data-dir", dir.file("data")}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return nlohmann::json::parse(r.out).at("TotalCash").get<int32_t>();
}

// The run on its own starts at the world's first location, with trailer 1.
int32_t reward(size_t job) {
  return content::jobsCarriedBy(content::worldTable().locations.front(), 1).at(job).reward;
}

TEST(AutopilotOption, ARunStartedAloneCompletesAJobAndIsPaid) {
  TempDir dir;
  auto r = testing::runGame({"--headless", "--scene", "PlayMode", "--autopilot", "--seconds", "600", "--data-dir",
                             dir.file("data")},
                            dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("Autopilot: driving the job"), std::string::npos) << r.err;
  int32_t paid = savedGold(dir) - kFirstRunGold;
  EXPECT_GE(paid, reward(0)) << "the first job's pay, easy mode";
  EXPECT_LT(paid, reward(0) + kBonusBelow);
}

TEST(AutopilotOption, TheJobAndModeNamedAreTheOnesChosen) {
  TempDir dir;
  // Ends as soon as the complete panel is up.
  std::ofstream(dir.file("end.txt")) << "0 wait 900 shown CompletePanel\n+0 quit\n";
  auto r = testing::runGame({"--headless", "--scene", "PlayMode", "--autopilot", "--autopilot-job", "3",
                             "--autopilot-mode", "tough", "--script", dir.file("end.txt"), "--data-dir",
                             dir.file("data")},
                            dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  int32_t paid = savedGold(dir) - kFirstRunGold;
  EXPECT_GE(paid, reward(2));
  EXPECT_LT(paid, reward(2) + kBonusBelow);
}

TEST(AutopilotOption, AJobPastTheListTakesTheFirst) {
  TempDir dir;
  std::ofstream(dir.file("end.txt")) << "0 wait 900 shown CompletePanel\n+0 quit\n";
  auto r = testing::runGame({"--headless", "--scene", "PlayMode", "--autopilot", "--autopilot-job", "99", "--script",
                             dir.file("end.txt"), "--data-dir", dir.file("data")},
                            dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("lists no 'Job (99)'"), std::string::npos) << r.err;
  int32_t paid = savedGold(dir) - kFirstRunGold;
  EXPECT_GE(paid, reward(0));
  EXPECT_LT(paid, reward(0) + kBonusBelow);
}

TEST(AutopilotOption, BadChoicesAreUsageErrors) {
  TempDir dir;
  for (std::vector<std::string> args : {std::vector<std::string>{"--autopilot-job", "0"},
                                        {"--autopilot-job", "two"},
                                        {"--autopilot-mode", "hard"},
                                        {"--autopilot-mode"}}) {
    args.insert(args.end(), {"--headless", "--data-dir", dir.file("data")});
    auto r = testing::runGame(args, dir.path());
    EXPECT_EQ(r.exitCode, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_NE(r.err.find("--autopilot-"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace ov
