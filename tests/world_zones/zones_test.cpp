#include <gtest/gtest.h>

#include "support/harness.h"
#include "world/EnvToggle.h"
#include "world/ObjectsToggle.h"
#include "world/ToggleFinishPoint.h"

using namespace ov;
using ov::testing::Harness;

namespace {

class ObjectsToggleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    truck.setTag("Player");
    scenery.setActive(false);
  }
  Harness h;
  SceneObject& zone = h.engine().createObject("Village");
  ObjectsToggle& toggle = zone.add<ObjectsToggle>();
  SceneObject& scenery = h.engine().createObject("Houses", &zone.transform());
  SceneObject& truck = h.engine().createObject("Truck");
  SceneObject& stranger = h.engine().createObject("Stranger");
};

TEST_F(ObjectsToggleTest, ShowsTheFirstChildWhileThePlayerIsInside) {
  toggle.entered(stranger);
  EXPECT_FALSE(scenery.activeSelf());
  toggle.entered(truck);
  EXPECT_TRUE(scenery.activeSelf());
  h.frames(2);
  EXPECT_TRUE(scenery.activeSelf());
  toggle.left(stranger);
  h.frames(1);
  EXPECT_TRUE(scenery.activeSelf());
}

TEST_F(ObjectsToggleTest, LeavingHidesAtTheEndOfTheFrame) {
  toggle.entered(truck);
  toggle.left(truck);
  EXPECT_TRUE(scenery.activeSelf());
  h.frames(1);
  EXPECT_FALSE(scenery.activeSelf());
}

TEST_F(ObjectsToggleTest, LeaveAndEnterInOneFrameKeepsTheChild) {
  toggle.entered(truck);
  toggle.left(truck);
  toggle.entered(truck);
  h.frames(2);
  EXPECT_TRUE(scenery.activeSelf());
  EXPECT_FALSE(toggle.isSequenceRunning("delayCo"));
}

TEST(ObjectsToggleWithoutChildren, IgnoresThePlayer) {
  Harness h;
  auto& zone = h.engine().createObject("Empty");
  auto& toggle = zone.add<ObjectsToggle>();
  auto& truck = h.engine().createObject("Truck");
  truck.setTag("Player");
  toggle.entered(truck);
  toggle.left(truck);
  h.frames(1);
  EXPECT_FALSE(toggle.isSequenceRunning("delayCo"));
  EXPECT_EQ(h.engine().log().errorCount(), 0u);
}

class EnvToggleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    truck.setTag("Player");
    h.engine().registerResource("GamePlay/Forest", [this](Engine& e) -> SceneObject& {
      ++built;
      auto& piece = e.createObject("Trees");
      piece.setActive(false);  // stored inactive: the zone switches it on
      return piece;
    });
  }
  int piecesInScene() {
    int n = 0;
    for (auto* root : h.engine().roots())
      if (root->name() == "Trees" && !root->destroyed()) ++n;
    return n;
  }
  Harness h;
  int built = 0;
  SceneObject& zone = h.engine().createObject("Forest");
  EnvToggle& toggle = zone.add<EnvToggle>();
  SceneObject& truck = h.engine().createObject("Truck");
};

TEST_F(EnvToggleTest, EnteringTwiceLoadsOnceAndLeavingUnloads) {
  int collectionsBefore = h.engine().app().garbageCollections;
  toggle.entered(truck);
  toggle.entered(truck);
  EXPECT_EQ(built, 1);
  ASSERT_TRUE(toggle.Env);
  EXPECT_TRUE(toggle.Env->activeSelf());
  EXPECT_EQ(h.engine().app().garbageCollections, collectionsBefore + 2);

  toggle.left(truck);
  EXPECT_FALSE(toggle.Env);
  h.frames(1);
  EXPECT_EQ(piecesInScene(), 0);
  toggle.left(truck);  // nothing loaded: only the memory is freed again
  EXPECT_EQ(h.engine().app().garbageCollections, collectionsBefore + 4);

  toggle.entered(truck);  // a fresh copy
  EXPECT_EQ(built, 2);
  h.frames(1);
  EXPECT_EQ(piecesInScene(), 1);
}

TEST_F(EnvToggleTest, OnlyThePlayerCounts) {
  auto& car = h.engine().createObject("Car");
  toggle.entered(car);
  EXPECT_EQ(built, 0);
  toggle.entered(truck);
  toggle.left(car);
  EXPECT_TRUE(toggle.Env);
}

TEST_F(EnvToggleTest, MissingResourceEndsTheCallbackWithAClearError) {
  zone.setName("Desert");
  h.engine().guard(&toggle, "onTriggerEnter", [&] { toggle.entered(truck); });
  EXPECT_TRUE(h.logged("GamePlay/Desert"));
  EXPECT_FALSE(toggle.Env);
}

TEST(ToggleFinishPoint, ActivatesExactlyOnePointAndEveryPointCanBePicked) {
  Harness h;
  std::vector<int> picked(3, 0);
  for (int round = 0; round < 60; ++round) {
    auto& destination = h.engine().createObject("Harbour");
    destination.setActive(false);
    std::vector<SceneObject*> points;
    for (int i = 0; i < 3; ++i) {
      points.push_back(&h.engine().createObject("Finish" + std::to_string(i), &destination.transform()));
      points.back()->setActive(false);
    }
    destination.addWith<ToggleFinishPoint>([&](ToggleFinishPoint& t) {
      for (auto* p : points) t.MyFinishPoints.emplace_back(p);
    });
    destination.setActive(true);  // first activation creates the component
    int active = 0;
    for (int i = 0; i < 3; ++i)
      if (points[i]->activeSelf()) ++active, ++picked[i];
    EXPECT_EQ(active, 1);
    h.engine().destroyNow(destination);
  }
  for (int count : picked) EXPECT_GT(count, 0);
}

}  // namespace
