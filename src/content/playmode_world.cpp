#include "content/playmode_world.h"

#include <cmath>
#include <memory>

#include "platform/physics.h"
#include "platform/render.h"
#include "world/SetLayer.h"

namespace ov::content {

namespace {

const Color kGrass{0.36f, 0.5f, 0.28f};
const Color kAsphalt{0.26f, 0.27f, 0.28f};
const Color kYard{0.45f, 0.44f, 0.4f};
const Color kRoute{0.2f, 0.6f, 1};

// A flat strip from a to b, `width` wide, lying `lift` above both ends.
SceneObject& strip(Engine& e, Transform& parent, Vec3 a, Vec3 b, float width, float lift, Color color, int layer) {
  SceneObject& o = e.createObject("Strip", &parent);
  Vec3 d = b - a;
  // The horizontal length alone, which the pitch needs; the scale below uses the full sloping
  // length.
  float length = std::sqrt(d.x * d.x + d.z * d.z);
  o.transform().setPosition((a + b) * 0.5f + Vec3{0, lift, 0});
  float yaw = std::atan2(d.x, d.z) * 57.29578f;
  // A negative pitch raises the front end: a rise of 10 over a run of 10 gives -45 degrees. The
  // lower bound keeps the run above zero for vertical strips.
  float pitch = -std::atan2(d.y, std::max(length, 1e-3f)) * 57.29578f;
  o.transform().setLocalRotation(Quat::euler(pitch, yaw, 0));
  // The extra 0.5 extends the strip by 0.25 past either end, which covers the gaps where segments
  // meet at an angle.
  o.transform().setLocalScale({width, 0.05f, std::sqrt(length * length + d.y * d.y) + 0.5f});
  o.setLayer(layer);
  o.addWith<MeshRenderer>([&](MeshRenderer& m) {
    m.material().color = color;
    m.castShadows = false;
  });
  return o;
}

SceneObject& buildTerrain(Engine& e, Transform& parent, const TerrainGrid& grid) {
  // The grid counts sample points, so there is one cell fewer than points: 101 columns of cell 10
  // span 1000.
  float sizeX = float(grid.columns - 1) * grid.cell, sizeZ = float(grid.rows - 1) * grid.cell;
  SceneObject& ground = e.createObject("Terrain", &parent);
  ground.transform().setPosition({grid.minX, 0, grid.minZ});
  auto heights = std::make_shared<HeightGrid>();
  heights->columns = grid.columns;
  heights->rows = grid.rows;
  heights->heights = grid.heights;
  ground.addWith<HeightFieldCollider>([&](HeightFieldCollider& c) {
    c.grid = heights;
    c.size = {sizeX, 0, sizeZ};
  });
  SceneObject& look = e.createObject("TerrainMesh", &parent);
  // The mesh is placed by its middle and the collider by its minimum corner, so the positions
  // differ by half the size although both cover the same ground.
  look.transform().setPosition({grid.minX + sizeX * 0.5f, 0, grid.minZ + sizeZ * 0.5f});
  auto field = std::make_shared<HeightField>();
  field->columns = grid.columns;
  field->rows = grid.rows;
  field->cellSize = grid.cell;
  field->heights = grid.heights;
  look.addWith<MeshRenderer>([&](MeshRenderer& m) {
    m.mesh = MeshKind::Terrain;
    m.terrain = field;
    m.material().color = kGrass;
  });
  return ground;
}

SceneObject& buildEnvironment(Engine& e, const WorldSpec& world) {
  SceneObject& root = e.createObject("Environment");
  Transform& t = root.transform();
  SceneObject& sun = e.createObject("Sun", &t);
  sun.transform().setRotation(Quat::euler(50, -30, 0));
  sun.add<Light>();
  if (world.terrain) {
    buildTerrain(e, t, *world.terrain);
  } else {
    SceneObject& ground = e.createObject("Ground", &t);
    // The box is 1 high, so its top lies exactly at height 0.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addWith<BoxCollider>([](BoxCollider& b) { b.size = {6000, 1, 6000}; });
  }
  SceneObject& roads = e.createObject("Roads", &t);
  for (const RoadEdge& road : world.roads)
    for (size_t i = 1; i < road.points.size(); ++i)
      strip(e, roads.transform(), road.points[i - 1], road.points[i], road.width, 0.04f, kAsphalt, 0);
  SceneObject& yards = e.createObject("Yards", &t);
  for (const LocationSpec& l : world.locations) {
    // The strip runs along x through the centre, with the yard's z size as its width. Its lift of
    // 0.03 stays below the roads' 0.04, so roads show on top where they cross.
    Vec3 c = l.center;
    Vec3 half{l.yardSize.x * 0.5f, 0, 0};
    strip(e, yards.transform(), c - half, c + half, std::max(l.yardSize.z, 1.0f), 0.03f, kYard, 0);
  }
  return root;
}

SceneObject& buildRoute(Engine& e, const WorldSpec& world, const std::string& from, const std::string& to) {
  SceneObject& root = e.createObject("Route " + from + " To " + to);
  SceneObject& line = e.createObject("Route", &root.transform());
  std::vector<Vec3> path = world.route(from, to);
  // Starting at 1 makes an empty or single-point path produce no strips. The strips' layer is the
  // one the driving camera leaves out.
  for (size_t i = 1; i < path.size(); ++i)
    strip(e, line.transform(), path[i - 1], path[i], 6, 1.5f, kRoute, SetLayer::kLayer).get<MeshRenderer>()->material().unlit =
        true;
  // Just the child line is hidden, so activating the returned root is not enough to show the
  // route.
  line.setActive(false);
  return root;
}

}  // namespace

void registerMissingRunResources(Engine& e, const WorldSpec& world) {
  if (!e.loadResource("GamePlay/Environment")) {
    const WorldSpec* w = &world;
    e.registerResource("GamePlay/Environment", [w](Engine& en) -> SceneObject& { return buildEnvironment(en, *w); });
  }
  for (const LocationSpec& a : world.locations)
    for (const LocationSpec& b : world.locations) {
      // The two directions are separate resources: three locations give six paths.
      if (a.name == b.name) continue;
      std::string path = "MiniMap/" + a.name + "/To" + b.name;
      if (e.loadResource(path)) continue;
      const WorldSpec* w = &world;
      std::string from = a.name, to = b.name;
      e.registerResource(path, [w, from, to](Engine& en) -> SceneObject& { return buildRoute(en, *w, from, to); });
    }
}

}  // namespace ov::content
