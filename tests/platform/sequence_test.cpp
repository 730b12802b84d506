/*
 * Checks the coroutine sequences and delayed calls that a component runs on its engine. Components
 * start sequences under a name, the harness advances frames or seconds, and the tests read
 * counters and time stamps to see when each coroutine resumed. A sequence runs at once up to its
 * first wait, so expected counts include that first step before a frame has passed. The last test
 * counts live objects to check how a wait condition is destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;
using ov::testing::kFrame;

namespace {

class Waiter : public Component {
 public:
  std::vector<double> hits;
  int counter = 0;

  Sequence everyScaledSecond() {
    for (;;) {
      co_await waitSeconds(1);
      // Both loops record unscaled time, so scaled and real waits are measured on the same clock.
      hits.push_back(engine().time().unscaledTime);
    }
  }
  Sequence everyRealSecond() {
    for (;;) {
      co_await waitRealSeconds(1);
      hits.push_back(engine().time().unscaledTime);
    }
  }
  Sequence countFrames() {
    for (;;) {
      ++counter;
      co_await waitFrame();
    }
  }
  Sequence inner(int add) {
    co_await waitFrame();
    counter += add;
  }
  Sequence outer() {
    co_await inner(10);
    co_await inner(5);
    counter += 1;
  }
  Sequence throwsAfterAFrame() {
    co_await waitFrame();
    throw std::runtime_error("sequence broke");
  }
  // callLater finds its target by this name. The operation shares the counter with the sequences,
  // so a test must account for both if it uses both.
  void onCreate() override { defineOperation("Bump", [this] { ++counter; }); }
};

struct Thrower : Component {
  void onFrame() override { throw std::runtime_error("frame broke"); }
};
struct Counter : Component {
  int frames = 0;
  void onFrame() override { ++frames; }
};

struct Fixture {
  Harness h;
  // Initialised after h, whose engine creates the component. The reference dangles once the object
  // is destroyed.
  Waiter& w = h.engine().createObject("W").add<Waiter>();
};

TEST(SequenceTest, ScaledWaitsStopAtTimeScaleZeroRealWaitsRunOn) {
  struct Case {
    float scale;
    size_t scaledHits, realHits;
  };
  // At scale 0.5, 3.05 real seconds give 1.525 scaled ones, so the scaled loop fires once while
  // the real loop fires three times. The extra 0.05 leaves room for waits that end partway through
  // a frame.
  for (Case c : {Case{1.0f, 3, 3}, Case{0.0f, 0, 3}, Case{0.5f, 1, 3}}) {
    Fixture f;
    Waiter& realW = f.h.engine().createObject("R").add<Waiter>();
    f.w.startSequence("Scaled", f.w.everyScaledSecond());
    realW.startSequence("Real", realW.everyRealSecond());
    f.h.engine().setTimeScale(c.scale);
    f.h.seconds(3.05);
    EXPECT_EQ(f.w.hits.size(), c.scaledHits) << "scale " << c.scale;
    EXPECT_EQ(realW.hits.size(), c.realHits) << "scale " << c.scale;
  }
}

TEST(SequenceTest, RealWaitResumesInTheFrameItEnds) {
  Fixture f;
  f.w.startSequence("Real", f.w.everyRealSecond());
  f.h.seconds(2.5);
  ASSERT_EQ(f.w.hits.size(), 2u);
  // A wait can end between two frames, so a hit may be up to one frame late. The same bound on the
  // second hit shows that the lateness does not add up.
  EXPECT_NEAR(f.w.hits[0], 1.0, kFrame + 1e-6);
  EXPECT_NEAR(f.w.hits[1], 2.0, kFrame + 1e-6);
}

TEST(SequenceTest, StoppingANameStopsEveryCopyAndOnlyThatName) {
  Fixture f;
  f.w.startSequence("Count", f.w.countFrames());
  f.w.startSequence("Count", f.w.countFrames());
  f.w.startSequence("Other", f.w.countFrames());
  EXPECT_EQ(f.w.counter, 3);  // each runs at once up to its first wait
  f.h.frames(1);
  EXPECT_EQ(f.w.counter, 6);
  f.w.stopSequence("Count");
  EXPECT_FALSE(f.w.isSequenceRunning("Count"));
  EXPECT_TRUE(f.w.isSequenceRunning("Other"));
  f.h.frames(2);
  // Two frames add one each from "Other" alone: 6 + 2 = 8.
  EXPECT_EQ(f.w.counter, 8);
}

TEST(SequenceTest, NestedSequencesRunInOrder) {
  Fixture f;
  f.w.startSequence("Outer", f.w.outer());
  // Starting runs outer into inner(10), which waits. The first frame adds 10 and goes straight on
  // into inner(5), which waits again; the second adds 5 and then 1, giving 16.
  f.h.frames(1);
  EXPECT_EQ(f.w.counter, 10);
  f.h.frames(1);
  EXPECT_EQ(f.w.counter, 16);
  EXPECT_FALSE(f.w.isSequenceRunning("Outer"));
}

TEST(SequenceTest, SequencesEndWithTheirObjectsActivityOrLife) {
  Fixture f;
  f.w.startSequence("Count", f.w.countFrames());
  f.w.object().setActive(false);
  EXPECT_FALSE(f.w.isSequenceRunning("Count"));
  f.w.object().setActive(true);
  f.w.startSequence("Count", f.w.countFrames());
  // The sequence is suspended at this point and f.w is invalid afterwards, so the check below asks
  // the engine and not the component.
  f.h.engine().destroyNow(f.w.object());
  f.h.frames(2);  // no crash, nothing resumed
  EXPECT_EQ(f.h.engine().runningSequenceCount(), 0u);
}

TEST(SequenceTest, DelayedCallFiresOnceAfterScaledDelayAndNotAfterCancel) {
  Fixture f;
  f.w.callLater("Bump", 0.5);
  // 0.45 is just short of the delay and the next 0.1 passes it. The two further seconds show that
  // the call does not repeat.
  f.h.seconds(0.45);
  EXPECT_EQ(f.w.counter, 0);
  f.h.seconds(0.1);
  EXPECT_EQ(f.w.counter, 1);
  f.h.seconds(2);
  EXPECT_EQ(f.w.counter, 1);

  f.w.callLater("Bump", 0.5);
  EXPECT_TRUE(f.w.isCallPending("Bump"));
  f.w.cancelCall("Bump");
  f.h.seconds(1);
  EXPECT_EQ(f.w.counter, 1);

  f.w.callLater("Bump", 0.5);
  f.h.engine().setTimeScale(0);
  f.h.seconds(2);
  EXPECT_EQ(f.w.counter, 1);  // paused game time
  f.h.engine().setTimeScale(1);
  f.h.seconds(0.6);
  EXPECT_EQ(f.w.counter, 2);
}

TEST(SequenceTest, ErrorsEndOnlyTheirOwnCallbackOrSequence) {
  Fixture f;
  auto& e = f.h.engine();
  e.createObject("Bad").add<Thrower>();
  auto& good = e.createObject("Good").add<Counter>();
  f.w.startSequence("Broken", f.w.throwsAfterAFrame());
  f.w.startSequence("Count", f.w.countFrames());
  f.w.callLater("Missing", 0);
  f.h.frames(3);
  EXPECT_EQ(good.frames, 3);
  // One step at the start plus three frames, undisturbed by the failures around it.
  EXPECT_EQ(f.w.counter, 4);
  EXPECT_FALSE(f.w.isSequenceRunning("Broken"));
  EXPECT_TRUE(f.h.logged("Thrower on 'Bad': frame: frame broke"));
  // Three entries for three frames: a component whose onFrame throws is still called in the next
  // frame.
  EXPECT_EQ(e.log().count("frame broke"), 3u);
  EXPECT_TRUE(f.h.logged("Waiter on 'W': sequence 'Broken': sequence broke"));
  EXPECT_TRUE(f.h.logged("no operation 'Missing'"));
}

TEST(SequenceTest, WaitUntilResumesInTheFirstFrameItHolds) {
  Fixture f;
  bool ready = false;
  int after = 0;
  // The coroutine reaches its captures through this closure, so the closure needs a name and must
  // live until the sequence ends. Calling a temporary lambda would leave it reading a destroyed
  // object.
  auto seq = [&]() -> Sequence {
    co_await waitUntil([&] { return ready; });
    ++after;
  };
  f.w.startSequence("Until", seq());
  f.h.frames(3);
  EXPECT_EQ(after, 0);
  ready = true;
  f.h.frames(1);
  EXPECT_EQ(after, 1);
}

}  // namespace

namespace {

struct Tracked {
  static inline int live = 0;
  Tracked() { ++live; }
  // Copies must be counted because their destructors are. Declaring this also suppresses the
  // implicit move constructor, so moves are counted here as well.
  Tracked(const Tracked&) { ++live; }
  ~Tracked() { --live; }
};

struct Capturer : ov::Component {
  ov::Sequence waitOnACapture() {
    Tracked token;
    // The condition stays alive as a local in the coroutine frame next to whatever waitUntil keeps
    // of it, and each copy holds its own Tracked. It returns false for good, so the sequence ends
    // only by being stopped.
    auto stillWaiting = [token] { return false; };
    co_await ov::waitUntil(stillWaiting);
  }
};

TEST(SequenceTest, ANamedConditionWithCapturesIsDestroyedOnce) {
  ov::testing::Harness h;
  auto& c = h.engine().createObject("C").add<Capturer>();
  int before = Tracked::live;
  c.startSequence("Wait", c.waitOnACapture());
  h.frames(2);
  c.stopSequence("Wait");
  // A leaked copy would leave the count above the starting value, a double destruction below it.
  EXPECT_EQ(Tracked::live, before);
}

}  // namespace
