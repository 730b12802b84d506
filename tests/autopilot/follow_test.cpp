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
  auto r = runPilot(120);
  std::printf("lateral %.2f top %.2f time %.1f state %d remaining %.2f\n", r.worstLateral, r.topSpeed, r.seconds,
              int(pilot->state()), pilot->remaining());
  EXPECT_EQ(pilot->state(), Autopilot::State::Arrived);
  EXPECT_LT(distance(autopilot::flat(truck->transform().position()), autopilot::flat(road.back())), 2.0f);
  EXPECT_LT(r.worstLateral, 1.0f);
}

}  // namespace
