/*
 * Drives the simulated truck with the autopilot and checks the outcome: how closely and how fast
 * it follows a road, alone and with a trailer, which routes it refuses, and when the player's
 * input takes control back. The fixture builds the scene, a test engages the pilot and gives it a
 * path, and runPilot steps the simulation while recording the worst values. Steps are 0.02 s
 * throughout.
 */
#include <limits>

#include "autopilot/CouplingManoeuvre.h"
#include "autopilot_fixture.h"

using namespace ov;
using ov::autopilot::Autopilot;
using ov::testing::AutopilotFixture;

namespace {

class FollowTest : public AutopilotFixture {};

TEST_F(FollowTest, FollowsACurvedRoadAndStopsAtItsEnd) {
  buildWithPilot();
  std::vector<Vec3> junctions;
  auto road = testRoad(&junctions);
  pilot->engage();
  pilot->drive(road, false, junctions);
  // The junctions go to the pilot, and again to the recorder, which measures speed near them. If
  // 120 s run out, the state is still Driving and the Arrived check fails.
  auto r = runPilot(120, junctions);
  std::printf("lateral %.2f top %.2f side %.2f junction %.2f time %.1f\n", r.worstLateral, r.topSpeed,
              r.worstSideAccel, r.junctionSpeed, r.seconds);
  EXPECT_EQ(pilot->state(), Autopilot::State::Arrived);
  EXPECT_LT(distance(autopilot::flat(truck->transform().position()), autopilot::flat(road.back())), 2.0f);
  EXPECT_LT(r.worstLateral, 1.0f);
  EXPECT_GT(r.topSpeed, 10.0f);  // the straights are driven at speed
  EXPECT_LT(r.worstSideAccel, pilot->settings.limits.lateralAccel * 1.3f);
  EXPECT_LT(r.junctionSpeed, pilot->settings.junctionSpeed + 0.8f);
}

// A route through a point that is not a number, or one out of reach (a
// trailer placed 1e30 m away), plans nothing and leaves the truck standing.
TEST_F(FollowTest, ARouteThroughABrokenPointIsNoPath) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The cases differ in what could catch them. Comparisons with NaN are false, and 1e30 squared
  // overflows a float to infinity. 1e18 squared is 1e36, which still fits, so a test for finite
  // values alone would let that route through.
  const std::vector<std::vector<Vec3>> routes = {
      {{0, 0, 0}, {nan, 0, nan}},
      {{nan, 0, 0}, {nan, 0, 5}, {nan, 0, 10}},
      {{0, 0, 0}, {0, 0, 10}, {1e30f, 0, 0}},
      {{0, 0, 0}, {1e18f, 0, 0}},
      {{0, 0, 0}, {std::numeric_limits<float>::infinity(), 0, 0}},
  };
  buildWithPilot();
  pilot->engage();
  for (const auto& route : routes) {
    EXPECT_TRUE(autopilot::DrivePath(route).empty());
    pilot->drive(route, false, {});
    EXPECT_EQ(pilot->state(), Autopilot::State::Idle);
    h.frames(5, 0.02f);
  }
  // A curve sampled at a fixed spacing would need an impossible number of points over this
  // distance, so the count itself must stay bounded.
  auto far = autopilot::curveBetween({0, 0, 0}, {0, 0, 1}, {1e30f, 0, 0}, {1, 0, 0});
  EXPECT_LE(far.size(), 3u);
}

}  // namespace

