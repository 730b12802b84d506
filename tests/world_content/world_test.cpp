// The world resource, its markers and the minimap routes between every two
// locations, built from the world table.
#include <gtest/gtest.h>

#include "content/assets/minimap_routes.h"
#include "content/assets/vehicle_resources.h"
#include "content/assets/world_environment.h"
#include "content/assets/world_markers.h"
#include "content/content.h"
#include "content/tables/tables.h"
#include "world/MiniMapProbe.h"
#include "platform/physics.h"
#include "support/harness.h"
#include "world/ToggleMiniMap.h"
#include "world/ToggleStartingPoint.h"

using namespace ov;
using namespace ov::content;

namespace {

// Registers the content so that the tests can load resources by path; each test instantiates what
// it needs.
struct WorldRig : ov::testing::Harness {
  WorldRig() { registerContent(engine()); }
};

// Compares the built environment with the table: the ground by a ray, the roadside by counting,
// and the depots by name.
TEST(World, EnvironmentHasGroundDepotsStationsAndZones) {
  WorldRig rig;
  SceneObject& env = rig.engine().instantiate(*rig.engine().loadResource(kEnvironmentResource));
  rig.seconds(0.1);
  // The truck stands on the ground the table describes.
  RaycastHit hit;
  const WorldTable& w = worldTable();
  Vec3 start = w.location("Quarry")->startingPoints[0].position;
  // The ray starts 50 above the starting point and runs 100 down, so it would also find ground
  // that lies up to 50 too low. The height check then tells a wrong height from no ground at all.
  ASSERT_TRUE(PhysicsSystem::of(rig.engine()).raycast(start + Vec3{0, 50, 0}, {0, -1, 0}, 100, hit));
  EXPECT_NEAR(hit.point.y, start.y, 0.05f);
  int refill = 0, mud = 0, water = 0;
  Transform* roadside = env.transform().find("Roadside");
  // Looks at the direct children of Roadside. Each comparison yields 0 or 1, so adding it counts
  // the matches; a station is known by its RefillPetrol child, mud and water by their tags.
  for (size_t i = 0; i < roadside->childCount(); ++i) {
    SceneObject& o = roadside->child(i)->object();
    refill += o.transform().find("RefillPetrol") != nullptr;
    mud += o.tag() == "MudPatch";
    water += o.tag() == "water";
  }
  EXPECT_GE(refill, 4);
  EXPECT_GE(mud, 1);
  EXPECT_GE(water, 1);
  for (const LocationEntry& l : w.locations) EXPECT_NE(env.transform().find("Depots/" + l.name), nullptr) << l.name;
}

// Starts, trailer positions and finishes are looked up by location name, so a renamed location
// must be renamed under all three parents at once.
TEST(World, MarkersHaveOneChildPerLocation) {
  WorldRig rig;
  SceneObject& root = rig.engine().createObject("Markers");
  WorldMarkers m = buildWorldMarkers(rig.engine(), root);
  for (const LocationEntry& l : worldTable().locations) {
    Transform* start = m.StartingPoint->transform().find(l.name);
    ASSERT_NE(start, nullptr);
    auto* toggle = start->object().get<ToggleStartingPoint>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_GE(toggle->MyStartingPoints.size(), 2u);
    EXPECT_EQ(start->find("SelectCargo")->object().tag(), "SelectCargo");
    EXPECT_NE(m.CargoTrailerPositions->transform().find(l.name), nullptr);
    Transform* finish = m.FinishPoints->transform().find(l.name);
    ASSERT_NE(finish, nullptr);
    // Finish points start switched off, yet find() still returns them, which the tag check below
    // depends on.
    EXPECT_FALSE(finish->object().activeSelf());
    EXPECT_EQ(finish->find("Finish")->object().tag(), "FinishPoint");
  }
}

TEST(World, EveryRouteRunsByRoadFromTheDepotToTheFinishZone) {
  WorldRig rig;
  const WorldTable& w = worldTable();
  for (const LocationEntry& a : w.locations)
    for (const LocationEntry& b : w.locations) {
      SCOPED_TRACE(a.name + " to " + b.name);
      if (a.name == b.name) {  // a job that ends where it starts: a route with no piece
        EXPECT_TRUE(w.route(a.name, b.name).empty());
        const Resource* own = rig.engine().loadResource(miniMapRoutePath(a.name, b.name));
        ASSERT_NE(own, nullptr);
        SceneObject& copy = rig.engine().instantiate(*own);
        ASSERT_NE(copy.transform().child(0), nullptr);
        EXPECT_EQ(copy.transform().child(0)->childCount(), 0u);
        rig.engine().destroy(copy);
        continue;
      }
      std::vector<Vec3> path = w.route(a.name, b.name);
      ASSERT_GE(path.size(), 2u);
      EXPECT_LT((path.front() - a.gate).length(), 1.0f) << "starts at the depot's gate";
      EXPECT_LT((path.back() - b.finishZone.position).length(), 1.0f) << "ends in the finish zone";
      for (size_t i = 1; i < path.size(); ++i)
        for (float t : {0.0f, 0.5f})  // the points and between them
          EXPECT_TRUE(w.onRoad(path[i - 1] + (path[i] - path[i - 1]) * t)) << "point " << i;
      const Resource* route = rig.engine().loadResource(miniMapRoutePath(a.name, b.name));
      ASSERT_NE(route, nullptr);
      SceneObject& copy = rig.engine().instantiate(*route);
      Transform* line = copy.transform().child(0);
      ASSERT_NE(line, nullptr);
      EXPECT_FALSE(line->object().activeSelf());
      EXPECT_GE(line->childCount(), static_cast<size_t>(w.roadDistance(a.name, b.name) / kRoutePieceLength) - 2);
      rig.engine().destroy(copy);
    }
}

}  // namespace

