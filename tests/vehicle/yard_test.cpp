#include <gtest/gtest.h>

#include "content/content.h"
#include "devscenes/developer_scenes.h"
#include "devscenes/devscenes.h"
#include "platform/vehicle.h"
#include "run/DrivingScreen.h"
#include "support/harness.h"
#include "vehicle/TrailerScriptUpdated.h"
#include "vehicle/TruckVehicleController.h"

using namespace ov;
using ov::testing::Harness;

namespace {

// Press and release each last one frame, so a second tap of the same key counts as a new press.
void tap(Harness& h, const std::string& key) {
  h.engine().input().setKey(key, true);
  h.frames(1, 0.02f);
  h.engine().input().setKey(key, false);
  h.frames(1, 0.02f);
}

// The yard opened and settled: its truck, the player's.
TruckVehicleController* openYard(Harness& h) {
  content::registerContent(h.engine());
  devscenes::registerDeveloperScenes(h.engine());
  h.engine().loadSceneNow(content::kYardSceneName);
  h.frames(3, 0.02f);
  return dynamic_cast<TruckVehicleController*>(VehicleSystem::of(h.engine()).activePlayerVehicle());
}

// The yard as a player meets it: start the engine, select reverse and back
// the truck into the trailer with the keyboard.
TEST(Yard, BackingTheTruckIntoTheTrailerWithTheKeyboard) {
  Harness h;
  TruckVehicleController* truck = openYard(h);
  ASSERT_NE(truck, nullptr);
  EXPECT_EQ(h.engine().log().errorCount(), 0u);
  tap(h, "I");
  h.seconds(1.2, 0.02f);
  ASSERT_TRUE(truck->engineRunning);
  tap(h, "R");
  EXPECT_EQ(truck->direction, -1);
  EXPECT_TRUE(truck->ReverseLightHolder->activeSelf());
  h.engine().input().setKey("S", true);
  for (int i = 0; i < 1500 && !truck->attachedTrailer; ++i) h.frames(1, 0.02f);
  h.engine().input().setKey("S", false);
  ASSERT_TRUE(truck->attachedTrailer);
  h.seconds(1, 0.02f);
  auto* trailer = h.engine().findObjectOfType<TrailerScriptUpdated>();
  EXPECT_TRUE(trailer->IsTrailerAttached);
  EXPECT_FALSE(truck->rigid->isKinematic);
  EXPECT_NE(h.engine().find("Route Yard To Depot"), nullptr);
  EXPECT_EQ(h.engine().log().errorCount(), 0u);
}

// The yard's display is the run's: its keys are the run's buttons, and the
// belt that warns above 10 km/h can be fastened.
TEST(Yard, TheKeysAreTheDisplaysButtons) {
  Harness h;
  TruckVehicleController* truck = openYard(h);
  auto* screen = h.engine().findObjectOfType<DrivingScreen>();
  ASSERT_NE(truck, nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(truck->playController.get(), screen);
  EXPECT_FLOAT_EQ(truck->fuelTank, 62);  // topped up when the yard opened
  tap(h, "B");
  EXPECT_TRUE(screen->IsSeatBeltFastened);
  tap(h, "L");
  EXPECT_EQ(screen->LightState, "LowBeam");
  EXPECT_TRUE(truck->LowHeadLightHodler->activeSelf());
  tap(h, "L");
  EXPECT_EQ(screen->LightState, "HighBeam");
  EXPECT_TRUE(truck->HighHeadLightHodler->activeSelf());
  tap(h, "R");
  EXPECT_EQ(truck->direction, -1);
  tap(h, "F");
  EXPECT_EQ(truck->direction, 1);
  EXPECT_FALSE(truck->ReverseLightHolder->activeSelf());
  tap(h, "C");
  EXPECT_EQ(truck->indicatorsOn, IndicatorsOn::Right);
  tap(h, "N");
  EXPECT_EQ(screen->SideMirrorState, "Left");
  EXPECT_EQ(screen->WeatherPopUp.get(), nullptr);  // no sky to report on
  EXPECT_EQ(h.engine().log().errorCount(), 0u);
}

}  // namespace
