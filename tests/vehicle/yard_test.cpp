/*
 * Plays one coupling of truck and trailer in the registered yard scene, using nothing but key
 * states, and then checks the joined vehicles, the route that appears and an error-free log.
 */
#include <gtest/gtest.h>

#include "content/content.h"
#include "content/scenes.h"
#include "platform/vehicle.h"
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

// The yard as a player meets it: start the engine, select reverse and back
// the truck into the trailer with the keyboard.
TEST(Yard, BackingTheTruckIntoTheTrailerWithTheKeyboard) {
  Harness h;
  content::registerContent(h.engine());
  h.engine().loadSceneNow(content::kYardSceneName);
  h.frames(3, 0.02f);
  auto* truck = dynamic_cast<TruckVehicleController*>(VehicleSystem::of(h.engine()).activePlayerVehicle());
  ASSERT_NE(truck, nullptr);
  EXPECT_EQ(h.engine().log().errorCount(), 0u);
  tap(h, "I");
  // The engine starts a second after the key, hence slightly more than that.
  h.seconds(1.2, 0.02f);
  ASSERT_TRUE(truck->engineRunning);
  tap(h, "R");
  EXPECT_EQ(truck->direction, -1);
  EXPECT_TRUE(truck->ReverseLightHolder->activeSelf());
  h.engine().input().setKey("S", true);
  // Backs up for at most 30 s and lets go as soon as the trailer is attached.
  for (int i = 0; i < 1500 && !truck->attachedTrailer; ++i) h.frames(1, 0.02f);
  h.engine().input().setKey("S", false);
  ASSERT_TRUE(truck->attachedTrailer);
  h.seconds(1, 0.02f);
  auto* trailer = h.engine().findObjectOfType<TrailerScriptUpdated>();
  EXPECT_TRUE(trailer->IsTrailerAttached);
  // Once coupled, the truck must be moved by physics again.
  EXPECT_FALSE(truck->rigid->isKinematic);
  EXPECT_NE(h.engine().find("Route Yard To Depot"), nullptr);
  EXPECT_EQ(h.engine().log().errorCount(), 0u);
}

}  // namespace