namespace {

// The minimap pieces destroy the probe they touch, so the truck has to supply a new one or the
// rest of the route would stay uncleared.
TEST(World, TheTrucksProbeComesBackAfterARoutePieceTakesIt) {
  WorldRig rig;
  SceneObject& truck = rig.engine().instantiate(*rig.engine().loadResource(truckResource(1)), {0, 0.5f, 0},
                                                Quat::identity());
  rig.seconds(0.1);
  auto* probe = truck.get<MiniMapProbe>();
  ASSERT_NE(probe, nullptr);
  ASSERT_TRUE(probe->probe);
  EXPECT_EQ(probe->probe->layer(), PhysicsSystem::of(rig.engine()).layerNamed("MiniMapProbe"));
  // Taken as a plain pointer just to destroy the object; it must not be used after the next line.
  SceneObject* first = probe->probe.get();
  rig.engine().destroy(*first);  // as a route piece does
  rig.seconds(0.1);
  ASSERT_TRUE(probe->probe);
  // Route pieces meet the probe's layer but not the vehicles' layer. Without the first rule the
  // truck's own body would touch them, without the second the probe would pass through.
  EXPECT_FALSE(PhysicsSystem::of(rig.engine()).layersCollide(layers::kMiniMap, layers::kVehicles));
  EXPECT_TRUE(PhysicsSystem::of(rig.engine()).layersCollide(layers::kMiniMap, layers::kMiniMapProbe));
}

}  // namespace

namespace {

// Depots leave the starts, the cargo zone, the turn and the trailer's lane clear.
TEST(World, EveryDepotLeavesRoomToPickUpTheTrailer) {
  WorldRig rig;
  SceneObject& env = rig.engine().instantiate(*rig.engine().loadResource(kEnvironmentResource));
  struct Area {
    float x0, x1, z0, z1;
  };
  // The first area is the yard, 80 wide; the second is a lane 18 wide behind it. They overlap from
  // z = 10 to 12, so no strip between them goes unchecked.
  const Area clear[] = {{-40, 40, -44, 12}, {-9, 9, 10, 40}};  // the depot's frame: gate at -z
  for (const LocationEntry& l : worldTable().locations) {
    SCOPED_TRACE(l.name);
    Transform* buildings = env.transform().find("Depots/" + l.name + "/Buildings");
    ASSERT_NE(buildings, nullptr);
    std::vector<std::pair<Vec3, Vec3>> boxes;  // centre and half size, in the depot's frame
    // Colliders on the Buildings object itself are unturned, so their centre and half size serve
    // as they are.
    for (BoxCollider* b : buildings->object().getAll<BoxCollider>()) boxes.push_back({b->center, b->size * 0.5f});
    for (size_t i = 0; i < buildings->childCount(); ++i) {
      Transform& t = *buildings->child(i);
      for (BoxCollider* b : t.object().getAll<BoxCollider>()) {
        // A square of side s reaches at most 0.707 s from its centre when turned, so 0.75 covers
        // any yaw. A box of 20 by 10 gets 15, where its real half diagonal is about 11.2.
        float r = std::max(b->size.x, b->size.z) * 0.75f;  // turned: a generous square round it
        boxes.push_back({t.localPosition() + b->center, {r, b->size.y / 2, r}});
      }
    }
    // Two rectangles overlap when their ranges cross on both x and z; height is ignored. The
    // comparisons are strict, so a building centred at x = 45 with half width 5 just touches the
    // edge at 40 and passes.
    for (auto [c, h] : boxes)
      for (const Area& a : clear)
        EXPECT_FALSE(c.x + h.x > a.x0 && c.x - h.x < a.x1 && c.z + h.z > a.z0 && c.z - h.z < a.z1)
            << "a building at (" << c.x << ", " << c.z << ") stands in the way";
    for (const Pose& p : l.startingPoints) EXPECT_TRUE(worldTable().onRoad(p.position)) << "starts on the yard";
  }
}

}  // namespace
