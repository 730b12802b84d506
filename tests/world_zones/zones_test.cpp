/*
 * Tests the trigger zones that show or load scenery around the player, and the choice of a finish
 * point. ObjectsToggle keeps its scenery in the scene and switches the first child on and off,
 * with the hiding put off to the end of the frame. EnvToggle instead loads a resource named after
 * its zone on entry and destroys it on exit. Most tests move bodies through the physics of
 * TriggerYard, so enter and exit arrive as they do in play; one calls the callbacks directly.
 */
#include <gtest/gtest.h>

#include "support/harness.h"
#include "trigger_yard.h"
#include "world/EnvToggle.h"
#include "world/ObjectsToggle.h"
#include "world/ToggleFinishPoint.h"

using namespace ov;
using ov::testing::Harness;
using ov::testing::StepMover;
using ov::testing::TriggerYard;

namespace {

class ObjectsToggleTest : public ::testing::Test {
 protected:
  void SetUp() override { scenery.setActive(false); }
  Harness h;
  TriggerYard yard{h};
  // The order matters: the yard needs the harness, and the scenery needs the zone as its parent.
  // The toggle is added before its child exists, so it must look the child up later than that.
  SceneObject& zone = yard.zone("Village", {0, 1, 0});
  ObjectsToggle& toggle = zone.add<ObjectsToggle>();
  SceneObject& scenery = h.engine().createObject("Houses", &zone.transform());
  SceneObject& truck = yard.truck();
};

TEST_F(ObjectsToggleTest, ShowsTheFirstChildWhileThePlayerIsInsideAndHidesItAtTheEndOfTheLeavingFrame) {
  SceneObject& car = yard.truck("Car", "Untagged");
  yard.moveTo(car, {0, 1, 0});
  EXPECT_FALSE(scenery.activeSelf());
  yard.moveTo(truck, {0, 1, 0});
  EXPECT_TRUE(scenery.activeSelf());
  // An untagged body that leaves must not hide the scenery while the player is still inside.
  yard.moveTo(car, TriggerYard::kOutside);
  EXPECT_TRUE(scenery.activeSelf());

  truck.transform().setPosition(TriggerYard::kOutside);
  // The exit is seen in this frame's physics step; the child goes at its end.
  h.frames(1, 0.02f);
  EXPECT_FALSE(scenery.activeSelf());
}

TEST_F(ObjectsToggleTest, LeaveAndEnterInOneFrameKeepsTheChild) {
  yard.moveTo(truck, {0, 1, 0});
  ASSERT_TRUE(scenery.activeSelf());
  // Two physics steps in one frame: out in the first, back in the second.
  truck.get<StepMover>()->positions = {TriggerYard::kOutside, {0, 1, 0}};
  // A frame of 0.04 s holds two physics steps of 0.02 s. The first starts the delayed hiding and
  // the second has to cancel it before the frame ends.
  h.frames(1, 0.04f);
  // An empty queue proves that both steps ran; otherwise the truck might never have left and the
  // test would show nothing.
  EXPECT_TRUE(truck.get<StepMover>()->positions.empty());
  EXPECT_TRUE(scenery.activeSelf());
  EXPECT_FALSE(toggle.isSequenceRunning("delayCo"));
  // More frames catch a hiding that was merely late rather than cancelled.
  h.frames(3, 0.02f);
  EXPECT_TRUE(scenery.activeSelf());
}

TEST(ObjectsToggleWithoutChildren, IgnoresThePlayer) {
  Harness h;
  TriggerYard yard{h};
  auto& toggle = yard.zone("Empty", {0, 1, 0}).add<ObjectsToggle>();
  auto& truck = yard.truck();
  yard.moveTo(truck, {0, 1, 0});
  yard.moveTo(truck, TriggerYard::kOutside);
  // With no child to hide, leaving must not even start the delayed sequence.
  EXPECT_FALSE(toggle.isSequenceRunning("delayCo"));
  EXPECT_EQ(h.engine().log().errorCount(), 0u);
}

class EnvToggleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The path is GamePlay/ followed by the zone's name. The factory counts its calls, which tells
    // a fresh load from a piece that is still there.
    h.engine().registerResource("GamePlay/Forest", [this](Engine& e) -> SceneObject& {
      ++built;
      auto& piece = e.createObject("Trees");
      piece.setActive(false);  // stored inactive: the zone switches it on
      return piece;
    });
  }
  int piecesInScene() {
    int n = 0;
    // Loaded pieces have no parent, so looking through the scene's roots finds them.
    for (auto* root : h.engine().roots())
      if (root->name() == "Trees" && !root->destroyed()) ++n;
    return n;
  }
  Harness h;
  TriggerYard yard{h};
  int built = 0;
  SceneObject& zone = yard.zone("Forest", {0, 1, 0});
  EnvToggle& toggle = zone.add<EnvToggle>();
  SceneObject& truck = yard.truck();
};

