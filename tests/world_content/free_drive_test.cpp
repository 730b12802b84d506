// Free driving: a new truck (another depot, the next truck) is the player's
// at once and takes over the display's state.
#include <gtest/gtest.h>

#include "content/content.h"
#include "content/scenes/scenes.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "platform/physics.h"
#include "run/DrivingScreen.h"
#include "run/TruckPlayer.h"
#include "support/harness.h"
#include "vehicle/TruckVehicleController.h"

using namespace ov;

namespace {

// Loads the free driving scene and checks what happens to the truck, the display and the run's
// trigger zones when no run is under way. Both tests find the truck through this helper, which
// asks the vehicle system for the active player vehicle and returns null if there is none or it is
// of another type. The result must be fetched again after each change of truck, since the old one
// is destroyed.
TruckVehicleController* playerTruck(Engine& e) {
  return dynamic_cast<TruckVehicleController*>(VehicleSystem::of(e).activePlayerVehicle());
}

TEST(FreeDrive, ANewTruckIsThePlayersAndTakesOverTheDisplay) {
  ov::testing::Harness h;
  content::registerContent(h.engine());
  h.engine().loadSceneNow(content::kFreeDriveSceneName);
  h.frames(3, 0.02f);
  auto* screen = h.engine().findObjectOfType<DrivingScreen>();
  ASSERT_NE(screen, nullptr);
  TruckVehicleController* first = playerTruck(h.engine());
  ASSERT_NE(first, nullptr);
  first->StartEngine(true);
  screen->OnBtnClick("Light");
  screen->OnBtnClick("Reverse");
  ASSERT_EQ(first->direction, -1);
  // Read before the limit is stepped down, to compare with once a new truck has arrived. Engine,
  // lights, direction and limit are all moved from their opening state first, so that a reset can
  // be told from a value carried over.
  const int32_t openingStep = screen->MaxSpeedStep;
  screen->ChangeTruckSpeed(-1);

  for (const char* button : {"Next Truck", "Go Quarry"}) {
    SCOPED_TRACE(button);
    // The reference turns false once its truck is destroyed, where a plain pointer would dangle.
    // It is taken anew in each round, so the second button is checked against the truck the first
    // one brought.
    Ref<TruckVehicleController> before(*playerTruck(h.engine()));
    ASSERT_TRUE(h.find("HUD/PlayPanel/" + std::string(button))->get<Button>()->click());
    h.frames(2, 0.02f);
    TruckVehicleController* now = playerTruck(h.engine());
    ASSERT_NE(now, nullptr) << "the new truck answers the controls";
    EXPECT_FALSE(before) << "the old truck is gone";
    // The lights carry over from the display to the new truck, while direction, engine and speed
    // limit go back to their starting state.
    EXPECT_TRUE(now->LowHeadLightHodler->activeSelf()) << "the headlights as the display shows them";
    EXPECT_EQ(now->direction, 1);
    EXPECT_FLOAT_EQ(h.engine().findObjectOfType<VehicleCamera>()->TPSPitchAngle, 1);  // the drive view again
    EXPECT_EQ(screen->DriveText->color, Color(1, 0, 0, screen->transparency()));
    EXPECT_EQ(screen->MaxSpeedStep, openingStep) << "the limit steps start again from the top speed";
    EXPECT_FALSE(screen->isEngineRunning);
    EXPECT_TRUE(screen->EngineOff->activeSelf());
  }
  EXPECT_EQ(h.engine().log().errorCount(), 0u);
}

}  // namespace

namespace {

// Without a run there is no job to finish and no gold to pay with: the
// destination's finish zone goes out, a fuel station fills the tank.
TEST(FreeDrive, TheRunsZonesMeanNoErrorWithoutARun) {
  ov::testing::Harness h;
  content::registerContent(h.engine());
  h.engine().loadSceneNow(content::kFreeDriveSceneName);
  h.frames(3, 0.02f);
  TruckVehicleController* truck = playerTruck(h.engine());
  ASSERT_NE(truck, nullptr);
  auto* player = truck->get<TruckPlayer>();
  ASSERT_NE(player, nullptr);
  SceneObject* station = h.engine().findWithTag("RefillPetrol");
  ASSERT_NE(station, nullptr);
  // Nearly empties the tank, so that the refill shows. The trigger is called directly, with no
  // need to drive to the station.
  truck->fuelTank = 3;
  player->onTriggerEnter(*station->get<Collider>());
  EXPECT_FLOAT_EQ(truck->fuelTank, truck->fuelTankCapacity);
  EXPECT_FALSE(station->activeSelf());
  for (const char* tag : {"FinishPoint", "SelectCargo"}) {
    SCOPED_TRACE(tag);
    // A bare object with a tag and a box stands in for each zone; the player must switch it off
    // without a run behind it.
    SceneObject& zone = h.engine().createObject(tag);
    zone.setTag(tag);
    player->onTriggerEnter(zone.add<BoxCollider>());
    EXPECT_FALSE(zone.activeSelf());
  }
  EXPECT_FLOAT_EQ(h.engine().timeScale(), 1);  // no cargo choice holds the game
  EXPECT_EQ(h.engine().log().errorCount(), 0u);
}

}  // namespace
