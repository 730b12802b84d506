// A whole job driven on the keyboard, headless, in the small world: the
// truck starts, drives into the cargo zone, the job and the mode are chosen
// with their keys, the truck backs its coupling point into the trailer's
// kingpin, hauls the trailer to the finish zone and is paid; the payment is
// read back from the save file by the executable's --dump-save.
#include <nlohmann/json.hpp>

#include "run_fixture.h"
#include "support/run_program.h"

using namespace ov;
using namespace ov::testing;

namespace {

class WholeJobTest : public RunFixture {
 protected:
  void press(const std::string& key) {
    e().input().setKey(key, true);
    h.frames(1, 0.02f);
    e().input().setKey(key, false);
    h.frames(1, 0.02f);
  }
  // Holds a key until `done` holds or `seconds` of game time pass.
  template <class F>
  bool holdUntil(const std::string& key, double seconds, F done) {
    e().input().setKey(key, true);
    bool reached = false;
    for (double t = 0; t < seconds && !reached; t += 0.02) {
      h.frames(1, 0.02f);
      reached = done();
    }
    e().input().setKey(key, false);
    return reached;
  }
  float z() { return truck().transform().position().z; }
};

TEST_F(WholeJobTest, ADriverHaulsTheJobAndTheSaveFileHoldsThePay) {
  startRun();
  PlayController& r = run();
  GameController::Instance().SetTotalCash(100);
  press("I");  // the engine
  h.seconds(1.2, 0.02f);
  ASSERT_TRUE(truck().engineRunning);

  ASSERT_TRUE(holdUntil("W", 20, [&] { return r.JobCargoSelectionPanel->activeSelf(); })) << "never reached the cargo zone";
  EXPECT_EQ(e().timeScale(), 0);
  press("2");       // the second job
  press("Return");  // let's play
  EXPECT_EQ(e().timeScale(), 1);
  press("1");  // easy
  EXPECT_EQ(GameController::ToughOrEasyMode, kEasyMode);
  EXPECT_EQ(GameController::JobRewardAmount, 700);
  // Let the truck stand, then back it onto the trailer.
  ASSERT_TRUE(holdUntil("Space", 10, [&] { return std::abs(truck().speed) < 0.5f; }));
  press("R");
  EXPECT_EQ(truck().direction, -1);
  ASSERT_TRUE(holdUntil("S", 40, [&] { return trailer().IsTrailerAttached; })) << "the truck stopped at z " << z();
  h.seconds(1, 0.02f);  // the coupling settles
  press("F");
  EXPECT_EQ(truck().direction, 1);
  r.OnTimeBonus = 25;
  r.RecklessDeduction = 0;
  ASSERT_TRUE(holdUntil("W", 60, [&] { return r.isSequenceRunning("OnJobCompleteCo"); }))
      << "never reached the finish zone; the truck is at z " << z();
  int32_t expected = 100 + 700 + 25;
  EXPECT_EQ(gold(), expected);
  h.seconds(9, 0.02f);
  EXPECT_TRUE(r.CompletePanel->activeSelf());
  EXPECT_EQ(r.TotalJobGoldText->text, "725");
  EXPECT_EQ(errors(), "");

  // What the save file holds, as the executable reads it.
  ProgramResult dump = runGame({"--dump-save", "--data-dir", h.dir().path()}, h.dir().path());
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  nlohmann::json save = nlohmann::json::parse(dump.out);
  EXPECT_EQ(save["TotalCash"], expected) << dump.out;
}

}  // namespace
