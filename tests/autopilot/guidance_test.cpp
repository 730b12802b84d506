// The run's route guidance while the autopilot drives a job from the
// hand-over: the cargo zone, the trailer and the destination in turn, each
// with a distance by road that falls on the way there; and a truck driven
// the wrong way by hand, for which the way is planned again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "autopilot/AutopilotEntry.h"
#include "autopilot/JobDriver.h"
#include "content/kit/layers.h"
#include "content/screens/guidance_display.h"
#include "platform/vehicle.h"
#include "run/RouteGuidance.h"
#include "run_handover.h"

using namespace ov;
using Goal = ov::RouteGuidance::Goal;

namespace {

class GuidanceTest : public ::testing::Test {
 protected:
  ov::testing::Harness h;
  Engine& e() { return h.engine(); }
  VehicleController& truck() { return *VehicleSystem::of(e()).activePlayerVehicle(); }
  RouteGuidance& guidance() { return *e().findObjectOfType<RouteGuidance>(); }
};

struct Sample {
  Goal goal;
  float distance;
  bool inStartYard;
};

const char* nameOf(Goal g) {
  switch (g) {
    case Goal::CargoZone: return "cargo zone";
    case Goal::Trailer: return "trailer";
    case Goal::Destination: return "destination";
    default: return "none";
  }
}

TEST_F(GuidanceTest, NamesEachGoalInTurnWithADistanceThatFallsOnTheWay) {
  PlayController& run = ov::testing::handOverJob(h, "Farmland", "Market", 1);
  h.frames(1, 0.02f);
  RouteGuidance& g = guidance();
  ASSERT_EQ(g.goal(), Goal::CargoZone);
  ASSERT_TRUE(g.GuidancePanel->activeInHierarchy()) << "shown from the hand-over";
  EXPECT_EQ(g.GuidanceText->text.rfind("CARGO ZONE ", 0), 0u) << g.GuidanceText->text;
  // The beacon over the zone, the minimap's way from the truck to it.
  Vec3 zone = content::worldTable().location("Farmland")->cargoZone.position;
  ASSERT_TRUE(g.Beacon->activeSelf());
  EXPECT_LT(distance(g.Beacon->transform().position(), zone), 1.0f);
  ASSERT_TRUE(g.MiniMapRoute.front()->activeSelf());
  EXPECT_LT(distance(g.MiniMapRoute.front()->transform().position(), truck().transform().position()),
            g.RoutePieceLength);
  EXPECT_EQ(g.MiniMapRoute.front()->layer(), content::layers::kMiniMap) << "drawn on the minimap only";
  const int startYard = g.planner.yardAt(truck().transform().position());
  ASSERT_GE(startYard, 0);

  autopilot::JobDriver& driver = autopilot::engage(e());
  std::vector<Sample> samples;
  std::vector<std::string> texts;
  for (double t = 0; t < 3000 && !run.CompletePanel->activeSelf() && driver.phase() != autopilot::JobDriver::Phase::Failed;
       t += 0.1) {
    h.frames(1, 0.1f);
    if (g.goal() == Goal::None) continue;
    samples.push_back({g.goal(), g.distance(), g.planner.yardAt(truck().transform().position()) == startYard});
    if (texts.empty() || texts.back() != g.GuidanceText->text) texts.push_back(g.GuidanceText->text);
  }
  ASSERT_TRUE(run.CompletePanel->activeSelf()) << driver.failure();
  EXPECT_FALSE(g.GuidancePanel->activeInHierarchy()) << "the job is done: nothing left to find";
  EXPECT_FALSE(g.Beacon->activeSelf());

  std::vector<Goal> order;
  for (const Sample& s : samples)
    if (order.empty() || order.back() != s.goal) order.push_back(s.goal);
  EXPECT_EQ(order, (std::vector<Goal>{Goal::CargoZone, Goal::Trailer, Goal::Destination}));
  bool namesMarket = false;
  for (const std::string& words : texts) namesMarket = namesMarket || words.rfind("MARKET ", 0) == 0;
  EXPECT_TRUE(namesMarket) << "the destination by its name";

  for (Goal goal : order) {
    SCOPED_TRACE(nameOf(goal));
    std::vector<float> d;
    for (const Sample& s : samples)
      if (s.goal == goal && (goal != Goal::Destination || !s.inStartYard)) d.push_back(s.distance);
    ASSERT_FALSE(d.empty());
    std::printf("%s: %.0f m to %.0f m over %zu samples\n", nameOf(goal), d.front(), d.back(), d.size());
    EXPECT_LT(d.back(), d.front() - 5) << "nearer at the end";
    if (goal == Goal::Destination) {
      // Out of the gate the rest is the job's road, as the minimap's route runs it.
      PlannedRoute job(content::worldTable().route("Farmland", "Market"));
      EXPECT_NEAR(d.front(), job.length(), 0.05f * job.length());
    }
    if (goal == Goal::Trailer) continue;  // backing under it goes past it and back
    float lowest = d.front();
    for (size_t i = 0; i < d.size(); ++i) {
      EXPECT_LT(d[i], lowest + 5) << "sample " << i << " grew from " << lowest;
      lowest = std::min(lowest, d[i]);
    }
  }
}

TEST_F(GuidanceTest, ARestartedJobStartsWithTheTrailer) {
  ov::testing::handOverJob(h, "Harbour", "Quarry", 1, 500, -1, true);
  h.frames(2, 0.02f);
  EXPECT_EQ(guidance().goal(), Goal::Trailer);
  EXPECT_EQ(guidance().GuidanceText->text.rfind("TRAILER ", 0), 0u) << guidance().GuidanceText->text;
}

// The straightest 240 m of the shipped roads away from every yard: where the
// truck is put to drive the wrong way.
struct Stretch {
  Vec3 at, heading;
};
Stretch straightStretch(const RoutePlanner& planner) {
  Stretch best;
  float bestBend = 1e9f;
  for (const auto& edge : planner.graph().edges) {
    PlannedRoute road(edge.points);
    for (float s = 60; s + 300 < road.length(); s += 10) {
      Vec3 a = road.pointAt(s), b = road.pointAt(s + 240);
      bool nearYard = false;
      for (const auto& y : planner.graph().yards)
        nearYard = nearYard || distance(a, y.center) < 150 || distance(b, y.center) < 150;
      if (nearYard) continue;
      float bend = 0;  // the furthest the road strays from the chord
      for (float k = 10; k < 240; k += 10) {
        Vec3 p = road.pointAt(s + k), ab = b - a;
        float t = dot(p - a, ab) / dot(ab, ab);
        bend = std::max(bend, distance(p, a + ab * t));
      }
      if (bend < bestBend) bestBend = bend, best = {a, Vec3{b.x - a.x, 0, b.z - a.z}.normalized()};
    }
  }
  return best;
}

}  // namespace

