#include "content/assets/depot_landmarks.h"

#include <cmath>

#include "content/kit/kit.h"
#include "content/kit/sign_text.h"
#include "run/GameOver.h"

namespace ov::content {

namespace {

const Color kFrame{0.9f, 0.9f, 0.88f}, kPane{0.14f, 0.19f, 0.27f}, kPaneSky{0.46f, 0.56f, 0.68f},
    kRollerDoor{0.66f, 0.68f, 0.7f}, kDarkLine{0.25f, 0.26f, 0.28f}, kRubber{0.08f, 0.08f, 0.09f},
    kHazardYellow{0.95f, 0.78f, 0.1f}, kKerb{0.78f, 0.78f, 0.76f}, kPaint{0.95f, 0.95f, 0.92f},
    kRoofGrey{0.36f, 0.37f, 0.4f};

// The warehouse beside every yard: 40 m of front, 14 m deep, 8 m tall, centred this far along the left fence.
constexpr Vec3 kWarehouseSize{40, 8, 14};
constexpr float kWarehouseZ = 5;

// The colours a depot's own buildings and sign take from its theme.
struct ThemeColours {
  Color wall, trim, board;
};
ThemeColours themeColours(const std::string& theme) {
  if (theme == "harbour") return {{0.55f, 0.62f, 0.72f}, {0.15f, 0.3f, 0.55f}, {0.1f, 0.28f, 0.55f}};
  if (theme == "quarry") return {{0.74f, 0.69f, 0.6f}, {0.45f, 0.42f, 0.38f}, {0.4f, 0.36f, 0.32f}};
  if (theme == "farm") return {{0.36f, 0.55f, 0.34f}, {0.9f, 0.88f, 0.8f}, {0.2f, 0.42f, 0.18f}};
  if (theme == "sawmill") return {{0.55f, 0.4f, 0.25f}, {0.3f, 0.2f, 0.12f}, {0.35f, 0.22f, 0.12f}};
  if (theme == "market") return {{0.9f, 0.84f, 0.7f}, {0.7f, 0.22f, 0.16f}, {0.72f, 0.18f, 0.14f}};
  return {{0.78f, 0.78f, 0.75f}, {0.85f, 0.45f, 0.1f}, {0.85f, 0.42f, 0.08f}};  // the oilfield
}

// Scenery of one depot: one merged mesh, and box colliders for what is solid.
struct Site {
  Engine& e;
  SceneObject& depot;
  MeshBuilder mesh;
  SceneObject* solids = nullptr;
  MeshBuilder paint;  // markings on the yard's concrete

