// The route planner: the shortest way by road over a small graph, joined
// from yards through their gates and from open ground at the nearest road,
// and on the shipped world the same roads the minimap's job routes take.
#include <gtest/gtest.h>

#include "content/screens/guidance_display.h"
#include "content/tables/tables.h"
#include "run/RouteGuidance.h"
#include "world/RoutePlanner.h"

using namespace ov;

namespace {

// Two depots joined by a long way round (A-J1-J2-B, 400 m) and a short cut
// (A-J3-B, 300 m), and a spur from J1 to C that leads nowhere else.
//   yard A at (-20, 0), gate node 0 at (0, 0); yard B at (220, 0), gate node 1 at (200, 0)
RoadGraph testGraph() {
  RoadGraph g;
  g.nodes = {{0, 0, 0}, {200, 0, 0}, {0, 0, 100}, {200, 0, 100}, {100, 0, -50}, {0, 0, 300}};
  g.edges = {{0, 2, {{0, 0, 0}, {0, 0, 50}, {0, 0, 100}}},
             {2, 3, {{0, 0, 100}, {200, 0, 100}}},
             {3, 1, {{200, 0, 100}, {200, 0, 0}}},
             {0, 4, {{0, 0, 0}, {50, 0, -50}, {100, 0, -50}}},
             {4, 1, {{100, 0, -50}, {150, 0, -50}, {200, 0, 0}}},
             {2, 5, {{0, 0, 100}, {0, 0, 300}}}};
  g.yards = {{{-20, 0, 0}, 0, {40, 40}, 0}, {{220, 0, 0}, 0, {40, 40}, 1}};
  return g;
}

TEST(RoutePlanner, TakesTheShortestRoadBetweenYardsThroughTheirGates) {
  RoutePlanner planner(testGraph());
  const float shortCut = 2 * std::sqrt(2.0f) * 50 + 50 + 50;  // A-J3 and J3-B have one diagonal each
  PlannedRoute r = planner.plan({-30, 0, 0}, {230, 0, 5});
  ASSERT_FALSE(r.empty());
  EXPECT_NEAR(r.length(), 30 + shortCut + std::sqrt(30.0f * 30 + 25), 0.01f);
  EXPECT_NEAR(r.points().front().x, -30, 1e-3f);
  EXPECT_NEAR(r.points().back().x, 230, 1e-3f);
  EXPECT_NEAR(r.project({100, 0, -50}).off, 0, 1e-3f) << "the short cut through J3";

  // Within one yard: straight across, no road.
  PlannedRoute across = planner.plan({-30, 0, -10}, {-10, 0, 10});
  EXPECT_EQ(across.points().size(), 2u);
  EXPECT_NEAR(across.length(), std::sqrt(800.0f), 1e-3f);
}

TEST(RoutePlanner, JoinsTheNearestRoadFromOpenGroundEitherWayAlongIt) {
  RoutePlanner planner(testGraph());
  struct Case {
    const char* what;
    Vec3 from, to;
    float length;
  };
  const Case cases[] = {
      // 10 m beside the spur, 150 m up it: back down to J1, along to J2, down to B's gate and in.
      {"off the spur to B", {10, 0, 250}, {210, 0, 0}, 10 + 150 + 200 + 100 + 10},
      // On the spur facing away: the way turns round, it does not go on to its dead end.
      {"along the spur to A", {0, 0, 200}, {-10, 0, 0}, 200 + 10},
      // Both on one road without a node between: along it only.
      {"one road", {5, 0, 120}, {0, 0, 280}, 5 + 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlannedRoute r = planner.plan(c.from, c.to);
    ASSERT_FALSE(r.empty());
    EXPECT_NEAR(r.length(), c.length, 0.01f);
  }
  // A graph with no road between the two: nothing planned.
  RoadGraph apart = testGraph();
  apart.edges = {apart.edges[0]};
  EXPECT_TRUE(RoutePlanner(apart).plan({-30, 0, 0}, {230, 0, 0}).empty());
}

TEST(RoutePlanner, PlansTheMinimapRoutesRoadsOnTheShippedWorld) {
  const content::WorldTable& world = content::worldTable();
  RoutePlanner planner(content::roadGraphOf(world));
  for (const auto& a : world.locations)
    for (const auto& b : world.locations) {
      if (a.name == b.name) continue;
      SCOPED_TRACE(a.name + " -> " + b.name);
      std::vector<Vec3> job = world.route(a.name, b.name);
      PlannedRoute jobRoute(job);
      // From the depot's gate to the finish zone, as the minimap's job route runs.
      PlannedRoute r = planner.plan(a.gate, b.finishZone.position);
      ASSERT_FALSE(r.empty());
      EXPECT_NEAR(r.length(), jobRoute.length(), 1.0f);
      EXPECT_EQ(planner.yardAt(a.cargoZone.position), planner.yardAt(a.trailerMarker.position));
      EXPECT_GE(planner.yardAt(b.finishZone.position), 0) << "the finish zone lies in its depot's yard";
    }
}

TEST(RouteGuidance, NamesTheGoalWithItsDistanceInMetresOrKilometres) {
  EXPECT_EQ(RouteGuidance::describe("CARGO ZONE", 238), "CARGO ZONE 240 m");
  EXPECT_EQ(RouteGuidance::describe("TRAILER", 82), "TRAILER 80 m");
  EXPECT_EQ(RouteGuidance::describe("TRAILER", 3), "TRAILER 5 m");
  EXPECT_EQ(RouteGuidance::describe("MARKET", 3240), "MARKET 3.2 km");
  EXPECT_EQ(RouteGuidance::describe("MARKET", 999), "MARKET 1.0 km");
}

}  // namespace
