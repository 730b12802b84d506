// Every truck of the fleet runs straight on level ground with the steering
// centred. The ground is a box kilometres across, so every wheel ray of every
// step has to meet it: one wheel dropping for a step is enough to turn a truck.
#include <cmath>
#include <vector>

#include "content/tables/tables.h"
#include "truck_fixture.h"

using namespace ov;
using ov::testing::TruckFixture;

namespace {

class StraightLineTest : public TruckFixture, public ::testing::WithParamInterface<int> {};

TEST_P(StraightLineTest, HoldsItsLineOverThreeHundredMetres) {
  truckNumber = GetParam();
  GameController::TruckMaxSpeed = content::truckEntry(truckNumber).TruckSpeed;
  build();
  startEngineNow();
  truck->gasInput = 1;  // a truck needs the whole pedal to be at 70 km/h within 300 m
  Transform& t = truck->transform();
  float drift = 0;
  // Frames of several physics steps each keep the drive quick to run.
  for (int i = 0; i < 300 && t.position().z < 300; ++i) {
    h.seconds(0.1, 0.1f);
    drift = std::max(drift, std::fabs(t.position().x));
  }
  ASSERT_GE(t.position().z, 300.0f) << "truck " << truckNumber << " did not get there";
  EXPECT_GT(truck->speed, 70.0f);
  EXPECT_LT(drift, 0.3f) << "truck " << truckNumber;
  EXPECT_LT(std::fabs(t.forward().x), 0.002f) << "truck " << truckNumber << " turned away from the road";
}


INSTANTIATE_TEST_SUITE_P(Fleet, StraightLineTest, ::testing::ValuesIn(ov::testing::fleetNumbers()));

}  // namespace