  void solidBox(Vec3 center, Vec3 size, Color color, float yaw = 0) {
    mesh.box(center, size, color, Quat::angleAxis(yaw, Vec3::up()));
    if (!solids) {
      solids = &child(e, &depot.transform(), "Buildings");
      solids->add<GameOver>();
    }
    if (yaw == 0) solid(*solids, center, size);
    else {
      auto& o = child(e, &solids->transform(), "Building", center, {0, yaw, 0});
      solid(o, {}, size);
      o.add<GameOver>();
    }
  }
  void house(Vec3 at, Vec3 size, Color wall, Color roof, float yaw = 0) {
    solidBox(at + Vec3{0, size.y / 2, 0}, size, wall, yaw);
    mesh.gable(at + Vec3{0, size.y, 0}, {size.x + 0.6f, size.x * 0.35f, size.z + 0.6f}, roof,
               Quat::angleAxis(yaw, Vec3::up()));
    Quat turn = Quat::angleAxis(yaw, Vec3::up());
    for (float dz : {-size.z * 0.25f, size.z * 0.25f})  // windows on the long sides
      for (float side : {-1.0f, 1.0f})
        mesh.box(at + turn * Vec3{side * (size.x / 2 + 0.03f), size.y * 0.6f, dz}, {0.06f, 1.1f, 1.4f},
                 Color(0.15f, 0.2f, 0.28f), turn);
  }
};

// A window on a wall whose outward side local -z turns to under `turn`, `at`
// the centre of its opening on the wall's face: frame, pane (the sky's light
// in its upper part) and sill.
void window(MeshBuilder& m, Vec3 at, Quat turn, float w, float h) {
  auto on = [&](float x, float y, float out) { return at + turn * Vec3{x, y, -out}; };
  // Flat pieces seen only from outside: a frame, the pane in two bands and a sill.
  auto flat = [&](float x0, float y0, float x1, float y1, float out, Color c) {
    m.quadFacing(on(x0, y0, out), on(x1, y0, out), on(x1, y1, out), on(x0, y1, out), turn * Vec3{0, 0, -1}, c);
  };
  flat(-w / 2 - 0.08f, -h / 2 - 0.08f, w / 2 + 0.08f, h / 2 + 0.08f, 0.02f, kFrame);
  flat(-w / 2, -h / 2, w / 2, h * 0.1f, 0.04f, kPane);
  flat(-w / 2, h * 0.1f, w / 2, h / 2, 0.04f, kPaneSky);
  m.box(on(0, -h / 2 - 0.1f, 0.1f), {w + 0.3f, 0.08f, 0.16f}, kFrame, turn);
}

// A roller door on a wall (as window()): slats, a frame, and a lamp over it.
void rollerDoor(MeshBuilder& m, Vec3 bottom, Quat turn, float w, float h, Color frame) {
  auto on = [&](float x, float y, float out) { return bottom + turn * Vec3{x, y, -out}; };
  m.box(on(0, h / 2, 0.02f), {w, h, 0.04f}, kRollerDoor, turn);
  for (int i = 1; i < 8; ++i) {  // the slats' seams, flat strips
    const float y = h * i / 8;
    m.quadFacing(on(-w / 2, y - 0.02f, 0.045f), on(w / 2, y - 0.02f, 0.045f), on(w / 2, y + 0.02f, 0.045f),
                 on(-w / 2, y + 0.02f, 0.045f), turn * Vec3{0, 0, -1}, kDarkLine);
  }
  for (float x : {-w / 2 - 0.1f, w / 2 + 0.1f}) m.box(on(x, h / 2, 0.05f), {0.2f, h + 0.2f, 0.1f}, frame, turn);
  m.box(on(0, h + 0.15f, 0.05f), {w + 0.4f, 0.3f, 0.1f}, frame, turn);
  m.box(on(0, h + 0.6f, 0.25f), {0.5f, 0.12f, 0.5f}, kDarkLine, turn);  // the dock lamp
}

// One wall of a building, `width` across and `height` tall, its face's centre
// at ground level `base`, with rows of windows (one row per floor of 3.5 m,
// leaving out the ground floor when it has doors).
void windowRows(MeshBuilder& m, Vec3 base, Quat turn, float width, float height, bool groundFloor) {
  const int floors = std::max(1, static_cast<int>(height / 3.5f));
  const int across = std::max(1, static_cast<int>((width - 2) / 3.5f));
  for (int f = groundFloor ? 0 : 1; f < floors; ++f)
    for (int i = 0; i < across; ++i) {
      float x = -width / 2 + (i + 0.5f) * width / across;
      window(m, base + turn * Vec3{x, f * 3.5f + 1.9f, 0}, turn, 1.6f, 1.5f);
    }
  if (!groundFloor && floors == 1)  // a single tall floor: a high row of lights under the eaves
    for (int i = 0; i < across; ++i)
      window(m, base + turn * Vec3{-width / 2 + (i + 0.5f) * width / across, height - 1.1f, 0}, turn, 2.2f, 0.7f);
}

// A flat-roofed building standing on `at` (ground centre), its front
// (local -z) turned by `yaw`: walls with windows, a parapet and roof plant.
// Returns the rotation of its front face, for what goes on it.
Quat building(Site& s, Vec3 at, float yaw, Vec3 size, const ThemeColours& c, bool frontDoors) {
  const Quat r = Quat::angleAxis(yaw, Vec3::up());
  auto P = [&](float x, float y, float z) { return at + r * Vec3{x, y, z}; };
  // A metre of footing into the ground. Turned by a right angle, the walls
  // are still an upright box along the depot's axes: its collider is kept so.
  const float quarterTurns = std::round(yaw / 90);
  const bool square = std::fabs(yaw - quarterTurns * 90) < 0.01f;
  const bool sideways = square && static_cast<int>(std::fabs(quarterTurns)) % 2 == 1;
  const Vec3 walls = sideways ? Vec3{size.z, size.y + 2, size.x} : size + Vec3{0, 2, 0};
  s.solidBox(P(0, size.y / 2 - 1, 0), walls, c.wall, square ? 0 : yaw);
  s.mesh.box(P(0, size.y + 0.05f, 0), {size.x - 0.1f, 0.1f, size.z - 0.1f}, kRoofGrey, r);
  for (float side : {-1.0f, 1.0f}) {
    s.mesh.box(P(0, size.y + 0.3f, side * (size.z / 2 - 0.1f)), {size.x + 0.1f, 0.6f, 0.3f}, c.trim, r);
    s.mesh.box(P(side * (size.x / 2 - 0.1f), size.y + 0.3f, 0), {0.3f, 0.6f, size.z}, c.trim, r);
  }
  s.mesh.box(P(size.x * 0.25f, size.y + 0.7f, size.z * 0.15f), {2.4f, 1.3f, 1.8f}, kRoofGrey, r);  // roof plant
  s.mesh.cylinder(P(-size.x * 0.2f, size.y + 0.6f, 0), 0.5f, 1.1f, kRoofGrey, 8);                  // vent
  s.mesh.box(P(0, 0.25f, 0), {size.x + 0.3f, 0.5f, size.z + 0.3f}, Color(0.55f, 0.55f, 0.53f), r);  // plinth
  const float turns[] = {0, 180, 90, -90};  // front, back, left, right
  for (int face = 0; face < 4; ++face) {
    const Quat t = Quat::angleAxis(yaw + turns[face], Vec3::up());
    const bool front = face == 0, across = face < 2;
    const float width = across ? size.x : size.z, half = (across ? size.z : size.x) / 2;
    windowRows(s.mesh, at + t * Vec3{0, 0, -half}, t, width, size.y, !(front && frontDoors));
  }
  return r;
}

// A warehouse beside the yard with loading bays on its front: a dock at
// trailer height with bumpers and hazard stripes, roller doors, painted bay
// lines running out onto the yard, and a door with a canopy at one end.
void warehouse(Site& s, Vec3 at, float yaw, Vec3 size, const ThemeColours& c, const std::string& name) {
  const Quat r = building(s, at, yaw, size, c, true);
  auto P = [&](float x, float y, float z) { return at + r * Vec3{x, y, z}; };
  const float front = -size.z / 2, dock = 1.2f, bayWidth = 4.5f;
  const int bays = std::max(1, static_cast<int>((size.x - 8) / bayWidth));
  const float x0 = -size.x / 2 + 1;
  s.mesh.box(P(x0 + bays * bayWidth / 2, dock / 2, front - 1), {bays * bayWidth, dock, 2}, Color(0.6f, 0.6f, 0.58f), r);
  for (int i = 0; i < bays; ++i) {
    const float x = x0 + (i + 0.5f) * bayWidth;
    rollerDoor(s.mesh, P(x, dock, front), r, 3.2f, 3.6f, c.trim);
    for (float dx : {-1.9f, 1.9f}) s.mesh.box(P(x + dx, dock - 0.35f, front - 2.1f), {0.35f, 0.5f, 0.25f}, kRubber, r);
    for (int k = 0; k < 6; ++k)  // hazard stripes on the dock's edge
      s.mesh.box(P(x - 1.5f + k * 0.6f, dock - 0.1f, front - 2.01f), {0.3f, 0.2f, 0.02f}, kHazardYellow, r);
    // The bay's lines on the yard, from the dock out.
    for (float dx : {-bayWidth / 2, bayWidth / 2}) {
      Vec3 a = P(x + dx, 0, front - 2 - 6.5f);
      s.paint.box({a.x, 0.06f, a.z}, {0.15f, 0.02f, 13}, kPaint, r);
    }
  }
  // The door at the far end, up three steps, under a canopy.
  const float doorX = x0 + bays * bayWidth + (size.x / 2 - 1 - (x0 + bays * bayWidth)) / 2;
  s.mesh.box(P(doorX, 1.15f, front - 0.03f), {1.2f, 2.3f, 0.08f}, kDarkLine, r);
  s.mesh.box(P(doorX, 2.6f, front - 0.8f), {2.2f, 0.12f, 1.6f}, c.trim, r);
  for (int k = 0; k < 3; ++k) s.mesh.box(P(doorX, 0.1f + k * 0.2f, front - 1.1f + k * 0.3f), {1.6f, 0.2f, 0.4f}, kKerb, r);
  window(s.mesh, P(doorX, 3.8f, front), r, 1.6f, 1.2f);
  // The depot's name along the front, over the doors.
  const float signY = size.y - 0.9f, signWidth = paintedWidth(name, 1.0f) + 1.6f;
  s.mesh.box(P(0, signY, front - 0.1f), {signWidth, 1.5f, 0.14f}, c.board, r);
  paintText(s.mesh, name, P(0, signY, front - 0.17f), yaw, 1.0f, Color(0.97f, 0.97f, 0.95f));
}

// The gate's name board, above its beam, lettered on both faces.
void gateSign(Site& s, const LocationEntry& l, const ThemeColours& c, float gateZ) {
  const float y = 6.6f, height = 1.1f, width = paintedWidth(l.name, height) + 2;
  s.mesh.box({0, y, gateZ}, {width, 1.8f, 0.3f}, c.board, Quat::identity());
  s.mesh.box({0, y + 0.95f, gateZ}, {width + 0.2f, 0.1f, 0.34f}, kHazardYellow, Quat::identity());
  for (float x : {-width / 2 + 1, width / 2 - 1}) s.mesh.box({x, 5.9f, gateZ}, {0.15f, 0.8f, 0.15f}, kDarkLine);
  paintText(s.mesh, l.name, {0, y, gateZ - 0.15f}, 0, height, Color(0.97f, 0.97f, 0.95f));
  paintText(s.mesh, l.name, {0, y, gateZ + 0.15f}, 180, height, Color(0.97f, 0.97f, 0.95f));
}

// Where a point given in world space lies in the depot's own frame.
Vec3 toDepot(const LocationEntry& l, Vec3 world) {
  return Quat::angleAxis(-l.yawDegrees, Vec3::up()) * (world - l.center);
}

// Kerbs along the yard's edge (the gate's opening left free) and painted parking bays by the starts.
void kerbsAndBays(Site& s, const LocationEntry& l, float gate) {
  const float hx = l.yardSize.x / 2 - 0.3f, hz = l.yardSize.z / 2 - 0.3f, k = 0.3f, h = 0.16f;
  const float bay0 = kWarehouseZ - kWarehouseSize.x / 2 - 1, bay1 = kWarehouseZ + kWarehouseSize.x / 2 + 1;
  s.mesh.box({-hx, h / 2, (bay0 - hz) / 2}, {k, h, bay0 + hz}, kKerb);  // open in front of the loading bays
  s.mesh.box({-hx, h / 2, (bay1 + hz) / 2}, {k, h, hz - bay1}, kKerb);
  s.mesh.box({hx, h / 2, 0}, {k, h, 2 * hz}, kKerb);
  s.mesh.box({0, h / 2, hz}, {2 * hx, h, k}, kKerb);
  for (float side : {-1.0f, 1.0f}) s.mesh.box({side * (hx + gate) / 2, h / 2, -hz}, {hx - gate, h, k}, kKerb);
  for (const Pose& start : l.startingPoints)  // a painted box round each starting point
    for (float side : {-1.0f, 1.0f}) {
      Vec3 p = toDepot(l, start.position);
      s.paint.box({p.x + side * 2.2f, 0.06f, p.z}, {0.15f, 0.02f, 11}, kPaint);
      s.paint.box({p.x, 0.06f, p.z + side * 5.5f}, {4.55f, 0.02f, 0.15f}, side > 0 ? kPaint : kHazardYellow);
    }
}

const Color kContainerColors[] = {{0.75f, 0.15f, 0.1f}, {0.1f, 0.35f, 0.7f}, {0.15f, 0.55f, 0.3f},
                                  {0.85f, 0.6f, 0.1f},  {0.5f, 0.5f, 0.52f}, {0.55f, 0.25f, 0.55f}};

void harbour(Site& s) {
  const Color crane(0.95f, 0.7f, 0.1f), steel(0.35f, 0.35f, 0.38f);
  for (float x : {-24.0f, 24.0f}) {  // quay cranes at the water's edge, either side of the trailer's lane
    for (float dx : {-5.0f, 5.0f})
      for (float dz : {40.0f, 52.0f}) s.solidBox({x + dx, 11, dz}, {1.2f, 22, 1.2f}, crane);
    s.mesh.box({x, 22.5f, 52}, {12, 1.5f, 44}, crane);   // boom out over the water
    s.mesh.box({x, 25, 40}, {4, 4, 6}, steel);           // machinery house
    s.mesh.box({x, 18, 62}, {0.2f, 8, 0.2f}, steel);     // hoist cable
  }
  for (int row = 0; row < 4; ++row)  // container stacks
    for (int col = 0; col < 3; ++col) {
      int height = 1 + (row * 3 + col) % 3;
      for (int k = 0; k < height; ++k)
        s.solidBox({42 + col * 6.5f, 1.3f + k * 2.6f, -24 + row * 14.0f}, {2.5f, 2.6f, 12},
                   kContainerColors[(row * 7 + col * 3 + k) % 6]);
    }
  s.mesh.box({-20, 3, 110}, {20, 8, 80}, Color(0.2f, 0.25f, 0.35f));  // a ship at anchor
  s.mesh.box({-20, 10, 135}, {14, 8, 14}, Color(0.92f, 0.92f, 0.9f));
  s.mesh.box({0, 0.5f, 47}, {120, 1, 4}, Color(0.55f, 0.55f, 0.55f));  // quay wall
}

void quarry(Site& s) {
  const Color rock(0.55f, 0.52f, 0.48f), rockDark(0.42f, 0.4f, 0.37f), gravel(0.62f, 0.6f, 0.55f);
  for (int i = 0; i < 7; ++i)  // the cut rock face behind the yard
    s.solidBox({-60 + i * 20.0f, 9 + (i % 3) * 4.0f, 62 + (i % 2) * 6.0f}, {22, 18 + (i % 3) * 8.0f, 16},
               i % 2 ? rock : rockDark, (i % 3 - 1) * 12.0f);
  for (int i = 0; i < 3; ++i) s.mesh.cone({51, 0, -22 + i * 18.0f}, 6 + i, 6 + i, gravel, 12);
  s.mesh.box({44, 5, 26}, {2, 0.6f, 24}, Color(0.3f, 0.3f, 0.32f), Quat::angleAxis(-20, Vec3::right()));  // conveyor
  s.solidBox({44, 3, 38}, {6, 6, 6}, Color(0.8f, 0.55f, 0.1f));  // crusher
}

void farm(Site& s) {
  s.house({47, 0, 12}, {14, 8, 20}, Color(0.65f, 0.12f, 0.1f), Color(0.3f, 0.3f, 0.32f));  // barn
  s.house({45, 0, -25}, {9, 5, 11}, Color(0.92f, 0.88f, 0.78f), Color(0.55f, 0.2f, 0.12f));  // farmhouse
  s.mesh.cylinder({30, 9, 38}, 3.5f, 18, Color(0.75f, 0.75f, 0.78f), 16);  // silo
  s.mesh.cone({30, 18, 38}, 3.7f, 3, Color(0.4f, 0.4f, 0.45f), 16);
  s.solidBox({30, 9, 38}, {4.9f, 18, 4.9f}, Color(0.75f, 0.75f, 0.78f));  // inside the round wall
  const Color crops[] = {{0.85f, 0.72f, 0.25f}, {0.35f, 0.55f, 0.2f}, {0.55f, 0.4f, 0.22f}};
  for (int f = 0; f < 6; ++f)  // fields beyond the fence, in strips
    for (int k = 0; k < 10; ++k)
      s.mesh.box({-110 + (f % 3) * 110.0f + (k - 5) * 9.0f + 4.5f, 0.15f, (f < 3 ? 100.0f : -110.0f)},
                 {8.5f, 0.3f, 80}, crops[(f + k / 4) % 3]);
  for (int i = 0; i < 8; ++i) s.mesh.cylinder({20 + i * 3.2f, 0.75f, -38}, 0.75f, 1.4f, Color(0.85f, 0.75f, 0.35f), 12,
                                              Quat::angleAxis(90, Vec3::forward()));
}

void sawmill(Site& s) {
  s.house({50, 0, 0}, {16, 9, 36}, Color(0.55f, 0.38f, 0.22f), Color(0.35f, 0.35f, 0.38f));  // the mill shed
  s.mesh.cylinder({55, 14, 14}, 0.8f, 10, Color(0.45f, 0.3f, 0.25f), 10);  // chimney
  const Color bark(0.42f, 0.28f, 0.16f), cut(0.8f, 0.65f, 0.42f);
  const Vec3 piles[] = {{50, 0, 26}, {50, 0, 38}, {-50, 0, -30}};  // clear of the starts, the bays and the turn
  for (int pile = 0; pile < 3; ++pile) {
    s.solidBox(piles[pile] + Vec3{0, 1.2f, 0}, {6.4f, 2.4f, 11.6f}, Color(0.3f, 0.2f, 0.1f));
    for (int layer = 0; layer < 3; ++layer)
      for (int k = 0; k < 6 - layer; ++k) {
        Vec3 at = piles[pile] + Vec3{(k - (5 - layer) / 2.0f) * 1.1f, 0.55f + layer * 0.95f, 0};
        s.mesh.cylinder(at, 0.55f, 12, pile == 1 ? cut : bark, 10, Quat::angleAxis(90, Vec3::right()));
      }
  }
  for (int i = 0; i < 4; ++i) s.mesh.box({8 + i * 4.0f, 0.6f, 40}, {3, 1.2f, 5}, cut);  // sawn timber
}

void market(Site& s) {
  const Color awnings[] = {{0.85f, 0.2f, 0.2f}, {0.2f, 0.5f, 0.85f}, {0.95f, 0.75f, 0.15f}, {0.25f, 0.65f, 0.3f}};
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 5; ++i) {  // stalls with striped awnings
      Vec3 at{44 + row * 10.0f, 0, -32 + i * 12.0f};
      s.solidBox(at + Vec3{0, 0.5f, 0}, {4, 1, 6}, Color(0.6f, 0.45f, 0.3f));
      for (float dx : {-1.8f, 1.8f})
        for (float dz : {-2.8f, 2.8f}) s.mesh.box(at + Vec3{dx, 1.4f, dz}, {0.12f, 2.8f, 0.12f}, Color(0.3f, 0.3f, 0.3f));
      s.mesh.box(at + Vec3{0, 2.9f, 0}, {4.6f, 0.15f, 6.6f}, awnings[(row + i) % 4]);
    }
  const Color fronts[] = {{0.9f, 0.85f, 0.7f}, {0.75f, 0.55f, 0.45f}, {0.7f, 0.8f, 0.85f}, {0.85f, 0.75f, 0.5f}};
  for (int i = 0; i < 6; ++i)  // shops along the back
    s.house({-50 + i * 18.0f, 0, 60}, {14, 7 + (i % 3) * 2.0f, 10}, fronts[i % 4], Color(0.5f, 0.22f, 0.15f), 90);
}

void oilfield(Site& s) {
  const Color steel(0.3f, 0.3f, 0.33f), tank(0.85f, 0.85f, 0.82f), rig(0.9f, 0.45f, 0.1f);
  for (int i = 0; i < 3; ++i) {  // pumpjacks
    Vec3 at{47, 0, -30 + i * 24.0f};
    s.solidBox(at + Vec3{0, 0.5f, 0}, {3, 1, 8}, steel);
    s.mesh.box(at + Vec3{0, 3, 0}, {0.5f, 5, 0.8f}, rig, Quat::angleAxis(12, Vec3::right()));
    s.mesh.box(at + Vec3{0, 5.6f, 0.5f}, {0.6f, 0.6f, 8}, rig, Quat::angleAxis(-10, Vec3::right()));
    s.mesh.box(at + Vec3{0, 5.2f, 4.6f}, {0.8f, 2.6f, 1.2f}, steel);  // horse head
    s.mesh.cylinder(at + Vec3{0, 2, -3}, 1.2f, 0.4f, steel, 12, Quat::angleAxis(90, Vec3::forward()));
  }
  for (int i = 0; i < 3; ++i) {  // storage tanks
    Vec3 at{-30 + i * 18.0f, 0, 62};
    s.mesh.cylinder(at + Vec3{0, 5, 0}, 7, 10, tank, 20);
    s.solidBox(at + Vec3{0, 5, 0}, {12, 10, 12}, tank);
  }
  s.mesh.cylinder({55, 12, 40}, 0.5f, 24, steel, 8);  // flare stack
  s.mesh.cone({55, 24, 40}, 0.9f, 2.5f, Color(1, 0.55f, 0.1f), 8);
}

void yardAndFence(Site& s, const LocationEntry& l) {
  const float hx = l.yardSize.x / 2, hz = l.yardSize.z / 2;
  const Color post(0.5f, 0.5f, 0.52f), rail(0.7f, 0.7f, 0.72f);
  auto fence = [&](Vec3 a, Vec3 b) {
    Vec3 d = b - a;
    float len = d.length();
    int posts = std::max(1, static_cast<int>(len / 6));
    for (int i = 0; i <= posts; ++i) s.mesh.box(a + d * (float(i) / posts) + Vec3{0, 0.8f, 0}, {0.15f, 1.6f, 0.15f}, post);
    Vec3 mid = (a + b) * 0.5f + Vec3{0, 1.3f, 0};
    s.mesh.box(mid, {std::abs(d.x) + 0.1f, 0.08f, std::abs(d.z) + 0.1f}, rail);
    s.mesh.box(mid - Vec3{0, 0.6f, 0}, {std::abs(d.x) + 0.1f, 0.08f, std::abs(d.z) + 0.1f}, rail);
  };
  const float gate = 9;  // half the opening the road comes through
  fence({-hx, 0, -hz}, {-gate, 0, -hz});
  fence({gate, 0, -hz}, {hx, 0, -hz});
  fence({-hx, 0, -hz}, {-hx, 0, kWarehouseZ - kWarehouseSize.x / 2 - 1});  // open in front of the loading bays
  fence({-hx, 0, kWarehouseZ + kWarehouseSize.x / 2 + 1}, {-hx, 0, hz});
  fence({hx, 0, -hz}, {hx, 0, hz});
  if (l.theme != "harbour") fence({-hx, 0, hz}, {hx, 0, hz});  // the harbour opens onto the quay
  for (float x : {-gate, gate}) s.mesh.box({x, 2.5f, -hz}, {0.6f, 5, 0.6f}, Color(0.9f, 0.75f, 0.1f));
  s.mesh.box({0, 5.2f, -hz}, {2 * gate + 0.6f, 0.8f, 0.5f}, Color(0.9f, 0.75f, 0.1f));  // the gate's beam
  const ThemeColours colours = themeColours(l.theme);
  gateSign(s, l, colours, -hz);
  kerbsAndBays(s, l, gate);
  // The warehouse outside the left fence, its bays facing the yard (the roads leave by the gate).
  warehouse(s, {-hx - 2 - kWarehouseSize.z / 2, 0, kWarehouseZ}, -90, kWarehouseSize, colours, l.name);
}

}  // namespace

void buildDepot(Engine& e, SceneObject& depot, const LocationEntry& l) {
  Site s{e, depot, {}, nullptr, {}};
  yardAndFence(s, l);
  if (l.theme == "harbour") harbour(s);
  else if (l.theme == "quarry") quarry(s);
  else if (l.theme == "farm") farm(s);
  else if (l.theme == "sawmill") sawmill(s);
  else if (l.theme == "market") market(s);
  else if (l.theme == "oilfield") oilfield(s);
  meshPart(e, &depot.transform(), "Landmarks", s.mesh.build(), Material{"Landmarks " + l.name, Color::white()}, 1500);
  MeshBuilder& yard = s.paint;
  yard.groundPatch({}, 0, {-l.yardSize.x / 2, -l.yardSize.z / 2}, {l.yardSize.x / 2, l.yardSize.z / 2}, 30, 0.04f,
                   Color(0.8f, 0.8f, 0.78f), [](float, float) { return 0.0f; });
  Material paving{"Yard " + l.name, Color::white()};
  paving.texture = SurfaceTexture::Concrete;
  paving.textureScale = 4;
  meshPart(e, &depot.transform(), "Yard", yard.build(), paving);
}

}  // namespace ov::content
