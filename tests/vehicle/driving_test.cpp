#include "truck_fixture.h"

using namespace ov;
using ov::testing::TruckFixture;

namespace {

class DrivingTest : public TruckFixture {};

TEST_F(DrivingTest, FullGasReachesTheTopSpeedAndHoldsIt) {
  build();
  ASSERT_FLOAT_EQ(truck->maxspeed, 60);  // from the game state
  startEngineNow();
  truck->gasInput = 1;
  seconds(40);
  float low = 1e9f, high = 0;
  // Five seconds sampled at every physics step, so a short dip or overshoot can't slip between two
  // readings.
  for (int i = 0; i < 250; ++i) {
    seconds(0.02);
    low = std::min(low, truck->speed);
    high = std::max(high, truck->speed);
  }
  EXPECT_GT(low, 58.0f);
  EXPECT_LT(high, 62.0f);
  EXPECT_GT(truck->transform().position().z, 300.0f);  // it really drove there
  EXPECT_NEAR(truck->transform().position().x, 0.0f, 2.0f);
  EXPECT_GT(truck->currentGear, 1);  // the gearbox shifted on the way
}

TEST_F(DrivingTest, FuelFallsByRpmOverTenThousandTimesRateTimesStep) {
  build();
  startEngineNow();
  truck->gasInput = 0.5f;
  seconds(3);
  truck->fuelTank = 2;  // where a float step of the tank level is fine enough to see one step's burn
  float before = truck->fuelTank, rpm = truck->engineRPM;
  ASSERT_GT(rpm, 500);
  seconds(0.02);  // exactly one physics step
  // At 1000 rpm one step burns 0.1 x rate x 0.02 = 0.002 x rate. The tolerance is just above the
  // spacing of floats at 2, about 2.4e-7.
  EXPECT_NEAR(before - truck->fuelTank, rpm / 10000 * truck->fuelConsumptionRate * 0.02f, 3e-7f);
}

TEST_F(DrivingTest, MissingFuelKeyGivesAnEmptyTankThatKillsTheEngineOnTheNextStep) {
  build(false, -1);
  EXPECT_EQ(truck->fuelTank, 0.0f);
  truck->StartEngine(true);
  truck->gasInput = 1;
  EXPECT_EQ(truck->throttleInput(), 0.0f);
  // Starting succeeds even with an empty tank. It is the next physics step that notices the fuel
  // and stops the engine.
  ASSERT_TRUE(truck->engineRunning);
  seconds(0.02);
  EXPECT_FALSE(truck->engineRunning);
  EXPECT_TRUE(screen->EngineOff->activeSelf());
  EXPECT_FALSE(screen->EngineOn->activeSelf());
}

TEST_F(DrivingTest, ReverseSwapsThePedals) {
  build();
  startEngineNow();
  truck->direction = -1;
  truck->canGoReverseNow = true;
  truck->gasInput = 0;
  truck->brakeInput = 0.8f;
  EXPECT_FLOAT_EQ(truck->throttleInput(), 0.8f);
  EXPECT_FLOAT_EQ(truck->effectiveBrake(), 0.0f);
  seconds(4);
  EXPECT_LT(truck->transform().position().z, -2.0f);  // backing up
  truck->brakeInput = 0;
  truck->gasInput = 1;  // now the gas pedal brakes
  EXPECT_FLOAT_EQ(truck->throttleInput(), 0.0f);
  EXPECT_FLOAT_EQ(truck->effectiveBrake(), 1.0f);
  seconds(4);
  EXPECT_LT(truck->rigid->velocity().length(), 0.2f);
}

TEST_F(DrivingTest, EffectiveThrottleIsZeroWithoutFuelInputWhileShiftingAndAtTheLimiter) {
  build();
  truck->gasInput = 0.7f;
  EXPECT_EQ(truck->throttleInput(), 0.0f);  // engine off: no fuel input
  startEngineNow();
  EXPECT_FLOAT_EQ(truck->throttleInput(), 0.7f);
  truck->changingGear = true;
  EXPECT_EQ(truck->throttleInput(), 0.0f);
  truck->changingGear = false;
  truck->cutGas = true;
  EXPECT_EQ(truck->throttleInput(), 0.0f);
  truck->cutGas = false;
  // Input beyond the pedal's range is clamped to 1.
  truck->gasInput = 3;
  EXPECT_EQ(truck->throttleInput(), 1.0f);
}

TEST_F(DrivingTest, SteeringTurnsTheTruckWithoutTipping) {
  build();
  startEngineNow();
  truck->gasInput = 1;  // a truck pulls away slowly: the whole pedal, and a little longer
  truck->steerInput = 1;
  seconds(4);
  EXPECT_GT(truck->transform().forward().x, 0.8f);  // heading right
  float lowestUp = 1;
  for (int i = 0; i < 40; ++i) {  // round and round at up to 50 km/h
    seconds(0.25);
    lowestUp = std::min(lowestUp, truck->transform().up().y);
  }
  EXPECT_GT(truck->speed, 40.0f);
  EXPECT_GT(lowestUp, 0.95f);
}

}  // namespace