namespace {

TEST_F(GuidanceTest, PlansAgainFromTheTruckAfterItIsDrivenTheWrongWay) {
  ov::testing::handOverJob(h, "Farmland", "Market", 1);
  RouteGuidance& g = guidance();
  // Put on an open road, facing away from the depot by road, engine running.
  Stretch road = straightStretch(g.planner);
  Vec3 zone = content::worldTable().location("Farmland")->cargoZone.position;
  if (g.planner.plan(road.at + road.heading * 20, zone).length() < g.planner.plan(road.at, zone).length()) {
    road.at = road.at + road.heading * 240;
    road.heading = road.heading * -1.0f;
  }
  VehicleController& v = truck();
  v.rigid->setVelocity({});
  v.rigid->setAngularVelocity({});
  v.transform().setPosition(road.at + Vec3{0, 1.5f, 0});
  v.transform().setRotation(Quat::euler(0, std::atan2(road.heading.x, road.heading.z) * kRadToDeg, 0));
  Input& keys = e().input();
  keys.setKey("I", true);
  h.frames(1, 0.02f);
  keys.setKey("I", false);
  h.seconds(2, 0.02f);
  ASSERT_EQ(g.goal(), Goal::CargoZone);
  const float before = g.distance();
  const int replansBefore = g.replans();

  // By hand: the gas held, A and D keeping the truck on the straight.
  Vec3 last = v.transform().position();
  float driven = 0;
  for (int i = 0; i < 3000 && driven < 200; ++i) {
    Vec3 p = v.transform().position(), fwd = v.transform().forward();
    Vec3 right{road.heading.z, 0, -road.heading.x};
    float lateral = dot(p - road.at, right);
    float heading = dot(Vec3{fwd.x, 0, fwd.z}.normalized(), right);  // + when pointing right of the road
    float steer = -0.15f * lateral - 2.0f * heading;
    keys.setKey("W", std::fabs(v.speed) < 35);
    keys.setKey("D", steer > 0.05f);
    keys.setKey("A", steer < -0.05f);
    h.frames(1, 0.02f);
    driven += distance(Vec3{p.x, 0, p.z}, Vec3{last.x, 0, last.z});
    last = p;
  }
  for (const char* k : {"W", "A", "D"}) keys.setKey(k, false);
  h.frames(1, 0.02f);
  ASSERT_GE(driven, 200) << "the truck did not get going";
  std::printf("wrong way: %.0f m by road before, %.0f m after %.0f m driven; planned again %d times\n", before,
              g.distance(), driven, g.replans() - replansBefore);
  EXPECT_GT(g.distance(), before + 150) << "the way back grows with the way driven";
  EXPECT_GT(g.replans(), replansBefore);
  // The way starts where the truck was when it was planned again, not where it was put.
  EXPECT_LT(distance(g.route().points().front(), v.transform().position()), g.offRouteDistance + g.wrongWayDistance + 5);
  EXPECT_GT(distance(g.route().points().front(), road.at), 150);
}

}  // namespace
