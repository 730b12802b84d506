// A headless run is repeatable: the same seed (or none, which is a fixed
// one headless), script and data leave byte-identical files and finish the
// job in the same frame; another seed draws another on-time bonus. The log
// file stamps its lines with the game's time, and the pay is one line of it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <regex>

#include "support/harness.h"
#include "support/run_program.h"

namespace ov {
namespace {

using testing::TempDir;

constexpr int kFirstRunGold = 500;  // data/economy.json

struct JobRun {
  std::string save, prefs, log;
  std::string paidLine;  // the log's "job paid" line, stamp and all
  int32_t paid = 0, total = 0;
  long frame = -1;       // the frame the job was paid in
};

// One autopilot job from the run's own start to its complete panel.
JobRun playJob(const TempDir& dir, const std::string& name, std::optional<uint32_t> seed) {
  std::string data = dir.file(name), log = dir.file(name + ".log"), script = dir.file("end.txt");
  std::ofstream(script) << "0 wait 900 shown CompletePanel\n+0 quit\n";
  std::vector<std::string> args{"--headless", "--scene", "PlayMode", "--autopilot", "--script", script,
                                "--data-dir", data, "--log", log};
  if (seed) args.insert(args.end(), {"--seed", std::to_string(*seed)});
  auto r = testing::runGame(args, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  JobRun run;
  run.save = testing::slurp(data + "/GameData.Quarnvale");
  run.prefs = testing::slurp(data + "/prefs.json");
  run.log = testing::slurp(log);
  // "[295.583 s, frame 17735] [info] job paid: 993 gold, total 1493 gold"
  static const std::regex paid(R"(\[(\d+\.\d{3}) s, frame (\d+)\] \[info\] job paid: (-?\d+) gold, total (-?\d+) gold)");
  std::smatch m;
  EXPECT_TRUE(std::regex_search(run.log, m, paid)) << run.log;
  if (m.empty()) return run;
  run.paidLine = m.str(0);
  run.frame = std::stol(m.str(2));
  run.paid = std::stoi(m.str(3));
  run.total = std::stoi(m.str(4));
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.3f", run.frame / 60.0);  // 1/60 s frames headless
  EXPECT_EQ(m.str(1), expected) << "the stamp's time is the frame's";
  return run;
}

int32_t savedGold(const TempDir& dir, const std::string& name) {
  auto r = testing::runGame({"--dump-save", "--data-dir", dir.file(name)}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return nlohmann::json::parse(r.out).at("TotalCash").get<int32_t>();
}

void expectSameRun(const JobRun& a, const JobRun& b) {
  EXPECT_FALSE(a.save.empty());
  EXPECT_EQ(a.save, b.save) << "the save files differ";
  EXPECT_EQ(a.prefs, b.prefs) << "the preference files differ";
  EXPECT_EQ(a.paidLine, b.paidLine) << "paid in another frame or another sum";
}

TEST(RepeatableRun, TheSameSeedLeavesTheSameFilesAndPaysInTheSameFrame) {
  TempDir dir;
  JobRun a = playJob(dir, "a", 4242), b = playJob(dir, "b", 4242);
  expectSameRun(a, b);
  EXPECT_GT(a.frame, 60);
  EXPECT_EQ(a.total, savedGold(dir, "a")) << "the logged total is the saved gold";
  EXPECT_EQ(a.paid, a.total - kFirstRunGold);
  EXPECT_NE(a.log.find("random seed: 4242"), std::string::npos) << a.log;
}

TEST(RepeatableRun, AHeadlessRunWithoutASeedIsRepeatableAndAnotherSeedDrawsAnotherBonus) {
  TempDir dir;
  JobRun a = playJob(dir, "a", std::nullopt), b = playJob(dir, "b", std::nullopt);
  expectSameRun(a, b);
  // The bonus is one of 40 values: a few other seeds cannot all draw the same.
  bool differs = false;
  for (uint32_t seed : {7u, 8u, 9u}) {
    if (differs) break;
    differs = playJob(dir, "s" + std::to_string(seed), seed).paid != a.paid;
  }
  EXPECT_TRUE(differs) << "three other seeds paid " << a.paid << " each";
}

TEST(RepeatableRun, ABadSeedIsAUsageError) {
  TempDir dir;
  for (const char* bad : {"x", "-1", "4294967296", "12abc", " 5"}) {
    auto r = testing::runGame({"--headless", "--seed", bad, "--data-dir", dir.file("data")}, dir.path());
    EXPECT_EQ(r.exitCode, 2) << bad;
    EXPECT_NE(r.err.find("bad value for --seed"), std::string::npos) << r.err;
  }
  auto r = testing::runGame({"--headless", "--seed", "4294967295", "--seconds", "0.1", "--data-dir", dir.file("data")},
                            dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("random seed: 4294967295"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace ov
