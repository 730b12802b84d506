// Free driving: a new truck (another depot, the next truck) is the player's
// at once and takes over the display's state.
#include <gtest/gtest.h>

#include "content/content.h"
#include "content/scenes.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "run/DrivingScreen.h"
#include "support/harness.h"
#include "vehicle/TruckVehicleController.h"

using namespace ov;

namespace {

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

  for (const char* button : {"Next Truck", "Go Quarry"}) {
    SCOPED_TRACE(button);
    Ref<TruckVehicleController> before(*playerTruck(h.engine()));
    ASSERT_TRUE(h.find("HUD/PlayPanel/" + std::string(button))->get<Button>()->click());
    h.frames(2, 0.02f);
    TruckVehicleController* now = playerTruck(h.engine());
    ASSERT_NE(now, nullptr) << "the new truck answers the controls";
    EXPECT_FALSE(before) << "the old truck is gone";
    EXPECT_TRUE(now->LowHeadLightHodler->activeSelf()) << "the headlights as the display shows them";
    EXPECT_EQ(now->direction, 1);
    EXPECT_EQ(screen->DriveText->color, Color(1, 0, 0, screen->transparency()));
    EXPECT_FALSE(screen->isEngineRunning);
    EXPECT_TRUE(screen->EngineOff->activeSelf());
  }
  EXPECT_EQ(h.engine().log().errorCount(), 0u);
}

}  // namespace
