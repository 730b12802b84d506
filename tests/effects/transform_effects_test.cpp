/*
 * Checks three components that act on an object's transform: a vertical pulse, a looping shake,
 * and a lift that moves elements under another parent. The pulse and shake tests advance frames
 * and compare the scale with hand-computed values or bounds, and the shake tests also ask the
 * tween system what is still running. The lift tests need no frames, because switching the overlay
 * on and off moves the elements at once.
 */
#include <gtest/gtest.h>

#include "platform/tween.h"
#include "presentation/BringOnFrontOrBack.h"
#include "presentation/ScaleUpDown.h"
#include "presentation/Shake.h"
#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;

namespace {

struct TransformEffects : ::testing::Test {
  Harness h;
  Engine& e = h.engine();
};

TEST_F(TransformEffects, ScaleUpDownPulsesYBetweenTenAndThreeOneSecondPerHalf) {
  auto& pulse = e.createObject("Pulse").add<ScaleUpDown>();
  pulse.transform().setLocalScale({2, 1, 4});
  h.frames(1, 0.25f);  // first frame: the half-cycle to 10 starts and advances 0.25 s
  EXPECT_EQ(pulse.ScaleToValue, 10);
  EXPECT_NEAR(pulse.transform().localScale().y, 1 + 9 * 0.25f, 1e-4);
  // Together with the first frame this makes 4 x 0.25 s = 1 s, one full half-cycle. The target
  // flips as a half starts, so it already reads 3 while y is still at 10.
  h.frames(3, 0.25f);
  EXPECT_NEAR(pulse.transform().localScale().y, 10, 1e-4);
  EXPECT_EQ(pulse.ScaleToValue, 3);
  h.frames(4, 0.25f);
  EXPECT_NEAR(pulse.transform().localScale().y, 3, 1e-4);
  EXPECT_EQ(pulse.ScaleToValue, 10);
  EXPECT_EQ(pulse.transform().localScale().x, 2);
  EXPECT_EQ(pulse.transform().localScale().z, 4);
}

TEST_F(TransformEffects, ScaleUpDownStartingAtTenShrinksToThreeFirst) {
  auto& pulse = e.createObject("Pulse").addWith<ScaleUpDown>([](ScaleUpDown& s) { s.ScaleToValue = 10; });
  h.frames(1, 0.5f);
  EXPECT_EQ(pulse.ScaleToValue, 3);
  // The target flips from 10 to 3 before the first move. Since the scale begins at 1, half a
  // second gives 1 + 2 x 0.5 = 2.
  EXPECT_NEAR(pulse.transform().localScale().y, 1 + (3 - 1) * 0.5f, 1e-4);
}

TEST_F(TransformEffects, ScaleUpDownFollowsTheGameClock) {
  auto& pulse = e.createObject("Pulse").add<ScaleUpDown>();
  e.setTimeScale(0);
  h.frames(10, 0.1f);
  EXPECT_EQ(pulse.transform().localScale().y, 1);
}

TEST_F(TransformEffects, ShakeSetsTimeScaleOneAndShakesEndlessly) {
  // Stopped first, so that the 1 read below can only come from adding the component, before any
  // frame has run.
  e.setTimeScale(0);
  auto& obj = e.createObject("Shaker");
  obj.addWith<Shake>([](Shake& s) {
    s.ShakeDuration = 0.5f;
    s.ShakeStrength = 0.2f;
  });
  EXPECT_EQ(e.timeScale(), 1);
  auto& tweens = *e.system<TweenSystem>();
  float largest = 0;
  // The largest offset over many frames is kept, because a single sample could fall where the
  // shake passes through rest.
  for (int i = 0; i < 180; ++i) {
    h.frames(1);
    largest = std::max(largest, distance(obj.transform().localScale(), Vec3::one()));
  }
  EXPECT_GT(largest, 0.05f);
  EXPECT_LE(largest, 0.2f + 1e-4f);
  EXPECT_TRUE(tweens.isTweening(TweenTarget(obj.transform())));
}

TEST_F(TransformEffects, ShakeReEnabledRestartsFromTheRestingScaleInsteadOfStacking) {
  auto& obj = e.createObject("Shaker");
  obj.transform().setLocalScale({2, 2, 2});
  auto& shake = obj.add<Shake>();
  // Leaves the scale away from rest, so the restart happens in mid-shake. A restart that took the
  // current scale as its rest would then miss {2, 2, 2} at the end.
  h.frames(7);
  ASSERT_GT(distance(obj.transform().localScale(), {2, 2, 2}), 1e-3f);
  shake.setEnabled(false);
  shake.setEnabled(true);
  auto& tweens = *e.system<TweenSystem>();
  EXPECT_EQ(tweens.activeCount(TweenTarget(obj.transform())), 1);
  h.frames(60);  // one whole loop: back at the rest
  EXPECT_LT(distance(obj.transform().localScale(), {2, 2, 2}), 1e-3f);
}

// The members are built in declaration order, so each parent must stand above its children. The
// two elements get different parents to make it visible which parent is remembered.
struct Lift : TransformEffects {
  SceneObject& canvas = e.createObject("Canvas");
  SceneObject& panelA = e.createObject("PanelA", &canvas.transform());
  SceneObject& panelB = e.createObject("PanelB", &canvas.transform());
  SceneObject& holder = e.createObject("Holder", &canvas.transform());
  SceneObject& first = e.createObject("First", &panelA.transform());
  SceneObject& second = e.createObject("Second", &panelB.transform());
  SceneObject& overlay = e.createObject("Overlay");

  // The overlay is switched off before the component is added, so nothing is lifted until a test
  // activates it. The order of Elements matters: the last one decides OldParent.
  BringOnFrontOrBack& addLift() {
    overlay.setActive(false);
    return overlay.addWith<BringOnFrontOrBack>([&](BringOnFrontOrBack& b) {
      b.TempInstructionsHolder = &holder;
      b.Elements = {&first, &second};
    });
  }
};

TEST_F(Lift, ElementsMoveUnderTheHolderKeepingLocalValues) {
  // The holder's offset tells local from world values: a kept local x of 5 becomes 100 + 5 = 105
  // in the world.
  holder.transform().setLocalPosition({100, 0, 0});
  first.transform().setLocalPosition({5, 6, 0});
  first.transform().setLocalScale({2, 2, 2});
  addLift();
  overlay.setActive(true);
  EXPECT_EQ(first.transform().parent(), &holder.transform());
  EXPECT_EQ(second.transform().parent(), &holder.transform());
  EXPECT_EQ(first.transform().localPosition(), (Vec3{5, 6, 0}));
  EXPECT_EQ(first.transform().localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(first.transform().position(), (Vec3{105, 6, 0}));  // the world position is not kept
}

TEST_F(Lift, TheSingleOldParentSendsEveryElementBackUnderTheLastOnesParent) {
  auto& lift = addLift();
  overlay.setActive(true);
  // One field serves both elements. It ends up holding the parent of the second, PanelB, so the
  // first goes there too although it came from PanelA.
  EXPECT_EQ(lift.OldParent.get(), &panelB);
  overlay.setActive(false);
  EXPECT_EQ(first.transform().parent(), &panelB.transform());
  EXPECT_EQ(second.transform().parent(), &panelB.transform());
}

}  // namespace
