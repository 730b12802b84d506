/*
 * Tests how a truck bed shows one cargo model and later settles on it. The fixture hangs three
 * registered models and one plain object under a bed and lists them in the cargo component.
 * ShowCargo only switches visibility, while SetupCargo destroys the models that were not chosen
 * and, in easy mode, strips the rigid bodies from the one that stays.
 */
#include <gtest/gtest.h>

#include "content/assets/cargo_models.h"
#include "platform/physics.h"
#include "state/GameController.h"
#include "support/harness.h"
#include "world/VehicleCargoSetup.h"

using namespace ov;
using ov::testing::Harness;

namespace {

class CargoSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PhysicsSystem::of(h.engine());
    content::registerCargoModels(h.engine());
    // The order fixes the indexes the tests use: Apple 0, Bricks 1, WoodLogsOne 2, and the
    // CargoBox added below 3.
    for (const char* name : {"Apple", "Bricks", "WoodLogsOne"}) {
      auto& model = h.engine().instantiate(*h.engine().loadResource(std::string("Cargo/") + name), &bed.transform());
      setup.MyCargoItems.emplace_back(model);
    }
    // A model without rigid bodies, like a load glued to its pallet.
    auto& plain = h.engine().createObject("CargoBox", &bed.transform());
    h.engine().createObject("Lid", &plain.transform());
    setup.MyCargoItems.emplace_back(plain);
  }
  // The mode is static and outlives the fixture, so an easy mode test would otherwise leak into
  // the next one.
  void TearDown() override { GameController::ToughOrEasyMode = kToughMode; }
  // Dereferences the entry, so call it only while that model still exists.
  SceneObject& item(int i) { return *setup.MyCargoItems[i]; }
  size_t bodiesOn(SceneObject& o) { return o.getAllInChildren<Rigidbody>(true).size(); }

  Harness h;
  SceneObject& bed = h.engine().createObject("Bed");
  VehicleCargoSetup& setup = bed.add<VehicleCargoSetup>();
};

TEST_F(CargoSetupTest, ShowCargoShowsOnlyTheNamedModel) {
  setup.ShowCargo("Bricks");
  EXPECT_FALSE(item(0).activeSelf());
  EXPECT_TRUE(item(1).activeSelf());
  EXPECT_FALSE(item(2).activeSelf());
  setup.ShowCargo("bricks");  // exact names only
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(item(i).activeSelf());
}

TEST_F(CargoSetupTest, SetupCargoKeepsOnlyTheChosenModelAndToughModeKeepsItsBodies) {
  setup.ShowCargo("Apple");
  setup.SetupCargo("WoodLogsOne");
  h.frames(1);
  EXPECT_FALSE(setup.MyCargoItems[0]);
  EXPECT_FALSE(setup.MyCargoItems[1]);
  EXPECT_FALSE(setup.MyCargoItems[3]);
  ASSERT_TRUE(setup.MyCargoItems[2]);
  EXPECT_TRUE(item(2).activeSelf());
  size_t bodies = bodiesOn(item(2));
  EXPECT_GT(bodies, 0u);
  // Runs past the two seconds after which easy mode removes the bodies, so an unchanged count
  // shows that tough mode never does.
  h.seconds(3);
  EXPECT_EQ(bodiesOn(item(2)), bodies);
  // Later calls pass over the removed models.
  setup.ShowCargo("WoodLogsOne");
  EXPECT_TRUE(item(2).activeSelf());
}

// No model matches the name, so none is spared, and this must pass without a logged error.
TEST_F(CargoSetupTest, AnUnknownNameDestroysEveryCargoObject) {
  setup.SetupCargo("Anvil");
  h.frames(1);
  for (auto& ref : setup.MyCargoItems) EXPECT_FALSE(ref);
  EXPECT_EQ(h.engine().log().errorCount(), 0u);
}

TEST_F(CargoSetupTest, EasyModeRemovesTheBodiesAfterTwoSecondsOfRealTimeEvenWhilePaused) {
  GameController::ToughOrEasyMode = kEasyMode;
  h.engine().setTimeScale(0);  // the cargo choice pauses the game
  setup.SetupCargo("Bricks");
  SceneObject& bricks = item(1);
  size_t colliders = bricks.getAllInChildren<BoxCollider>(true).size();
  // The two waits bracket the delay: the bodies are still there at 1.9 s and gone at 2.1 s. With
  // the time scale at 0, a delay in scaled time would never end.
  h.seconds(1.9);
  EXPECT_GT(bodiesOn(bricks), 0u);
  h.seconds(0.2);
  EXPECT_EQ(bodiesOn(bricks), 0u);
  EXPECT_EQ(bricks.getAllInChildren<BoxCollider>(true).size(), colliders);  // still solid, now part of the bed
  EXPECT_TRUE(bricks.activeSelf());
}

TEST_F(CargoSetupTest, EasyModeLeavesACargoWithoutBodiesAsItWas) {
  GameController::ToughOrEasyMode = kEasyMode;
  setup.SetupCargo("CargoBox");
  SceneObject& box = item(3);
  h.seconds(2.5);
  ASSERT_TRUE(setup.MyCargoItems[3]);
  EXPECT_TRUE(box.activeSelf());
  // The one child is the Lid, so the removal step took nothing else away.
  EXPECT_EQ(box.transform().childCount(), 1u);
  EXPECT_EQ(h.engine().log().errorCount(), 0u);
}

}  // namespace