TEST_F(EnvToggleTest, EnteringLoadsTheNamedPieceAndLeavingUnloadsIt) {
  // Collections are compared with this starting value, so those made during the set-up do not
  // matter. Entering and leaving add one each.
  int collectionsBefore = h.engine().app().garbageCollections;
  yard.moveTo(truck, {0, 1, 0});
  EXPECT_EQ(built, 1);
  ASSERT_TRUE(toggle.Env);
  EXPECT_TRUE(toggle.Env->activeSelf());
  EXPECT_EQ(h.engine().app().garbageCollections, collectionsBefore + 1);

  yard.moveTo(truck, TriggerYard::kOutside);
  EXPECT_FALSE(toggle.Env);
  EXPECT_EQ(piecesInScene(), 0);
  EXPECT_EQ(h.engine().app().garbageCollections, collectionsBefore + 2);

  yard.moveTo(truck, {1, 1, 0});  // a fresh copy
  EXPECT_EQ(built, 2);
  EXPECT_EQ(piecesInScene(), 1);
}

TEST_F(EnvToggleTest, EnteringTwiceWithoutLeavingLoadsOnce) {
  // The callbacks are called directly because physics would not report a second entry without an
  // exit in between.
  toggle.entered(truck);
  toggle.entered(truck);
  EXPECT_EQ(built, 1);
  // Leaving with nothing loaded only frees memory again.
  toggle.left(truck);
  int collections = h.engine().app().garbageCollections;
  toggle.left(truck);
  EXPECT_EQ(h.engine().app().garbageCollections, collections + 1);
  // The frame lets the destruction finish before the pieces are counted.
  h.frames(1);
  EXPECT_EQ(piecesInScene(), 0);
}

TEST_F(EnvToggleTest, OnlyThePlayerCounts) {
  auto& car = yard.truck("Car", "Untagged");
  yard.moveTo(car, {0, 1, 0});
  EXPECT_EQ(built, 0);
  yard.moveTo(truck, {0, 1, 0});
  // The car leaves while the truck is inside, which must not unload the piece.
  yard.moveTo(car, TriggerYard::kOutside);
  EXPECT_TRUE(toggle.Env);
}

TEST_F(EnvToggleTest, MissingResourceEndsTheCallbackWithAClearError) {
  // The zone's name decides what is loaded, so renaming it is enough to ask for a resource that
  // was never registered.
  zone.setName("Desert");
  yard.moveTo(truck, {0, 1, 0});
  EXPECT_TRUE(h.logged("GamePlay/Desert"));
  EXPECT_FALSE(toggle.Env);
}

TEST(ToggleFinishPoint, ActivatesExactlyOnePointAndEveryPointCanBePicked) {
  Harness h;
  std::vector<int> picked(3, 0);
  // Each round makes one pick among three points. With even, independent picks, 60 rounds make it
  // practically certain that each point comes up.
  for (int round = 0; round < 60; ++round) {
    auto& destination = h.engine().createObject("Harbour");
    destination.setActive(false);
    std::vector<SceneObject*> points;
    for (int i = 0; i < 3; ++i) {
      points.push_back(&h.engine().createObject("Finish" + std::to_string(i), &destination.transform()));
      points.back()->setActive(false);
    }
    // The points are handed over while the destination is inactive, so the list is complete before
    // the activation makes its pick.
    destination.addWith<ToggleFinishPoint>([&](ToggleFinishPoint& t) {
      for (auto* p : points) t.MyFinishPoints.emplace_back(p);
    });
    destination.setActive(true);  // first activation creates the component
    int active = 0;
    for (int i = 0; i < 3; ++i)
      if (points[i]->activeSelf()) ++active, ++picked[i];
    EXPECT_EQ(active, 1);
    // The destination is removed at once, so each round starts without the points of the round
    // before.
    h.engine().destroyNow(destination);
  }
  for (int count : picked) EXPECT_GT(count, 0);
}

}  // namespace
