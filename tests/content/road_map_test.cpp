// The maps' roads and routes: the road planner between any two points, the
// home maps' places agreeing with the world, the destination map's route
// following its START and FINISH marks.
#include <gtest/gtest.h>

#include "content/assets/road_planner.h"
#include "content/components/big_map_route.h"
#include "content/components/location_map_route.h"
#include "content/screens/job_map.h"
#include "content/screens/road_map.h"
#include "content/tables/tables.h"
#include "platform/ui.h"
#include "support/harness.h"

namespace ov {
namespace {

using namespace content;

// Compares the planner and the map widgets with the world tables, so most expected values are
// computed from worldTable() and follow a change to the map data. Every test that reads those
// tables calls loadAllTables() first; the arrow test works on plain vectors and needs no tables.
// The destination map test builds a small canvas scene around the route component, changes its
// markers' texts and steps frames, because the component's response is only checked after the
// engine has run.
float along(const std::vector<Vec3>& path) { return pathLength(path); }

TEST(RoadPlanner, GateToFinishByRoadMatchesTheJobRoutesAndStaysOnTheRoads) {
  loadAllTables();
  const WorldTable& w = worldTable();
  RoadPlanner planner(w);
  struct Case { const char* from; const char* to; };
  for (Case c : {Case{"Harbour", "Sawmill"}, Case{"Market", "Quarry"}, Case{"Oilfield", "Farmland"}}) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    const std::vector<Vec3> job = w.route(c.from, c.to);
    ASSERT_GE(job.size(), 2u);
    const std::vector<Vec3> mine = planner.plan(job.front(), job.back());
    ASSERT_GE(mine.size(), 2u);
    // The tolerance is relative: on a 2000 m route the two lengths may differ by 60 m, too little
    // to hide a long detour.
    EXPECT_NEAR(along(mine), along(job), along(job) * 0.03f) << "the same roads, the same length";
    // The first and last points are left out because they are the caller's own points, which may
    // lie off the road.
    for (size_t i = 1; i + 1 < mine.size(); ++i) EXPECT_TRUE(w.onRoad(mine[i], 2)) << "point " << i;
  }
}

TEST(RoadPlanner, EndsOffTheRoadJoinItAndTwoPointsOnOneRoadGoStraightAlongIt) {
  loadAllTables();
  const WorldTable& w = worldTable();
  RoadPlanner planner(w);
  // Off the road: the path starts and ends at the points themselves.
  const Vec3 field{-900, 0, 300}, yard = w.location("Sawmill")->cargoZone.position;
  const std::vector<Vec3> p = planner.plan(field, yard);
  // Three points or more means the path has at least one point between its ends, so it isn't just
  // a straight line across the field.
  ASSERT_GE(p.size(), 3u);
  EXPECT_EQ(p.front().x, field.x);
  EXPECT_EQ(p.back().z, yard.z);
  // On one road: no detour through a junction.
  const RoadEdge& r = w.roads[2];
  // Neighbouring points of one road are joined by a single straight piece, so the flat x/z
  // distance between them is the length to expect, within 1 m.
  const Vec3 a = r.points[1], b = r.points[2];
  const std::vector<Vec3> q = planner.plan(a, b);
  EXPECT_NEAR(along(q), Vec2(a.x - b.x, a.z - b.z).length(), 1);
  EXPECT_EQ(planner.nearest(a).road, 2);
}

TEST(RoadMap, TheJobMapsPlacesAreTheWorldsLocationsInTheHomeMapsFrame) {
  loadAllTables();
  const WorldTable& w = worldTable();
  const MapFrame frame = locationsFrame(w);
  for (const auto& place : kJobMapLocations) {
    const LocationEntry* l = w.location(place.name);
    ASSERT_TRUE(l) << place.name;
    // The job map keeps its own table of positions. Moving a location in the world without moving
    // its place there by the same amount, to within 1.5 units on each axis, fails here.
    const Vec2 at = frame.inBox(l->center, {0, 0}, kJobMapPlaces);
    EXPECT_NEAR(at.x, place.position.x, 1.5f) << place.name;
    EXPECT_NEAR(at.y, place.position.y, 1.5f) << place.name;
  }
  // Below a kilometre the text is in whole metres; above it, one decimal is kept, so 1849 m is
  // 1.849 km and reads 1.8.
  EXPECT_EQ(distanceText(850), "850 M");
  EXPECT_EQ(distanceText(1849), "1.8 KM");
}

TEST(RoadMap, TheDestinationMapDrawsTheRouteOnceStartAndFinishAreMarked) {
  loadAllTables();
  testing::Harness h;
  Engine& e = h.engine();
  // The builder's objects are local to the lambda, so the test finds them again by path once the
  // scene is loaded; the names here must match those paths.
  e.registerScene("MapRoute", [](Engine& scene) {
    SceneObject& canvas = createCanvas(scene, "Canvas");
    SceneObject& map = createElement(scene, "Map", canvas);
    SceneObject& markers = createElement(scene, "Markers", map);
    LocationMapRoute& route = markers.add<LocationMapRoute>();
    for (const char* name : {"Harbour", "Sawmill", "Market"}) {
      SceneObject& m = createElement(scene, name, markers);
      SceneObject& t = createElement(scene, "StartOrFinishText", m);
      t.add<Text>();
      // Markers start inactive, so at first the route has neither a start nor a finish.
      m.setActive(false);
      route.markers.emplace_back(m);
    }
    route.line = addRouteLine(scene, map, "Route", 8, Color::white());
    SceneObject& plate = createElement(scene, "RouteLength", map);
    route.length = createElement(scene, "Text", plate).add<Text>();
    route.lengthPlate = plate;
    route.frame = locationsFrame(worldTable());
  });
  e.loadSceneNow("MapRoute");
  // Activates the marker whatever the text is. Marking with an empty string therefore leaves an
  // active marker that is neither end, which shows that the text decides and not the active state
  // alone.
  auto mark = [&](const char* name, const char* text) {
    SceneObject* m = h.find("Canvas/Map/Markers/" + std::string(name));
    m->setActive(true);
    m->findChild("StartOrFinishText")->get<Text>()->text = text;
  };
  SceneObject* line = h.find("Canvas/Map/Route");
  SceneObject* plate = h.find("Canvas/Map/RouteLength");
  mark("Harbour", "START");
  h.frames(2);
  EXPECT_FALSE(line->activeSelf()) << "no finish yet";
  EXPECT_FALSE(plate->activeSelf());
  mark("Sawmill", "FINISH");
  h.frames(2);
  // Asserted rather than expected, since the lines below index into the strokes.
  ASSERT_TRUE(line->activeSelf());
  ASSERT_EQ(line->get<Image>()->strokes.size(), 1u);
  const std::vector<Vec2>& stroke = line->get<Image>()->strokes[0];
  const MapFrame frame = locationsFrame(worldTable());
  const Vec2 harbour = frame.fraction(worldTable().location("Harbour")->center);
  // Stroke points are fractions of the map, so 0.05 is five percent of its width; the route need
  // not begin exactly at the location's centre.
  EXPECT_NEAR(stroke.front().x, harbour.x, 0.05f) << "it starts at the start";
  const std::string expected = distanceText(pathLength(worldTable().route("Harbour", "Sawmill")));
  EXPECT_EQ(plate->findChild("Text")->get<Text>()->text, "ROUTE: " + expected + " BY ROAD");
  // A new finish redraws; no finish hides it again.
  mark("Sawmill", "");
  // Sawmill was cleared first, so only one marker reads FINISH at a time.
  mark("Market", "FINISH");
  h.frames(2);
  EXPECT_NE(plate->findChild("Text")->get<Text>()->text.find(
                distanceText(pathLength(worldTable().route("Harbour", "Market")))),
            std::string::npos);
  mark("Market", "");
  h.frames(2);
  EXPECT_FALSE(line->activeSelf());
  EXPECT_FALSE(plate->activeSelf());
}

TEST(RoadMap, TheTrucksArrowPointsWhereItHeads) {
  // The heading is a world direction, with +z as north and +x as east. The result is in fractions
  // of the image with y growing upwards, and index 2 of the five points is the tip.
  const std::vector<Vec2> north = headingArrow({0, 0, 1});
  const std::vector<Vec2> east = headingArrow({1, 0, 0});
  ASSERT_EQ(north.size(), 5u);
  EXPECT_GT(north[2].y, 0.9f) << "the tip is at the top";
  EXPECT_NEAR(north[2].x, 0.5f, 1e-4f);
  EXPECT_GT(east[2].x, 0.9f) << "east is to the right";
}

}  // namespace
}  // namespace ov
