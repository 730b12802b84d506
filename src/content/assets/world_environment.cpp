// The open world built from the world table. Big scenery is merged into few
// meshes per area (terrain tiles, road pieces, one mesh per depot), so the
// frame stays cheap; what the player meets up close is solid and loses the
// run when cargo strikes it.
#include "content/assets/world_environment.h"

#include <cmath>
#include <map>

#include "content/assets/GroundSurfaces.h"
#include "content/assets/depot_landmarks.h"
#include "content/assets/minimap_routes.h"
#include "content/assets/road_markings.h"
#include "content/assets/road_signs.h"
#include "content/assets/vegetation.h"
#include "content/kit/kit.h"
#include "content/tables/tables.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "run/GameOver.h"
#include "world/EnvToggle.h"
#include "world/ObjectsToggle.h"

namespace ov::content {

namespace {

constexpr float kRoadPiece = 400;      // metres of road per drawn piece
constexpr float kPropCull = 700;       // small scenery is not drawn beyond this

// The returned function holds a reference to the table, not a copy, so the table must outlive it.
// Roads and junction patches ask it for the land's height in world coordinates.
std::function<float(float, float)> groundOf(const WorldTable& w) {
  return [&w](float x, float z) { return w.terrainHeight(x, z); };
}

void buildTerrain(Engine& e, SceneObject& env, const WorldTable& w) {
  const TerrainGrid& g = *w.terrain;
  auto& ground = child(e, &env.transform(), "Terrain", {g.minX, 0, g.minZ});
  static std::shared_ptr<HeightGrid> physicsGrid;  // shared by every copy of the world
  // The heights are copied once and then shared. The test compares the number of heights, not
  // their values, so a grid of the same size keeps the copy already made.
  if (!physicsGrid || physicsGrid->heights.size() != g.heights.size()) {
    physicsGrid = std::make_shared<HeightGrid>();
    physicsGrid->columns = g.columns;
    physicsGrid->rows = g.rows;
    physicsGrid->heights = g.heights;
  }
  ground.addWith<HeightFieldCollider>([&](HeightFieldCollider& h) {
    h.grid = physicsGrid;
    // Heights stand at the cell corners, so n columns span n - 1 cells: 5 columns at 10 m make 40
    // m.
    h.size = {(g.columns - 1) * g.cell, 0, (g.rows - 1) * g.cell};
  });
  ground.add<GameOver>();
  // Drawn from the same heights; the renderer splits it into chunks and
  // draws far chunks coarser.
  static std::shared_ptr<HeightField> drawnField;
  if (!drawnField || drawnField->heights.size() != g.heights.size()) {
    drawnField = std::make_shared<HeightField>();
    drawnField->columns = g.columns;
    drawnField->rows = g.rows;
    drawnField->cellSize = g.cell;
    drawnField->heights = g.heights;
  }
  const float sizeX = (g.columns - 1) * g.cell, sizeZ = (g.rows - 1) * g.cell;
  // The collider's object stands at the grid's minimum corner, but this one stands at its middle.
  // Both cover the same land, so a change to the origin or the size has to be made to both.
  auto& look = child(e, &env.transform(), "TerrainMesh", {g.minX + sizeX / 2, 0, g.minZ + sizeZ / 2});
  look.addWith<MeshRenderer>([&](MeshRenderer& m) {
    m.mesh = MeshKind::Terrain;
    m.terrain = drawnField;
    m.material().name = "Ground";
    m.material().color = Color(0.62f, 0.78f, 0.5f);
    m.material().texture = SurfaceTexture::Grass;
    m.material().textureScale = 6;
    m.castShadows = false;
  });
  // The sea west of the coast.
  MeshBuilder sea;
  // One flat quad at sea level, reaching 3000 m past the grid to the west, north and south. Its
  // east edge lies 420 m inside the grid, so water also shows where the land of that strip dips
  // below sea level, and higher ground hides the rest.
  sea.quad({g.minX - 3000, g.seaLevel, g.minZ - 3000}, {g.minX - 3000, g.seaLevel, g.minZ + g.rows * g.cell + 3000},
           {g.minX + 420, g.seaLevel, g.minZ + g.rows * g.cell + 3000}, {g.minX + 420, g.seaLevel, g.minZ - 3000},
           Color(0.25f, 0.45f, 0.6f));
  Material water{"Sea", Color::white()};
  water.texture = SurfaceTexture::Water;
  water.textureScale = 12;
  auto& seaObject = meshPart(e, &env.transform(), "Sea", sea.build(), water);
  seaObject.get<MeshRenderer>()->castShadows = false;
}

// Splits a road's centre line into pieces of about kRoadPiece metres.
std::vector<std::vector<Vec3>> roadPieces(const RoadEdge& r) {
  // The road needs at least one point, as front() is read unchecked.
  std::vector<std::vector<Vec3>> pieces{{r.points.front()}};
  float walked = 0;
  for (size_t i = 1; i < r.points.size(); ++i) {
    walked += (r.points[i] - r.points[i - 1]).length();
    pieces.back().push_back(r.points[i]);
    // A cut falls on a point, so a piece may run past the limit: with points 150 m apart it ends
    // at 450 m. That point closes one piece and opens the next, which leaves no gap between their
    // meshes. No cut is made at the road's last point, since the new piece would have nothing to
    // draw.
    if (walked > kRoadPiece && i + 1 < r.points.size()) {
      pieces.push_back({r.points[i]});
      walked = 0;
    }
  }
  return pieces;
}

void buildRoads(Engine& e, SceneObject& env, const WorldTable& w) {
  auto& roads = child(e, &env.transform(), "Roads");
  Material asphalt{"Road", Color::white()};
  asphalt.texture = SurfaceTexture::Asphalt;
  asphalt.textureScale = 6;
  Material shoulder{"Shoulder", Color::white()};
  shoulder.texture = SurfaceTexture::Gravel;
  shoulder.textureScale = 3;
  auto ground = groundOf(w);
  int index = 0;
  // The paint is one flat mesh per road, drawn after the road it lies on.
  MeshBuilder paint;
  Material paintMaterial{"Lane markings", Color::white()};
  for (const RoadEdge& r : w.roads) {
    for (const auto& line : roadPieces(r)) {
      MeshBuilder surface, sides;
      surface.ribbon(line, 0, r.width, RoadLayers::road, Color(0.9f, 0.9f, 0.9f), ground);
      // The strip's middle lies half its 1.8 m width beyond the road's edge, so the two meet
      // without overlapping. For a road 8 m wide it runs from 4 m to 5.8 m on either side.
      for (float side : {-1.0f, 1.0f})
        sides.ribbon(line, side * (r.width / 2 + 0.9f), 1.8f, RoadLayers::shoulder, Color(0.8f, 0.75f, 0.65f), ground);
      // The paint gathers over all pieces of this road and becomes a mesh only after the inner
      // loop.
      paintLaneMarkings(paint, line, r.width, ground, w);
      std::string n = std::to_string(index++);
      meshPart(e, &roads.transform(), "Road " + n, surface.build(), asphalt).get<MeshRenderer>()->castShadows = false;
      meshPart(e, &roads.transform(), "Shoulder " + n, sides.build(), shoulder).get<MeshRenderer>()->castShadows = false;
    }
    // The road's index comes from its address in the table, so r must stay a reference; the
    // address of a copy would give nonsense. This number counts roads, while the one in the inner
    // loop counts pieces across all roads.
    std::string n = std::to_string(&r - w.roads.data());
    meshPart(e, &roads.transform(), "Markings " + n, paint.build(), paintMaterial).get<MeshRenderer>()->castShadows = false;
    // Starts the next road with an empty builder; otherwise its mesh would repeat the paint of the
    // roads before it.
    paint = MeshBuilder();
  }
  // Junctions: a plain patch over the roads' ends where they meet.
  Material plain{"Junction", Color::white()};
  plain.texture = SurfaceTexture::Asphalt;
  plain.textureScale = 6;
  MeshBuilder junctions;
  const float half = RoadLayers::junctionHalf;
  // Nodes that carry a location's name get no patch, only the bare crossings between roads do.
  for (const RoadNode& n : w.nodes)
    if (n.location.empty())
      junctions.groundPatch(n.position, 0, {-half, -half}, {half, half}, 3, RoadLayers::junction, Color(0.85f, 0.85f, 0.85f), ground);
  meshPart(e, &roads.transform(), "Junctions", junctions.build(), plain).get<MeshRenderer>()->castShadows = false;
  buildRoadSigns(e, roads.transform(), w);
}

void buildDepots(Engine& e, SceneObject& env, const WorldTable& w) {
  auto& depots = child(e, &env.transform(), "Depots");
  for (const LocationEntry& l : w.locations) {
    auto& depot = child(e, &depots.transform(), l.name, l.center, {0, l.yawDegrees, 0});
    buildDepot(e, depot, l);
  }
}

// A fuel station beside the road: forecourt, canopy, pumps and a shop; the
// "RefillPetrol" zone by the pumps. Its frame faces along the road with the
// road on its -x side.
void fuelStation(Engine& e, Transform& parent, const RoadFeature& f, const WorldTable& w) {
  // The half turn for a negative side keeps the station's -x side, where the price sign stands,
  // towards the road on both sides.
  float yaw = f.pose.yawDegrees + (f.side < 0 ? 180 : 0);
  auto& station = child(e, &parent, f.name, f.pose.position, {0, yaw, 0});
  MeshBuilder building;
  const float base = f.pose.position.y;
  Material concrete{"Forecourt", Color::white()};
  concrete.texture = SurfaceTexture::Concrete;
  concrete.textureScale = 3;
  MeshBuilder pad;
  // The patch works in the station's own frame, so each point is turned by the yaw and moved into
  // the world to read the land there, then made relative to the station's base. Land at 12.5 m
  // under a station based at 12 m gives 0.5. Without the turn the pad would follow the heights of
  // the wrong ground.
  pad.groundPatch({}, 0, {-10, -14}, {10, 14}, 4, 0.07f, Color(0.85f, 0.85f, 0.85f), [&](float lx, float lz) {
    Quat turn = Quat::angleAxis(yaw, Vec3::up());
    Vec3 world = f.pose.position + turn * Vec3{lx, 0, lz};
    return w.terrainHeight(world.x, world.z) - base;
  });
  meshPart(e, &station.transform(), "Forecourt", pad.build(), concrete, kPropCull);
  const Color red(0.8f, 0.1f, 0.1f), white(0.95f, 0.95f, 0.95f), grey(0.35f, 0.35f, 0.38f);
  // A box is given by its middle and full size: posts 5.2 m high centred at 2.6 stand on the
  // station's base and reach just into the canopy, whose underside is at 5.15.
  for (float x : {-4.0f, 4.0f})
    for (float z : {-6.0f, 6.0f}) building.box({x, 2.6f, z}, {0.4f, 5.2f, 0.4f}, white);
  building.box({0, 5.4f, 0}, {11, 0.5f, 15}, white);
  building.box({0, 5.75f, 0}, {11.2f, 0.3f, 15.2f}, red);
  for (float z : {-3.0f, 3.0f}) {
    building.box({0, 0.9f, z}, {0.8f, 1.8f, 1.2f}, red);
    building.box({0.41f, 1.3f, z}, {0.02f, 0.5f, 0.8f}, Color(0.1f, 0.15f, 0.2f));
  }
  building.box({15, 2.2f, 0}, {8, 4.4f, 14}, white);      // the shop
  building.box({15, 4.5f, 0}, {8.4f, 0.3f, 14.4f}, red);
  // The shop's near wall is at x = 11 (15 less half of 8). The pane is centred just outside it and
  // sticks out by about 2 cm, so the wall does not cover it.
  building.box({10.98f, 1.6f, 0}, {0.05f, 2, 8}, Color(0.15f, 0.2f, 0.28f));
  building.box({-8, 4, -13}, {0.3f, 8, 0.3f}, grey);        // the price sign
  building.box({-8, 7.5f, -13}, {2.4f, 2, 0.3f}, red);
  meshPart(e, &station.transform(), "Station", building.build(), Material{"Station", Color::white()}, kPropCull);
  auto& shop = child(e, &station.transform(), "Shop");
  // Repeats the size of the shop's drawn box above; change both together, or cargo will strike
  // something other than what is seen.
  solid(shop, {15, 2.2f, 0}, {8, 4.4f, 14});
  shop.add<GameOver>();
  // The zone's 7 by 11 m footprint fits between the canopy posts, whose centres stand 8 by 12 m
  // apart.
  triggerZone(e, &station.transform(), "RefillPetrol", {0, 0, 0}, 0, {7, 4, 11}, "RefillPetrol");
}

// Mud or a ford across the road: a zone over a stretch of it and what shows it.
void roadZone(Engine& e, Transform& parent, const RoadFeature& f, const WorldTable& w) {
  // f.road must be a valid index into the road table; it is not checked here.
  const RoadEdge& road = w.roads[f.road];
  bool mud = f.kind == "mud";
  // The zone is 3 m wider than the road on each side and f.size long along it. Its object also
  // carries the pose, so the mesh hung on it below is built in the zone's frame.
  auto& zone = triggerZone(e, &parent, f.name, f.pose.position, f.pose.yawDegrees, {road.width + 6, 4, f.size},
                           mud ? "MudPatch" : "water");
  MeshBuilder m;
  const float step = 4;
  std::vector<Vec3> line;
  // Points every 4 m let the strip bend with the land. The small allowance keeps the last point
  // when rounding carries z slightly past the end: a size of 40 gives 11 points from -20 to 20. A
  // size that is a multiple of 4 fills the zone's whole length.
  for (float z = -f.size / 2; z <= f.size / 2 + 0.01f; z += step) line.push_back({0, 0, z});
  Quat turn = Quat::angleAxis(f.pose.yawDegrees, Vec3::up());
  auto ground = [&](float lx, float lz) {
    Vec3 world = f.pose.position + turn * Vec3{lx, 0, lz};
    return w.terrainHeight(world.x, world.z) - f.pose.position.y;
  };
  Material look{mud ? "Mud" : "Ford", Color::white()};
  look.texture = mud ? SurfaceTexture::Dirt : SurfaceTexture::Water;
  look.textureScale = 4;
  if (mud) {
    m.ribbon(line, 0, road.width + 3, 0.1f, Color(0.5f, 0.38f, 0.25f), ground);
  } else {  // a stream crossing the road, spreading either side
    // The ribbon runs across the road, 120 m from end to end, with f.size as its width. The
    // trigger does not grow with it and stays near the road.
    std::vector<Vec3> across;
    for (float x = -60; x <= 60.01f; x += step) across.push_back({x, 0, 0});
    m.ribbon(across, 0, f.size, 0.22f, Color(0.45f, 0.65f, 0.8f), ground);
  }
  meshPart(e, &zone.transform(), mud ? "Mud" : "Water", m.build(), look, kPropCull)
      .get<MeshRenderer>()->castShadows = false;
}

// A village beside the road, shown while the truck is near it.
// Fields across the road from a village: strips of crops in turns of
// colour, laid on the ground, each fenced with posts and two rails. A field
// any corner of which comes near a road is left out.
std::shared_ptr<const MeshData> villageFields(const RoadFeature& f, const WorldTable& w) {
  const Vec3 road = f.pose.position;
  const Quat turn = Quat::angleAxis(f.pose.yawDegrees, Vec3::up());
  const float away = f.side >= 0 ? -1.0f : 1.0f;  // the side without houses
  const Color crops[] = {{0.82f, 0.7f, 0.28f}, {0.36f, 0.56f, 0.2f}, {0.55f, 0.42f, 0.24f}, {0.6f, 0.66f, 0.25f}};
  const Color post{0.42f, 0.3f, 0.18f}, rail{0.55f, 0.42f, 0.28f};
  auto ground = [&](float x, float z) {
    Vec3 p = road + turn * Vec3{x, 0, z};
    return w.terrainHeight(p.x, p.z) - road.y;
  };
  MeshBuilder m;
  for (int field = 0; field < 2; ++field) {
    // Along the road each field takes 0.55 of the village's size, and the second starts 0.65 after
    // the first. For a size of 100 they run from -60 to -5 and from 5 to 60, with a 10 m gap
    // between them.
    const float x0 = away * 22, x1 = away * 82, z0 = -f.size * 0.6f + field * f.size * 0.65f, z1 = z0 + f.size * 0.55f;
    bool clear = true;
    // Nine points are tested, the corners, the middles of the edges and the centre, each with a
    // margin of 6 m. One hit drops this field but not the other.
    for (float x : {x0, (x0 + x1) / 2, x1})
      for (float z : {z0, (z0 + z1) / 2, z1}) clear = clear && !w.onRoad(road + turn * Vec3{x, 0, z}, 6);
    if (!clear) continue;
    // On the negative side x0 is the larger (-22 against -82), so the ends are sorted to keep the
    // strip width positive.
    const float lo = std::min(x0, x1), hi = std::max(x0, x1), strip = (hi - lo) / 6;
    // Halving k as an integer gives neighbouring strips the same colour in pairs: the first field
    // uses crops 0, 0, 1, 1, 2, 2 and the second 2, 2, 3, 3, 0, 0.
    for (int k = 0; k < 6; ++k)
      m.groundPatch({}, 0, {lo + k * strip, z0}, {lo + (k + 1) * strip, z1}, 10, 0.08f, crops[(field * 2 + k / 2) % 4],
                    ground);
    // The corners go round the field in order, so each one and its successor bound a side. The y
    // of these points holds the local z.
    const Vec2 corners[] = {{lo, z0}, {hi, z0}, {hi, z1}, {lo, z1}};
    for (int c = 0; c < 4; ++c) {
      const Vec2 a = corners[c], b = corners[(c + 1) % 4];
      const float length = std::hypot(b.x - a.x, b.y - a.y);
      // At least one post, as the count is divided by below. A 60 m side gets 12 posts 5 m apart;
      // its far corner is left to the next side's first post, so corners are not doubled.
      const int posts = std::max(1, static_cast<int>(length / 5));
      for (int i = 0; i < posts; ++i) {
        const float t = static_cast<float>(i) / posts, x = a.x + (b.x - a.x) * t, z = a.y + (b.y - a.y) * t;
        m.box({x, ground(x, z) + 0.6f, z}, {0.14f, 1.2f, 0.14f}, post);
        const float tn = (i + 1.0f) / posts, xn = a.x + (b.x - a.x) * tn, zn = a.y + (b.y - a.y) * tn;
        const Vec3 from{x, ground(x, z), z}, to{xn, ground(xn, zn), zn};
        const Vec3 mid = (from + to) * 0.5f, d = to - from;
        // The rail's long axis is z. It is first tilted to the slope and then turned to its
        // heading; the minus sign makes a rising side lift the far end. Its length is that of the
        // sloping line, so it reaches both posts on a hill.
        const Quat along = Quat::angleAxis(std::atan2(d.x, d.z) / kDegToRad, Vec3::up()) *
                           Quat::angleAxis(-std::atan2(d.y, std::hypot(d.x, d.z)) / kDegToRad, Vec3::right());
        for (float y : {0.55f, 1.0f}) m.box(mid + Vec3{0, y, 0}, {0.06f, 0.1f, d.length()}, rail, along);
      }
    }
  }
  // Null when both fields were left out; village() tests for it before adding a part.
  return m.empty() ? nullptr : m.build();
}

void village(Engine& e, Transform& parent, const RoadFeature& f, const WorldTable& w) {
  Vec3 road = f.pose.position;
  Quat turn = Quat::angleAxis(f.pose.yawDegrees, Vec3::up());
  auto& zone = triggerZone(e, &parent, f.name, road, f.pose.yawDegrees, {f.size * 4, 30, f.size * 4});
  zone.add<ObjectsToggle>();
  auto& houses = child(e, &zone.transform(), "Houses");
  houses.add<GameOver>();
  const Color walls[] = {{0.92f, 0.88f, 0.75f}, {0.82f, 0.62f, 0.48f}, {0.75f, 0.78f, 0.82f}, {0.9f, 0.8f, 0.55f}};
  const Color roofs[] = {{0.6f, 0.2f, 0.15f}, {0.35f, 0.3f, 0.3f}, {0.55f, 0.3f, 0.15f}};
  MeshBuilder m;
  int built = 0;
  // Twelve plots are tried, three deep and four along the road, and building stops at eight
  // houses. The later plots thus stand in for those rejected as on a road. With side 30 and size
  // 90, x is 20, 36 or 52 and z is -45, -15, 15 or 45.
  for (int i = 0; i < 12 && built < 8; ++i) {
    float side = f.side >= 0 ? 1.0f : -1.0f;
    Vec3 local{side * (std::abs(f.side) - 10 + (i % 3) * 16.0f), 0, -f.size / 2 + (i / 3) * (f.size / 3)};
    Vec3 world = road + turn * local;
    if (w.onRoad(world, 9)) continue;  // never on the road
    // The height is read at the middle of the house only; sinking it 0.3 m keeps the walls in the
    // ground on a slight slope.
    local.y = w.terrainHeight(world.x, world.z) - road.y - 0.3f;
    Vec3 size{8 + (i % 2) * 2.0f, 4.5f + (i % 3), 10};
    m.box(local + Vec3{0, size.y / 2, 0}, size, walls[i % 4]);
    m.gable(local + Vec3{0, size.y, 0}, {size.x + 0.6f, 3, size.z + 0.6f}, roofs[i % 3]);
    m.box(local + Vec3{size.x / 2 + 0.03f, 1.2f, 0}, {0.06f, 2.2f, 1.2f}, Color(0.35f, 0.22f, 0.12f));  // door
    for (float dz : {-3.0f, 3.0f}) m.box(local + Vec3{size.x / 2 + 0.03f, size.y * 0.6f, dz}, {0.06f, 1.1f, 1.4f}, Color(0.15f, 0.2f, 0.28f));
    // The collider matches the walls and leaves out the roof. It goes on Houses itself, the object
    // that has GameOver, and is switched off together with the drawn houses.
    solid(houses, local + Vec3{0, size.y / 2, 0}, size);
    ++built;
  }
  meshPart(e, &houses.transform(), "Village", m.build(), Material{"Village " + f.name, Color::white()}, kPropCull);
  houses.setActive(false);  // the zone shows it
  // The fields hang on the zone and not on Houses, so switching Houses off does not hide them.
  if (auto fields = villageFields(f, w))  // in the zone's frame, as the houses
    meshPart(e, &zone.transform(), "Fields", fields, Material{"Fields " + f.name, Color::white()}, kPropCull);
}

void buildFeatures(Engine& e, SceneObject& env, const WorldTable& w) {
  auto& features = child(e, &env.transform(), "Roadside");
  for (const RoadFeature& f : w.features) {
    if (f.kind == "fuel") fuelStation(e, features.transform(), f, w);
    else if (f.kind == "mud" || f.kind == "water") roadZone(e, features.transform(), f, w);
    else if (f.kind == "village") village(e, features.transform(), f, w);
    else if (f.kind == "wood") {
      // Just the zone is made here; the trees come from buildWood, registered as a resource under
      // the same f.name. The zone is three times as wide as the wood: for a size of 100 its sides
      // lie 150 m from the middle and the trees at most 50 m along each axis. Features of any
      // other kind are skipped.
      auto& zone = triggerZone(e, &features.transform(), f.name, f.pose.position, f.pose.yawDegrees,
                               {f.size * 3, 60, f.size * 3});
      zone.add<EnvToggle>();
    }
  }
}

// Stands of trees across the land, each one mesh drawn from afar.
void buildForests(Engine& e, SceneObject& env, const WorldTable& w) {
  auto& forests = child(e, &env.transform(), "Forests");
  // The fixed seed gives the same forests on each build. All stands draw from one sequence, so an
  // added or removed draw, or a changed entry, moves the trees that come after it.
  Random random{12345u};
  int index = 0;
  for (const ForestEntry& f : w.forests) {
    MeshBuilder m;
    // The entry's place is a flat point whose y is the world's z.
    Vec3 centre{f.at.x, w.terrainHeight(f.at.x, f.at.y), f.at.y};
    for (int i = 0; i < f.trees; ++i) {
      // The square root spreads the trees evenly over the disc. Half the radius encloses a quarter
      // of the area, and r falls below it for a quarter of the draws; a plain random radius would
      // crowd the middle.
      float a = random() * 2 * kPi, r = std::sqrt(random()) * f.radius;
      Vec3 at{f.at.x + std::cos(a) * r, 0, f.at.y + std::sin(a) * r};
      if (w.onRoad(at, 12)) continue;
      at.y = w.terrainHeight(at.x, at.z);
      // Keeps trees out of the sea and off the lowest metre of the shore.
      if (at.y < w.terrain->seaLevel + 1) continue;
      tree(m, at - centre, 7 + random() * 7, random);
    }
    auto& stand = child(e, &forests.transform(), "Forest " + std::to_string(++index), centre);
    meshPart(e, &stand.transform(), "Trees", m.build(), Material{"Forest", Color::white()}, 2500);
  }
}

// Scattered trees along every road, clear of the road, the depots and the
// roadside features.
void buildRoadsideTrees(Engine& e, SceneObject& env, const WorldTable& w) {
  auto& rows = child(e, &env.transform(), "RoadsideTrees");
  Random random{777u};
  int index = 0;
  for (const RoadEdge& r : w.roads)
    for (const auto& line : roadPieces(r)) {
      MeshBuilder m;
      Vec3 origin = line.front();
      std::vector<std::pair<Vec3, float>> trunks;  // base and height, in the piece's space
      // Every sixth point gets a chance of a tree on either side, starting at the second because
      // the direction needs the point before. A little under half of the chances are then dropped,
      // which breaks up the rows.
      for (size_t i = 1; i < line.size(); i += 6)
        for (float side : {-1.0f, 1.0f}) {
          if (random() < 0.45f) continue;
          Vec3 dir = (line[i] - line[i - 1]).normalized();
          // The offset is at a right angle to the road. For a road 8 m wide it puts the tree 18 to
          // 48 m from the centre line. That clears this road, but another may pass there, hence
          // the onRoad test after it.
          Vec3 at = line[i] + Vec3{dir.z, 0, -dir.x} * (side * (r.width / 2 + 14 + random() * 30));
          bool clear = !w.onRoad(at, 8);
          for (const RoadFeature& f : w.features) clear = clear && (f.pose.position - at).length() > 45;
          if (!clear) continue;
          at.y = w.terrainHeight(at.x, at.z);
          float height = 7 + random() * 6;
          tree(m, at - origin, height, random);
          trunks.push_back({at - origin, height});
        }
      if (m.empty()) continue;
      auto& piece = child(e, &rows.transform(), "Trees " + std::to_string(++index), origin);
      meshPart(e, &piece.transform(), "Trees", m.build(), Material{"Roadside trees", Color::white()}, 900);
      // Only the lower 40 per cent of a tree is solid: a 10 m tree gets a post 0.6 m wide from 0
      // to 4 m, and its crown can be passed through. The colliders share the piece's one GameOver.
      for (auto [base, height] : trunks) solid(piece, base + Vec3{0, height * 0.2f, 0}, {0.6f, height * 0.4f, 0.6f});
      piece.add<GameOver>();
    }
}

// A wood: trees over its ground, kept off the roads.
SceneObject& buildWood(Engine& e, const RoadFeature& f) {
  const WorldTable& w = worldTable();
  auto& wood = e.createObject(f.name);
  // The wood is moved but not turned, so its local axes are the world's and positions below need
  // no rotation.
  wood.transform().setPosition(f.pose.position);
  MeshBuilder m;
  auto& trunks = child(e, &wood.transform(), "Trunks");
  trunks.add<GameOver>();
  uint32_t seed = 2166136261u;
  // A 32-bit FNV-1a hash of the name, so a wood grows the same trees each time it is loaded, and
  // renaming it changes them. The cast keeps characters above 127 from being sign-extended, which
  // would make the hash depend on whether char is signed.
  for (char c : f.name) seed = (seed ^ static_cast<uint8_t>(c)) * 16777619u;
  Random random{seed};
  // Ninety is the number of tries, not of trees; those on a road are lost. Places fall in a square
  // with f.size as its side, centred on the feature.
  for (int i = 0; i < 90; ++i) {
    Vec3 local{(random() - 0.5f) * f.size, 0, (random() - 0.5f) * f.size};
    Vec3 world = f.pose.position + local;
    if (w.onRoad(world, 6)) continue;
    local.y = w.terrainHeight(world.x, world.z) - f.pose.position.y;
    float height = 6 + random() * 6;
    tree(m, local, height, random);
    solid(trunks, local + Vec3{0, height * 0.2f, 0}, {0.6f, height * 0.4f, 0.6f});
  }
  meshPart(e, &wood.transform(), "Trees", m.build(), Material{"Wood " + f.name, Color::white()}, kPropCull);
  return wood;
}

}  // namespace

// Each call makes a new environment object; the terrain's height grids are shared between calls.
// Roads, roadside features and trees read their heights from the world table, not from the terrain
// object, so they match it as long as both use the same table.
SceneObject& buildEnvironment(Engine& engine) {
  const WorldTable& w = worldTable();
  auto& env = engine.createObject("Environment");
  env.add<GroundSurfaces>();
  buildTerrain(engine, env, w);
  buildRoads(engine, env, w);
  buildDepots(engine, env, w);
  buildFeatures(engine, env, w);
  buildForests(engine, env, w);
  buildRoadsideTrees(engine, env, w);
  return env;
}

// Nothing is built here, only builders are registered. Each wood's builder keeps its own copy of
// the feature, as it runs after this loop has ended. The name is the folder followed by f.name,
// the same name buildFeatures gives the wood's zone.
void registerWorldResources(Engine& engine) {
  engine.registerResource(kEnvironmentResource, buildEnvironment);
  for (const RoadFeature& f : worldTable().features)
    if (f.kind == "wood")
      engine.registerResource(std::string(EnvToggle::kResourceFolder) + f.name,
                              [f](Engine& e) -> SceneObject& { return buildWood(e, f); });
  registerMiniMapRoutes(engine);
}

}  // namespace ov::content