namespace {

class FollowWithTrailerTest : public ov::testing::AutopilotFixture {};
class HandOverTest : public ov::testing::AutopilotFixture {};

TEST_F(FollowWithTrailerTest, HaulsTheTrailerRoundTheBendsWithoutTippingIt) {
  buildWithPilot(true);
  auto& coupler = pilot->object().add<autopilot::CouplingManoeuvre>();
  coupler.start(*pilot, *trailer());
  // Allows up to 60 s of simulated time for coupling; the assertion below stops the test if that
  // was not enough.
  for (int i = 0; i < 3000 && coupler.state() != autopilot::CouplingManoeuvre::State::Coupled; ++i) h.frames(1, 0.02f);
  ASSERT_EQ(coupler.state(), autopilot::CouplingManoeuvre::State::Coupled);
  h.seconds(1, 0.02f);
  std::vector<Vec3> junctions;
  auto road = testRoad(&junctions);
  Vec3 start = autopilot::flat(truck->transform().position());
  // The test road starts at the origin, but coupling has moved the truck. Road and junctions need
  // the same shift, or junction speeds would be taken in the wrong place.
  for (auto& p : road) p += start;
  for (auto& p : junctions) p += start;
  pilot->drive(road, false, junctions);
  auto r = runPilot(200, junctions);
  std::printf("lateral %.2f top %.2f side %.2f trailer up %.3f time %.1f\n", r.worstLateral, r.topSpeed,
              r.worstSideAccel, r.lowestTrailerUp, r.seconds);
  EXPECT_EQ(pilot->state(), Autopilot::State::Arrived);
  EXPECT_LT(distance(autopilot::flat(truck->transform().position()), autopilot::flat(road.back())), 2.0f);
  EXPECT_LT(r.worstLateral, 1.0f);
  // An up component of 0.97 is a lean of about 14 degrees.
  EXPECT_GT(r.lowestTrailerUp, 0.97f);
  EXPECT_LT(r.worstSideAccel, pilot->settings.trailerLateralAccel * 1.3f);  // gentler than without
  EXPECT_TRUE(trailer()->IsTrailerAttached);
}

TEST_F(HandOverTest, ThePlayersInputTakesTheTruckBackAndEngagingHandsItOverAgain) {
  buildWithPilot();
  truck->externalController = false;  // the player's truck reads the keyboard
  int tookOver = 0;
  pilot->onPlayerTookOver = [&] { ++tookOver; };
  pilot->engage();
  pilot->drive(testRoad());
  h.seconds(6, 0.02f);
  ASSERT_GT(pilot->forwardSpeed(), 3.0f);
  EXPECT_TRUE(truck->externalController);
  e().input().setKey("Space", true);  // the handbrake key
  h.frames(1, 0.02f);
  EXPECT_EQ(pilot->state(), Autopilot::State::PlayerDriving);
  EXPECT_FALSE(pilot->engaged());
  EXPECT_FALSE(truck->externalController);
  EXPECT_EQ(tookOver, 1);
  h.seconds(3, 0.02f);
  EXPECT_FLOAT_EQ(truck->handbrakeInput, 1);  // the key drives now, not the autopilot
  e().input().setKey("Space", false);
  h.seconds(3, 0.02f);
  // With the key released nobody drives: the pilot must not resume until engage() is called.
  EXPECT_LT(std::fabs(pilot->forwardSpeed()), 0.5f);

  // An on-screen pedal counts as driving too; engaging again resumes the path.
  pilot->engage();
  pilot->drive(testRoad());
  h.seconds(3, 0.02f);
  EXPECT_GT(pilot->forwardSpeed(), 1.0f);
  // Tilt steering follows the resting pointer: no sign of a driver.
  auto& system = VehicleSystem::of(e());
  system.mobileController = MobileController::Gyro;
  system.mobile.steer = 0.6f;
  h.frames(1, 0.02f);
  EXPECT_TRUE(pilot->engaged());
  system.mobile.brake = 1;
  h.frames(1, 0.02f);
  EXPECT_EQ(pilot->state(), Autopilot::State::PlayerDriving);
  EXPECT_EQ(tookOver, 2);
  // Released before engaging again, as a held pedal would count as the player driving.
  system.mobile.brake = 0;

  // A gamepad's stick takes it back too.
  pilot->engage();
  pilot->drive(testRoad());
  h.frames(2, 0.02f);
  // The tilt steering is still at 0.6 here, so staying engaged shows that the pad alone causes the
  // next hand-over.
  ASSERT_TRUE(pilot->engaged());
  GamepadState pad;
  pad.connected = true;
  pad.steer = -0.4f;
  e().input().setGamepad(pad);
  h.frames(1, 0.02f);
  EXPECT_EQ(pilot->state(), Autopilot::State::PlayerDriving);
  EXPECT_EQ(tookOver, 3);
}

}  // namespace
