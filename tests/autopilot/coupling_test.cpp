/*
 * Backs a truck under a parked trailer from nine start poses, each run as its own test. The
 * fixture builds the truck, trailer and autopilot, the pose is applied, and the manoeuvre then
 * advances with the game's frames until it couples, fails or runs out of time.
 */
#include "autopilot/CouplingManoeuvre.h"
#include "autopilot_fixture.h"

using namespace ov;
using ov::autopilot::CouplingManoeuvre;
using ov::testing::AutopilotFixture;

namespace {

struct StartPose {
  float x, z, yaw;  // the truck's centre and heading; the trailer's marker is at (0, -10) facing +z
};

class CouplingTest : public AutopilotFixture, public ::testing::WithParamInterface<StartPose> {};

TEST_P(CouplingTest, BacksUnderTheTrailerUntilItCouples) {
  buildWithPilot(true);
  StartPose p = GetParam();
  placeTruck({p.x, 0, p.z}, p.yaw);
  auto& coupler = pilot->object().add<CouplingManoeuvre>();
  coupler.start(*pilot, *trailer());
  double t = 0;
  // Failed ends the wait as well, so a manoeuvre that gives up is reported at once and not after
  // 120 s of game time.
  while (t < 120 && coupler.state() != CouplingManoeuvre::State::Coupled &&
         coupler.state() != CouplingManoeuvre::State::Failed) {
    h.frames(1, 0.02f);
    t += 0.02;
  }
  std::printf("pose (%g, %g, %g): state %d after %.1f s, %d attempts\n", p.x, p.z, p.yaw, int(coupler.state()), t,
              coupler.attemptsUsed());
  ASSERT_EQ(coupler.state(), CouplingManoeuvre::State::Coupled);
  EXPECT_TRUE(truck->attachedTrailer);
  EXPECT_EQ(screen->RecklessDeduction, 0);  // no hard knock on the way
  // One more second shows that the coupling holds and the trailer stays upright.
  h.seconds(1, 0.02f);
  EXPECT_TRUE(trailer()->IsTrailerAttached);
  EXPECT_GT(trailer()->transform().up().y, 0.95f);
}

// From straight ahead of the trailer to facing it: the pose at z 18 with yaw 180 looks towards the
// marker 28 m away and has to turn round first.
INSTANTIATE_TEST_SUITE_P(StartPoses, CouplingTest,
                         ::testing::Values(StartPose{0, 0, 0}, StartPose{1.5f, 2, 0}, StartPose{-2, 4, 12},
                                           StartPose{2.5f, 6, -20}, StartPose{-4, 10, 35}, StartPose{6, 3, 60}, StartPose{0, 18, 180},
                                           StartPose{-8, 25, 150}, StartPose{10, 12, 100}));

}  // namespace
