/*
 * Checks the tween system from the bare ease curves up to whole frames. The curves are compared
 * with a separate double-precision version of the formulas. The other tests start tweens on
 * components or transforms of a fresh engine, then move time either by exact steps straight into
 * the tween system or through the harness's frame loop. The second way is needed where time scale,
 * destruction or the order within a frame matters. Getters and setters capture their targets by
 * reference, so a target must live as long as its tween or be destroyed through the engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/tween.h"
#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;

namespace {

// --- Eases against the textbook formulas ---------------------------------------

constexpr double kPiD = 3.14159265358979323846;

// Four parabolas of equal steepness, each shifted so that it meets the one before. For t = 0.5 the
// second applies: t becomes 0.5 - 1.5 / 2.75 = -0.04545, and 7.5625 * t * t + 0.75 gives 0.765625.
double outBounce(double t) {
  const double n1 = 7.5625, d1 = 2.75;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) { t -= 1.5 / d1; return n1 * t * t + 0.75; }
  if (t < 2.5 / d1) { t -= 2.25 / d1; return n1 * t * t + 0.9375; }
  t -= 2.625 / d1;
  return n1 * t * t + 0.984375;
}

// Computes the expected value in double, independently of evaluateEase(), so that both can't share
// a rounding error or a slip in a formula.
double reference(Ease e, double t) {
  const double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1;
  // These set the wave length of the elastic eases: c4 gives one swing per 0.3 of the duration, c5
  // one per 0.225.
  const double c4 = 2 * kPiD / 3, c5 = 2 * kPiD / 4.5;
  // The ends are returned directly because some formulas only come near them: InExpo at 0 would
  // give 2^-10, about 0.001.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The InOut eases switch formula at the middle. Here t = 0.25 gives 0.125 and t = 0.75 gives 1
    // - 0.25 / 2 = 0.875, the mirror image.
    case Ease::InOutQuad: return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3);
    case Ease::InOutCubic: return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
    case Ease::InSine: return 1 - std::cos(t * kPiD / 2);
    case Ease::OutSine: return std::sin(t * kPiD / 2);
    case Ease::InOutSine: return -(std::cos(kPiD * t) - 1) / 2;
    case Ease::InExpo: return std::pow(2, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    // Leaves the range 0 to 1 on purpose: at t = 0.4 it is about 0.173 - 0.272 = -0.099. A clamp
    // on the result would be wrong for the Back and Elastic eases.
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
    case Ease::InOutBack:
      return t < 0.5 ? (std::pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                     : (std::pow(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::InElastic: return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * c4);
    case Ease::OutElastic: return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * c4) + 1;
    case Ease::InOutElastic:
      return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c5)) / 2
                     : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c5)) / 2 + 1;
    // The In form is the Out form turned round in both time and value, and InOutBounce joins
    // half-size copies of the two.
    case Ease::InBounce: return 1 - outBounce(1 - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return t < 0.5 ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
  }
  // Reached only by an ease that has no case above. No curve here comes near -1, so such an ease
  // would fail the comparison.
  return -1;
}

struct EaseCase {
  Ease ease;
  const char* name;
};

// A new ease needs a row here and a case in reference(). Without the row it is simply not tested.
const EaseCase kEases[] = {
    {Ease::Linear, "Linear"},         {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},   {Ease::InCubic, "InCubic"},         {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InSine, "InSine"},           {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},   {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},   {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},   {Ease::InElastic, "InElastic"},     {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"}, {Ease::InBounce, "InBounce"},   {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
};

TEST(Eases, MatchTheirFormulasAndHitBothEndsExactly) {
  // The points lie on both sides of 0.5 and on it, so both halves of the InOut eases and the
  // switch between them are covered.
  const float points[] = {0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f};
  for (const auto& c : kEases) {
    // The ends are compared exactly, since a tween has to finish on its end value. The points
    // between get a tolerance for float against double.
    EXPECT_EQ(evaluateEase(c.ease, 0.0f), 0.0f) << c.name;
    EXPECT_EQ(evaluateEase(c.ease, 1.0f), 1.0f) << c.name;
    EXPECT_EQ(evaluateEase(c.ease, -0.5f), 0.0f) << c.name << " clamps below";
    EXPECT_EQ(evaluateEase(c.ease, 1.5f), 1.0f) << c.name << " clamps above";
    for (float t : points)
      EXPECT_NEAR(evaluateEase(c.ease, t), reference(c.ease, t), 2e-4) << c.name << " at " << t;
  }
}

// --- Tweens on targets ---------------------------------------------------------

// A target with a float, a Vec2 and a colour, as interface elements have.
class Gauge : public Component {
 public:
  float level = 0;
  Vec2 anchored{};
  Color tint = Color::white();
};

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() : tweens(TweenSystem::init(h.engine())) {}
  Engine& e() { return h.engine(); }
  Gauge& gauge(const std::string& name = "Gauge") { return e().createObject(name).add<Gauge>(); }
  // Starts a tween of g.level from wherever it is now. The lambdas hold a reference to g, and the
  // caller sets the ease, loops and callbacks on the returned handle.
  TweenHandle level(Gauge& g, float end, float duration) {
    return tweens.to<float>(
        TweenTarget(g), [&g] { return g.level; }, [&g](float v) { g.level = v; }, end, duration);
  }
  // Exact steps, without the frame loop's rounding.
  void step(float dt, int times = 1) {
    for (int i = 0; i < times; ++i) tweens.advance(dt, dt);
  }

  // Must stay declared before tweens: members are initialised in this order, and the tween system
  // needs the engine.
  Harness h;
  TweenSystem& tweens;
};

TEST_F(TweenTest, InitialisingAgainstTheSameEngineIsHarmless) {
  auto& g = gauge();
  // A tween is already running when init is called again, so a system that was replaced or emptied
  // would show in the count.
  level(g, 1, 1).setEase(Ease::Linear);
  EXPECT_EQ(&TweenSystem::init(e()), &tweens);
  EXPECT_EQ(tweens.activeCount(), 1);
}

TEST_F(TweenTest, DrivesEachValueKindFromItsCurrentValueAndEndsExactly) {
  auto& g = gauge();
  // None of the start values is the end value or a default, so a tween that ignored the current
  // value would miss the halfway checks.
  g.level = 2;
  g.anchored = {10, -20};
  g.tint = Color(1, 0, 0, 1);
  int completions = 0;
  level(g, 4, 1).setEase(Ease::Linear).onComplete([&] { ++completions; });
  tweens.to<Vec2>(TweenTarget(g), [&] { return g.anchored; }, [&](Vec2 v) { g.anchored = v; }, Vec2{30, 20}, 1)
      .setEase(Ease::Linear);
  tweens.to<Color>(TweenTarget(g), [&] { return g.tint; }, [&](Color c) { g.tint = c; }, Color(0, 0, 1, 0.5f), 1)
      .setEase(Ease::Linear);

  // Half of the one second: level 2 to 4 is at 3, x 10 to 30 at 20, y -20 to 20 at 0, and alpha 1
  // to 0.5 at 0.75.
  step(0.25f, 2);
  EXPECT_FLOAT_EQ(g.level, 3);
  EXPECT_FLOAT_EQ(g.anchored.x, 20);
  EXPECT_FLOAT_EQ(g.anchored.y, 0);
  EXPECT_FLOAT_EQ(g.tint.r, 0.5f);
  EXPECT_FLOAT_EQ(g.tint.a, 0.75f);
  EXPECT_EQ(completions, 0);

  step(0.3f, 2);  // overshoots the end
  // Time now stands at 1.1 seconds. The comparisons are exact because the end value must be
  // reached without overshoot or rounding.
  EXPECT_EQ(g.level, 4);
  EXPECT_EQ(g.anchored, (Vec2{30, 20}));
  EXPECT_EQ(g.tint, Color(0, 0, 1, 0.5f));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.activeCount(), 0);
  step(1);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuadAndSnappingRounds) {
  auto& g = gauge();
  auto& s = gauge("Snapped");
  level(g, 100, 1);
  level(s, 100, 1).setEase(Ease::Linear).setSnapping(true);
  // OutQuad at the middle is 1 - 0.5 * 0.5 = 0.75, hence 75 out of 100.
  step(0.5f);
  EXPECT_FLOAT_EQ(g.level, 75);
  // The linear tween is now at 51.3, which snapping rounds to 51.
  step(0.013f);
  EXPECT_EQ(s.level, 51);
}

TEST_F(TweenTest, ScaledTweensStopAtTimeScaleZeroUnscaledOnesRunOn) {
  auto& scaled = gauge("Scaled");
  auto& real = gauge("Real");
  level(scaled, 1, 0.5f).setEase(Ease::Linear);
  level(real, 1, 0.5f).setEase(Ease::Linear).setIgnoreTimeScale();
  e().setTimeScale(0);
  // A quarter second of real time is half of the unscaled tween's duration, while the scaled one
  // gets no time at all.
  h.seconds(0.25, 0.05f);
  EXPECT_EQ(scaled.level, 0);
  EXPECT_NEAR(real.level, 0.5f, 1e-4);
  e().setTimeScale(2);
  // At scale 2, 0.1 real seconds count as 0.2, so the scaled tween is at 0.2 / 0.5 = 0.4. The
  // unscaled one is at 0.35 / 0.5 = 0.7.
  h.seconds(0.1, 0.05f);
  EXPECT_NEAR(scaled.level, 0.4f, 1e-4);
  EXPECT_NEAR(real.level, 0.7f, 1e-4);
}

// One row of the loop table. A loop lasts one second and runs from 0 to 1, so the whole part of
// elapsed is the number of finished loops.
struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  float elapsed;
  float expected;
  int completions;
};

TEST_F(TweenTest, LoopsRestartOrYoyoAndCompleteAfterTheLast) {
  // Yoyo runs each second loop backwards. At 11.25, eleven loops are done and the twelfth is a
  // quarter of the way back, so the value is 0.75. Two loops end at 0, three at 1, and endless
  // ones never complete.
  const LoopCase cases[] = {
      {"restart, mid second loop", 2, LoopType::Restart, 1.25f, 0.25f, 0},
      {"restart, after the last", 2, LoopType::Restart, 2.5f, 1.0f, 1},
      {"yoyo, coming back", 2, LoopType::Yoyo, 1.25f, 0.75f, 0},
      {"yoyo, two loops end at the start", 2, LoopType::Yoyo, 2.5f, 0.0f, 1},
      {"yoyo, three loops end at the end", 3, LoopType::Yoyo, 3.5f, 1.0f, 1},
      {"endless restart", kLoopForever, LoopType::Restart, 10.5f, 0.5f, 0},
      {"endless yoyo", kLoopForever, LoopType::Yoyo, 11.25f, 0.75f, 0},
  };
  for (const auto& c : cases) {
    auto& g = gauge(c.name);
    int completions = 0;
    level(g, 1, 1).setEase(Ease::Linear).setLoops(c.loops, c.type).onComplete([&] { ++completions; });
    float left = c.elapsed;
    // Steps of at most 0.25 let the tween cross each loop boundary in the course of ordinary
    // updates. The small limit guards against a leftover from float subtraction.
    while (left > 1e-6f) {
      float dt = std::min(0.25f, left);
      step(dt);
      left -= dt;
    }
    EXPECT_NEAR(g.level, c.expected, 1e-4) << c.name;
    EXPECT_EQ(completions, c.completions) << c.name;
    // Endless tweens would otherwise run into the next case with a callback that refers to this
    // round's completions, which is about to go out of scope.
    tweens.killAll();
  }
}

TEST_F(TweenTest, KillWithOrWithoutCompletingAndKillAllOfOneTarget) {
  auto& a = gauge("A");
  auto& b = gauge("B");
  int aDone = 0, bDone = 0;
  auto plain = level(a, 1, 1).setEase(Ease::Linear).onComplete([&] { ++aDone; });
  step(0.5f);
  plain.kill();
  EXPECT_FALSE(plain.isActive());
  step(1);
  // A plain kill leaves the value where it was, at half, and does not call the completion.
  EXPECT_FLOAT_EQ(a.level, 0.5f);
  EXPECT_EQ(aDone, 0);

  auto completed = level(a, 3, 1).onComplete([&] { ++aDone; });
  // Completing jumps to the end value at once, with no step in between, and calls the completion
  // one time.
  completed.kill(true);
  EXPECT_EQ(a.level, 3);
  EXPECT_EQ(aDone, 1);
  completed.kill(true);  // a second kill does nothing
  EXPECT_EQ(aDone, 1);

  level(a, 10, 1);
  tweens.to<Color>(TweenTarget(a), [&] { return a.tint; }, [&](Color c) { a.tint = c; }, Color::black(), 1);
  level(b, 10, 1).setEase(Ease::Linear).onComplete([&] { ++bDone; });
  // The result counts the tweens removed from that target, here the float and the colour. Tweens
  // of b are left alone.
  EXPECT_EQ(tweens.kill(TweenTarget(a)), 2);
  EXPECT_FALSE(tweens.isTweening(TweenTarget(a)));
  EXPECT_TRUE(tweens.isTweening(TweenTarget(b)));
  step(1);
  EXPECT_EQ(a.level, 3);
  EXPECT_EQ(b.level, 10);
  EXPECT_EQ(bDone, 1);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensSilently) {
  auto& g = gauge();
  auto& other = gauge("Other");
  int completions = 0;
  level(g, 1, 0.5f).onComplete([&] { ++completions; });
  level(other, 1, 0.5f);
  // A few frames first, so that the target is destroyed while its tween is under way.
  h.frames(3);
  e().destroyNow(g.object());
  // The tween is gone at once, without waiting for another update.
  EXPECT_EQ(tweens.activeCount(), 1);
  h.seconds(1);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(other.level, 1);
  EXPECT_EQ(e().log().errorCount(), 0u);
}

TEST_F(TweenTest, ACompletionMayStartTheNextTweenOnTheSameTarget) {
  auto& g = gauge();
  std::vector<float> ends;
  // The callback hands itself on as the next completion. The ends run 10, 0, 10, 0, but the fourth
  // call only records its end and starts nothing, which is why the level stays at 10.
  std::function<void()> next = [&] {
    float end = g.level >= 5 ? 0.0f : 10.0f;
    ends.push_back(end);
    if (ends.size() < 4) level(g, end, 0.5f).setEase(Ease::Linear).onComplete(next);
  };
  next();
  step(0.5f);  // the first ends; the second starts and waits for the next update
  EXPECT_EQ(g.level, 10);
  EXPECT_EQ(tweens.activeCount(TweenTarget(g)), 1);
  // The second tween began at 10 and gets its first time here, so a quarter of a second brings it
  // to 5. Time left over from the first one is not passed on.
  step(0.25f);
  EXPECT_FLOAT_EQ(g.level, 5);
  step(0.25f);
  step(0.5f);
  EXPECT_EQ(ends, (std::vector<float>{10, 0, 10, 0}));
  EXPECT_EQ(g.level, 10);
  EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenTest, AFailingSetterEndsOnlyItsOwnTweenAndIsLogged) {
  auto& g = gauge();
  auto& ok = gauge("Ok");
  // The setter throws as soon as it is called. The exception must stay inside the update, so that
  // the tween on the other target still finishes.
  tweens.to<float>(TweenTarget(g), [] { return 0.0f; }, [](float) { throw MissingReference("gone"); }, 1, 1);
  level(ok, 1, 0.5f);
  h.seconds(1);
  EXPECT_TRUE(h.logged("gone"));
  EXPECT_EQ(ok.level, 1);
  EXPECT_EQ(tweens.activeCount(), 0);
}

// Records the value a tween target holds when the frame's updates run.
class FrameReader : public Component {
 public:
  // Must be set before the first frame, since both callbacks read through it unchecked.
  Gauge* gauge = nullptr;
  std::vector<float> seen;
  // Both callbacks append to the same list, so the entries alternate: two per frame, the frame
  // call first.
  void onFrame() override { seen.push_back(gauge->level); }
  void onAfterFrame() override { seen.push_back(gauge->level); }
};

TEST_F(TweenTest, TweensAdvanceOncePerFrameAfterTheFrameUpdates) {
  auto& g = gauge();
  auto& reader = e().createObject("Reader").add<FrameReader>();
  reader.gauge = &g;
  level(g, 1, 0.1f).setEase(Ease::Linear);
  h.frames(2, 0.025f);
  // Fatal, because the lines below index into the list.
  ASSERT_EQ(reader.seen.size(), 4u);
  EXPECT_EQ(reader.seen[0], 0);  // frame and after-frame calls see the value before the tween
  EXPECT_EQ(reader.seen[1], 0);
  // The second frame still sees the result of the first, 0.025 / 0.1 = 0.25. The second advance
  // follows and takes the level to 0.5.
  EXPECT_NEAR(reader.seen[2], 0.25f, 1e-5);
  EXPECT_NEAR(reader.seen[3], 0.25f, 1e-5);
  EXPECT_NEAR(g.level, 0.5f, 1e-5);
}

// --- Transform helpers and the shake ------------------------------------------

TEST_F(TweenTest, ScaleTweensUniformOrOneAxis) {
  auto& t = e().createObject("Box").transform();
  t.setLocalScale({2, 4, 6});
  // Axis 1 is y, which is halfway from 4 to 8 after half a second. x and z keep their values.
  tweens.localScaleAxis(t, 1, 8, 1).setEase(Ease::Linear);
  step(0.5f);
  EXPECT_EQ(t.localScale(), (Vec3{2, 6, 6}));
  // The first tween is only half done and would go on writing y against the uniform one.
  tweens.kill(TweenTarget(t));
  tweens.localScale(t, 1.0f, 1).setEase(Ease::Linear);
  step(1);
  EXPECT_EQ(t.localScale(), Vec3::one());
  EXPECT_THROW(tweens.localScaleAxis(t, 3, 1, 1), std::invalid_argument);
}

TEST_F(TweenTest, ScaleShakeStaysWithinStrengthFadesAndReturnsEachLoop) {
  auto& t = e().createObject("Shaker").transform();
  t.setLocalScale({1, 2, 3});
  const Vec3 rest{1, 2, 3};
  ShakeSettings s;
  s.duration = 1;
  s.strength = 0.5f;
  s.vibrato = 10;
  s.randomness = 90;
  s.fadeOut = true;
  // A fixed seed gives the same random directions on each run, so the limits below don't pass or
  // fail by chance.
  tweens.seed(7);
  tweens.shakeScale(t, s).setLoops(kLoopForever);
  float early = 0, late = 0, largest = 0;
  // A hundred steps of 0.01 make one whole loop. The largest distance from rest is kept for the
  // first 30 steps and for those from 70 on, to compare the two.
  for (int i = 1; i <= 100; ++i) {
    step(0.01f);
    float off = distance(t.localScale(), rest);
    largest = std::max(largest, off);
    if (i <= 30) early = std::max(early, off);
    if (i >= 70) late = std::max(late, off);
  }
  EXPECT_LE(largest, 0.5f + 1e-4f);
  // The lower limit rules out a shake that hardly moves, which would pass the strength limit. The
  // next line shows the fade.
  EXPECT_GT(early, 0.3f);
  EXPECT_LT(late, early * 0.5f);
  EXPECT_LT(distance(t.localScale(), rest), 1e-4f) << "each loop ends at the resting scale";
  step(0.35f);
  EXPECT_GT(distance(t.localScale(), rest), 1e-3f) << "an endless shake goes on";
  EXPECT_TRUE(tweens.isTweening(TweenTarget(t)));
}

TEST_F(TweenTest, ShakeWithoutRandomnessReversesEachTimeAndWithoutFadeKeepsItsStrength) {
  auto& t = e().createObject("Shaker").transform();
  // Five swings in one second put an extreme at each 0.2 seconds, and the steps below land exactly
  // there.
  ShakeSettings s;
  s.duration = 1;
  s.strength = 0.2f;
  s.vibrato = 5;
  s.randomness = 0;
  s.fadeOut = false;
  tweens.shakeScale(t, s);
  step(0.2f);
  Vec3 first = t.localScale() - Vec3::one();
  EXPECT_NEAR(first.length(), 0.2f, 1e-4);
  for (int i = 0; i < 3; ++i) {
    step(0.2f);
    Vec3 off = t.localScale() - Vec3::one();
    // Swings alternate: rounds 0 and 2 must be the opposite of the first offset and round 1 the
    // same again, all at full length as nothing fades.
    EXPECT_NEAR(distance(off, i % 2 == 0 ? -first : first), 0.0f, 1e-4) << i;
  }
  // The fifth step reaches one second, where the shake returns to the resting scale and ends.
  step(0.2f);
  EXPECT_LT(distance(t.localScale(), Vec3::one()), 1e-5f);
  EXPECT_FALSE(tweens.isTweening(TweenTarget(t)));
}

}  // namespace
