// The frame limiter on a fake clock: it holds the display's rate, does not
// wait where the swap already waited (vertical sync), starts a new cadence
// after a late frame, and can be lifted; a frame that drew nothing waits for
// the next one (or for input) whether or not it is lifted.
#include <gtest/gtest.h>

#include <vector>

#include "app/frame_limiter.h"

using namespace ov::app;

namespace {

struct FakeTime {
  double now = 100;
  std::vector<double> sleeps;
  FrameLimiter limiter{[this] { return now; }, [this](double s) {
                         sleeps.push_back(s);
                         now += s;
                       }};
  // Frames that take `work` seconds each; returns the frames per second.
  double run(int frames, double work) {
    double start = now;
    for (int i = 0; i < frames; ++i) {
      now += work;
      limiter.endFrame();
    }
    return frames / (now - start);
  }
};

TEST(FrameLimiter, HoldsTheRateOfTheDisplayOrSixtyWhenItIsUnknown) {
  struct Case {
    double hz, expected;
  } cases[] = {{60, 60}, {144, 144}, {0, 60}, {-5, 60}};
  for (auto c : cases) {
    FakeTime t;
    t.limiter.setRate(c.hz);
    t.run(1, 0.001);  // the first frame sets the cadence
    EXPECT_NEAR(t.run(600, 0.001), c.expected, c.expected * 0.001) << c.hz;
  }
}

TEST(FrameLimiter, DoesNotWaitWhenTheFrameAlreadyTookItsTime) {
  FakeTime t;
  t.limiter.setRate(60);
  t.run(1, 0.001);
  // A swap that waits for the display (vsync honoured) leaves nothing to sleep.
  t.sleeps.clear();
  EXPECT_NEAR(t.run(120, 1.0 / 60), 60, 0.01);
  for (double s : t.sleeps) EXPECT_LT(s, 1e-9);

  // A frame much later than due is not followed by a burst of quick ones.
  t.run(1, 0.5);
  t.sleeps.clear();
  t.run(3, 0.001);
  ASSERT_EQ(t.sleeps.size(), 3u);
  for (double s : t.sleeps) EXPECT_NEAR(s, 1.0 / 60 - 0.001, 1e-6);
}

TEST(FrameLimiter, LiftedItNeverWaits) {
  FakeTime t;
  t.limiter.setEnabled(false);
  EXPECT_NEAR(t.run(100, 0.001), 1000, 1);
  EXPECT_TRUE(t.sleeps.empty());
}

TEST(FrameLimiter, AnUndrawnFrameWaitsForTheNextOneOrForInputEvenWhenLifted) {
  for (bool capped : {true, false}) {
    FakeTime t;
    t.limiter.setRate(60);
    t.limiter.setEnabled(capped);
    std::vector<double> waits;
    auto waitAll = [&](double s) {
      waits.push_back(s);
      t.now += s;
    };
    t.run(1, 0.001);
    double start = t.now;
    for (int i = 0; i < 60; ++i) {
      t.now += 0.001;
      t.limiter.endIdleFrame(waitAll);
    }
    EXPECT_NEAR(60 / (t.now - start), 60, 0.5) << "still frames at the display's rate, capped " << capped;
    // Input wakes the wait early: the frame after it does not wait out the old cadence.
    waits.clear();
    t.now += 0.001;
    t.limiter.endIdleFrame([&](double s) {
      waits.push_back(s);
      t.now += s / 4;
    });
    t.sleeps.clear();
    t.run(1, 0.001);
    t.run(1, 0.001);
    ASSERT_EQ(waits.size(), 1u);
    if (capped) {
      ASSERT_EQ(t.sleeps.size(), 1u) << "the woken frame starts a new cadence";
      EXPECT_NEAR(t.sleeps[0], 1.0 / 60 - 0.001, 1e-6);
    } else {
      EXPECT_TRUE(t.sleeps.empty());
    }
  }
}

}  // namespace
