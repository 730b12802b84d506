// Every log line carries the game's clock: the unscaled time and the frame
// it was written in, also when the game is paused.
#include <gtest/gtest.h>

#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;

namespace {

class Reporter : public Component {
 public:
  void onFrame() override { engine().log().info("frame " + std::to_string(engine().time().frameCount)); }
};

TEST(LogClockTest, EntriesCarryTheUnscaledTimeAndFrameTheyWereWrittenIn) {
  Harness h;
  Engine& e = h.engine();
  e.log().info("before any frame");
  h.frames(30);
  e.setTimeScale(0);  // paused: the unscaled clock the log reads runs on
  e.createObject("Reporter").add<Reporter>();
  h.frames(30);
  const LogEntry& first = e.log().entries().front();
  EXPECT_EQ(first.time, 0);
  EXPECT_EQ(first.frame, 0);
  const LogEntry& last = e.log().entries().back();
  EXPECT_EQ(last.text, "frame " + std::to_string(last.frame));
  EXPECT_EQ(last.frame, e.time().frameCount);
  EXPECT_DOUBLE_EQ(last.time, e.time().unscaledTime);
  EXPECT_NEAR(last.time, 1.0, 1e-6);
}

}  // namespace
