// The fleet's looks. A truck or a trailer is drawn as four meshes: the body
// (paint, trim, steel, rubber, coloured per vertex from the fleet table), its
// glass (dark, with the sky's light painted on its upper half and the sun's
// glint of the metal surface), its lamps (unlit, so lenses and markers read
// as lit in any light) and its small parts (bolts, flaps, handles, wipers),
// which are left out beyond a short distance. Wheels are models of their
// own, as they turn. Only the render meshes live here: colliders, wheel
// mounts, the coupling point and the camera anchors are vehicle_resources'.
#include "content/assets/fleet_models.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "content/kit/kit.h"
#include "platform/engine.h"

namespace ov::content {

namespace {

const Color kChrome{0.82f, 0.83f, 0.86f}, kRubber{0.07f, 0.07f, 0.08f}, kSteel{0.22f, 0.22f, 0.24f},
    kDarkSteel{0.13f, 0.13f, 0.14f}, kAmber{1.0f, 0.62f, 0.1f}, kDimAmber{0.75f, 0.42f, 0.08f}, kRed{0.85f, 0.06f, 0.05f}, kWhiteLens{0.95f, 0.95f, 0.9f},
    kReflectorWhite{0.92f, 0.92f, 0.9f}, kReflectorRed{0.8f, 0.08f, 0.06f};
// Glass from top to bottom: the sky it mirrors, the horizon, the dark cab inside.
const Color kGlassSky{0.52f, 0.62f, 0.74f}, kGlassHorizon{0.3f, 0.37f, 0.46f}, kGlassDark{0.08f, 0.1f, 0.13f};
// Small parts are not drawn beyond this (times the quality level's draw distance).
constexpr float kDetailDistance = 55;

Quat alongZ() { return Quat::angleAxis(90, Vec3::right()); }
Quat alongX() { return Quat::angleAxis(90, Vec3::forward()); }

// The four meshes of one vehicle.
struct VehicleMeshes {
  MeshBuilder body, glass, lamps, detail;
};

// A pane between its lower edge (a0, a1) and upper edge (b1, b0), seen from
// `outward`: the upper part mirrors the sky, the lower part shows the dark
// inside, with the horizon's band between.
void pane(MeshBuilder& m, Vec3 a0, Vec3 a1, Vec3 b1, Vec3 b0, Vec3 outward) {
  auto lerp = [](Vec3 p, Vec3 q, float t) { return p + (q - p) * t; };
  const float cuts[] = {0, 0.42f, 0.58f, 1};
  const Color colours[] = {kGlassDark, kGlassHorizon, kGlassSky};
  for (int i = 0; i < 3; ++i) {
    Vec3 p0 = lerp(a0, b0, cuts[i]), p1 = lerp(a1, b1, cuts[i]), q1 = lerp(a1, b1, cuts[i + 1]),
         q0 = lerp(a0, b0, cuts[i + 1]);
    m.quadFacing(p0, p1, q1, q0, outward, colours[i]);
  }
}

// A mudguard bent round a wheel: short straight pieces along its upper arc.
void mudguard(MeshBuilder& m, Vec3 wheelCentre, float radius, float width, Color color) {
  const int pieces = 4;
  const float r = radius + 0.1f;
  for (int i = 0; i < pieces; ++i) {
    float a = (-65 + 130.0f * (i + 0.5f) / pieces) * kPi / 180;  // 0 is straight up
    Vec3 at = wheelCentre + Vec3{0, std::cos(a) * r, std::sin(a) * r};
    m.box(at, {width, 0.04f, 2 * r * std::sin(65.0f / pieces * kPi / 180) + 0.02f}, color,
          Quat::angleAxis(a * 180 / kPi, Vec3::right()));
  }
}

// A rubber flap hanging behind a wheel, with a steel strip on its top.
void mudFlap(VehicleMeshes& v, float x, float z, float width) {
  v.detail.box({x, 0.6f, z}, {width, 0.8f, 0.03f}, kRubber);
  v.detail.box({x, 1.02f, z}, {width + 0.04f, 0.06f, 0.05f}, kChrome);
}

// A horizontal tank along z with two straps and a cap.
void tank(VehicleMeshes& v, Vec3 at, float radius, float length, Color color) {
  v.body.cylinder(at, radius, length, color, 14, alongZ());
  for (float dz : {-length * 0.3f, length * 0.3f})
    v.detail.cylinder(at + Vec3{0, 0, dz}, radius + 0.015f, 0.06f, kDarkSteel, 10, alongZ());
  v.detail.cylinder(at + Vec3{0, radius + 0.02f, length * 0.15f}, 0.07f, 0.06f, kSteel, 8);
}

// The cab's shape: a side profile (z, y) with its front raked back above the
// grille and its roof edges rounded; `frontAt(y)` is the face's z at a height.
struct CabShape {
  float y0, h, back, front;  // floor, height, rear and front face at the floor
  float rake;                // how far the face leans back at the top of the windscreen
  float windowLow, windowHigh;
  float frontAt(float y) const {
    const float kneeY = y0 + 0.45f * h, topY = y0 + 0.88f * h;
    if (y <= kneeY) return front;
    return front - rake * std::min(1.0f, (y - kneeY) / (topY - kneeY));
  }
  std::vector<Vec2> profile() const {
    const float top = y0 + h, z1 = frontAt(y0 + 0.88f * h);
    return {{back, y0},
            {front, y0},
            {front, y0 + 0.45f * h},
            {z1, y0 + 0.88f * h},
            {z1 - 0.1f, y0 + 0.96f * h},
            {z1 - 0.28f, top},
            {back + 0.14f, top},
            {back, top - 0.14f}};
  }
};

CabShape cabShape(const TruckEntry& t, const TruckLayout& l) {
  CabShape s;
  s.y0 = 1.05f;
  s.h = t.look.cabHeight;
  s.back = l.cabBack;
  const bool bonnet = t.look.cab == "bonnet";
  s.front = bonnet ? l.front - 1.7f : l.front;
  s.rake = bonnet ? 0.35f : 0.2f;
  s.windowLow = s.y0 + (bonnet ? 0.55f : 0.5f) * s.h;
  s.windowHigh = s.y0 + 0.84f * s.h;
  return s;
}

// The windscreen, the door windows and their rubber surrounds.
void cabGlass(VehicleMeshes& v, const CabShape& s) {
  const float a = s.windowLow, b = s.windowHigh, out = 0.015f;
  const float za = s.frontAt(a) + out, zb = s.frontAt(b) + out;
  const Vec3 ahead{0, s.rake / (b - a) * 0.5f, 1};
  v.detail.quadFacing({-1.06f, a - 0.05f, za - 0.006f}, {1.06f, a - 0.05f, za - 0.006f},
                      {1.06f, b + 0.05f, zb - 0.006f}, {-1.06f, b + 0.05f, zb - 0.006f}, ahead, kRubber);
  pane(v.glass, {-1.0f, a, za}, {1.0f, a, za}, {1.0f, b, zb}, {-1.0f, b, zb}, ahead);
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * 1.205f, back = s.front - 1.05f;
    const Vec3 out3{side, 0, 0};
    pane(v.glass, {x, a, back}, {x, a, s.frontAt(a) - 0.14f}, {x, b, s.frontAt(b) - 0.14f}, {x, b, back}, out3);
    // The door's outline and handle.
    for (float z : {back - 0.08f, s.front - 0.05f})
      v.detail.box({x, s.y0 + 0.5f * s.h - 0.2f, z}, {0.012f, 0.8f * s.h, 0.02f}, kDarkSteel);
    v.detail.box({side * 1.215f, a - 0.12f, back + 0.12f}, {0.03f, 0.04f, 0.2f}, kChrome);
  }
}

// Mirrors on arms ahead of the doors, each with its glass facing back and a
// small wide-angle one below.
void mirrors(VehicleMeshes& v, const CabShape& s) {
  const float y = s.windowLow + 0.15f, z = s.frontAt(y) - 0.25f;
  for (float side : {-1.0f, 1.0f}) {
    v.detail.box({side * 1.32f, y + 0.42f, z}, {0.26f, 0.035f, 0.035f}, kChrome);
    v.detail.box({side * 1.32f, y - 0.12f, z}, {0.26f, 0.035f, 0.035f}, kChrome);
    v.body.box({side * 1.47f, y + 0.15f, z}, {0.09f, 0.5f, 0.24f}, kRubber);
    v.body.box({side * 1.46f, y - 0.28f, z}, {0.08f, 0.2f, 0.2f}, kRubber);
    pane(v.glass, {side * 1.49f, y - 0.07f, z - 0.125f}, {side * 1.43f, y - 0.07f, z - 0.125f},
         {side * 1.43f, y + 0.37f, z - 0.125f}, {side * 1.49f, y + 0.37f, z - 0.125f}, {0, 0, -1});
  }
}

// The cabover's face below the windscreen: a grille of slats in a frame, a badge and wipers.
void cabFront(VehicleMeshes& v, const TruckEntry& t, const CabShape& s) {
  const float z = s.front + 0.02f, y0 = s.y0 + 0.1f * s.h, y1 = s.y0 + 0.42f * s.h;
  const Color frame = t.look.chromeBumper ? kChrome : t.look.trim;
  v.body.box({0, (y0 + y1) / 2, z}, {1.7f, y1 - y0, 0.04f}, frame);
  const int slats = 5;
  for (int i = 0; i < slats; ++i)
    v.body.box({0, y0 + (i + 0.5f) * (y1 - y0) / slats, z + 0.02f}, {1.56f, 0.5f * (y1 - y0) / slats, 0.03f},
               kDarkSteel);
  v.detail.box({0, y1 + 0.08f, z + 0.01f}, {0.5f, 0.1f, 0.03f}, kChrome);  // badge
}

void wipers(VehicleMeshes& v, const CabShape& s) {
  const float y = s.windowLow + 0.05f, z = s.frontAt(y) + 0.04f;
  for (float x : {-0.45f, 0.35f})
    v.detail.box({x, y + 0.22f, z}, {0.03f, 0.55f, 0.025f}, kRubber, Quat::angleAxis(-55, Vec3::forward()));
}

// The bonnet with its grille, fenders over the front wheels and round lamp pods.
void bonnet(VehicleMeshes& v, const TruckEntry& t, const TruckLayout& l, const CabShape& s) {
  const float f = l.front, top = s.y0 + 0.5f * s.h;
  v.body.bevelledPrism({{s.front, 1.0f},
                        {f, 1.0f},
                        {f, top - 0.3f},
                        {f - 0.15f, top - 0.12f},
                        {f - 0.5f, top - 0.04f},
                        {s.front, top}},
                       -1.0f, 1.0f, 0.1f, t.look.paint);
  const Color frame = t.look.chromeBumper ? kChrome : t.look.trim;
  const float g0 = 1.12f, g1 = top - 0.34f;
  v.body.box({0, (g0 + g1) / 2, f + 0.02f}, {1.0f, g1 - g0, 0.05f}, frame);
  for (int i = 0; i < 7; ++i)
    v.body.box({-0.39f + i * 0.13f, (g0 + g1) / 2, f + 0.05f}, {0.05f, g1 - g0 - 0.1f, 0.03f}, kDarkSteel);
  v.detail.box({0, g1 + 0.06f, f + 0.01f}, {0.36f, 0.07f, 0.04f}, kChrome);  // badge
  for (float side : {-1.0f, 1.0f})  // the bonnet's side vents
    for (int i = 0; i < 3; ++i) v.detail.box({side * 1.005f, top - 0.45f - i * 0.1f, f - 0.9f}, {0.01f, 0.04f, 0.5f}, kDarkSteel);
}

// The cab and (on a bonnet truck) the bonnet, with their glass, mirrors and roof.
void cab(VehicleMeshes& v, const TruckEntry& t, const TruckLayout& l) {
  const CabShape s = cabShape(t, l);
  const Color paint = t.look.paint, accent = t.look.accent;
  const bool isBonnet = t.look.cab == "bonnet";
  if (isBonnet) bonnet(v, t, l, s);
  else cabFront(v, t, s);
  v.body.bevelledPrism(s.profile(), -1.2f, 1.2f, 0.14f, paint);
  cabGlass(v, s);
  mirrors(v, s);
  wipers(v, s);
  // The livery: a band of the accent colour along each side, and a thin one under it.
  for (float side : {-1.0f, 1.0f}) {
    const float zFront = s.front - 0.16f, zBack = (isBonnet ? l.front - 0.3f : zFront);
    const float zRear = s.back + 0.15f;
    v.body.box({side * 1.203f, s.y0 + 0.3f * s.h, (zFront + zRear) / 2}, {0.01f, 0.12f, zFront - zRear}, accent);
    v.body.box({side * 1.203f, s.y0 + 0.3f * s.h - 0.11f, (zFront + zRear) / 2}, {0.01f, 0.03f, zFront - zRear},
               t.look.trim);
    if (isBonnet)
      v.body.box({side * 1.003f, s.y0 + 0.3f * s.h - 0.1f, (zBack + s.front) / 2}, {0.01f, 0.1f, zBack - s.front},
                 accent);
    // Steps under the door and a grab handle beside it.
    for (float y : {0.62f, 0.95f})
      v.body.box({side * 1.05f, y, s.front - 0.75f}, {0.32f, 0.05f, 0.5f}, kDarkSteel);
    v.detail.cylinder({side * 1.225f, s.y0 + 0.45f * s.h, s.front - 1.15f}, 0.025f, 0.6f, kChrome, 6);
  }
  if (t.look.visor)
    v.body.box({0, s.windowHigh + 0.1f, s.frontAt(s.windowHigh) + 0.12f}, {2.3f, 0.05f, 0.4f}, t.look.trim,
               Quat::angleAxis(-12, Vec3::right()));
  const float roof = s.y0 + s.h;
  if (t.look.roofSpoiler)
    v.body.bevelledPrism({{s.back + 0.1f, roof}, {s.back + 1.7f, roof}, {s.back + 0.45f, roof + 0.72f},
                          {s.back + 0.1f, roof + 0.75f}},
                         -1.15f, 1.15f, 0.1f, paint);
  // Marker lamps along the roof's front edge, on a light bar when the look has one.
  const float zMarkers = s.frontAt(roof) - 0.4f;
  if (t.look.lightBar) {
    v.body.box({0, roof + 0.1f, zMarkers}, {1.9f, 0.08f, 0.18f}, t.look.trim);
    for (float x : {-0.7f, -0.25f, 0.25f, 0.7f}) {
      v.body.cylinder({x, roof + 0.26f, zMarkers + 0.02f}, 0.11f, 0.12f, kChrome, 10, alongZ());
      v.glass.cylinder({x, roof + 0.26f, zMarkers + 0.085f}, 0.085f, 0.01f, kWhiteLens, 10, alongZ());
    }
  }
  for (int i = -2; i <= 2; ++i) v.lamps.box({i * 0.3f, roof + 0.03f, zMarkers + 0.12f}, {0.14f, 0.06f, 0.08f}, kAmber);
  for (float side : {-1.0f, 1.0f}) {  // the cab's corner markers and air horns
    v.lamps.box({side * 1.21f, s.y0 + 0.28f * s.h, s.front - 0.2f}, {0.03f, 0.06f, 0.14f}, kAmber);
    v.detail.cylinder({side * 0.4f, roof + 0.07f, s.back + 0.6f}, 0.05f, 0.45f, kChrome, 8, alongZ());
  }
}

// Frame rails, bumper, tanks, stacks, fifth wheel, mudguards, flaps and rear lamps.
void chassis(VehicleMeshes& v, const TruckEntry& t, const TruckLayout& l) {
  const Color bumper = t.look.chromeBumper ? kChrome : t.look.trim;
  const float mid = (l.front + l.rear) / 2, length = l.front - l.rear;
  for (float x : {-0.42f, 0.42f}) v.body.box({x, 0.95f, mid}, {0.14f, 0.3f, length}, kSteel);  // frame rails
  for (int i = 0; i < 4; ++i) v.body.box({0, 0.95f, l.rear + 0.3f + i * (length - 0.6f) / 3}, {0.72f, 0.16f, 0.1f}, kDarkSteel);
  // The bumper: a rounded bar across the front, with fog lamps and a number plate.
  v.body.bevelledPrism({{l.front - 0.12f, 0.64f}, {l.front + 0.12f, 0.67f}, {l.front + 0.17f, 0.82f},
                        {l.front + 0.13f, 0.98f}, {l.front - 0.12f, 1.0f}},
                       -1.25f, 1.25f, 0.06f, bumper);
  for (float x : {-0.8f, 0.8f}) {  // headlamp housings where the switched lamps light up
    v.body.box({x, 1.12f, l.front + 0.06f}, {0.46f, 0.26f, 0.08f}, kChrome);
    pane(v.glass, {x - 0.2f, 1.0f, l.front + 0.105f}, {x + 0.2f, 1.0f, l.front + 0.105f},
         {x + 0.2f, 1.24f, l.front + 0.105f}, {x - 0.2f, 1.24f, l.front + 0.105f}, {0, 0, 1});
    v.body.box({x * 1.44f, 1.3f, l.front + 0.07f}, {0.17f, 0.14f, 0.05f}, kDimAmber);  // indicator lenses
    v.glass.cylinder({x * 1.1f, 0.78f, l.front + 0.17f}, 0.07f, 0.02f, kWhiteLens, 10, alongZ());  // fog lamps
  }
  v.detail.box({0, 0.8f, l.front + 0.175f}, {0.52f, 0.12f, 0.015f}, kReflectorWhite);  // number plate
  // Tanks beside the frame: one, or one each side on the long trucks (a battery box otherwise).
  const float tankZ = l.cabBack - 0.7f;
  tank(v, {-1.0f, 0.82f, tankZ}, 0.3f, 1.1f, kChrome);
  if (t.look.length > 7.5f) tank(v, {1.0f, 0.82f, tankZ}, 0.3f, 1.1f, kChrome);
  else v.body.box({0.95f, 0.85f, tankZ}, {0.5f, 0.5f, 0.8f}, kDarkSteel);
  v.detail.cylinder({0.55f, 0.7f, tankZ + 0.1f}, 0.13f, 0.9f, kSteel, 10, alongZ());  // air tank
  for (int i = 0; i < t.look.exhaustStacks; ++i) {
    const float x = t.look.exhaustStacks == 1 ? 1.1f : (i ? 1.1f : -1.1f);
    const float top = 1.05f + t.look.cabHeight + 0.9f, z = l.cabBack - 0.12f;
    v.body.cylinder({x, (1.0f + top) / 2, z}, 0.08f, top - 1.0f, kChrome, 10);
    v.body.cylinder({x, top - 0.3f, z}, 0.1f, 0.5f, kSteel, 10);  // heat shield
    v.detail.cylinder({x, top + 0.03f, z - 0.02f}, 0.085f, 0.1f, kChrome, 10, Quat::angleAxis(-25, Vec3::right()));
    v.detail.box({x * 0.93f, top - 1.2f, z + 0.08f}, {0.14f, 0.06f, 0.12f}, kDarkSteel);  // bracket to the cab
  }
  // The fifth wheel: a round plate with its throat open to the rear, on brackets.
  const Vec3 fifth = t.fifthWheel();
  v.body.cylinder({0, fifth.y - 0.08f, fifth.z}, 0.55f, 0.1f, Color(0.12f, 0.12f, 0.12f), 16);
  for (float x : {-0.17f, 0.17f})
    v.body.box({x, fifth.y - 0.025f, fifth.z - 0.42f}, {0.09f, 0.03f, 0.36f}, kDarkSteel,
               Quat::angleAxis(x < 0 ? -18.0f : 18.0f, Vec3::up()));
  for (float x : {-0.45f, 0.45f}) v.body.box({x, fifth.y - 0.2f, fifth.z}, {0.12f, 0.18f, 0.5f}, kSteel);
  v.detail.box({0.6f, fifth.y - 0.12f, fifth.z + 0.15f}, {0.3f, 0.04f, 0.04f}, kRed);  // release handle
  // Mudguards round every wheel (paint over the steering ones), flaps behind the last axle.
  for (const AxleLayout& a : l.axles)
    for (float x : {-l.halfTrack, l.halfTrack})
      mudguard(v.body, {x, l.wheelRadius, a.z}, l.wheelRadius, 0.5f, a.steering ? t.look.paint : kDarkSteel);
  const float flapZ = l.axles.back().z - l.wheelRadius - 0.25f;
  for (float x : {-l.halfTrack, l.halfTrack}) mudFlap(v, x, flapZ, 0.5f);
  if (t.look.cab == "cabover")
    for (float x : {-l.halfTrack, l.halfTrack}) mudFlap(v, x, l.axles.front().z - l.wheelRadius - 0.2f, 0.45f);
  // The rear: a lamp bar with tail, brake and marker lamps, and the under-run bar.
  v.body.box({0, 1.0f, l.rear + 0.02f}, {2.4f, 0.26f, 0.06f}, kDarkSteel);
  for (float side : {-1.0f, 1.0f}) {
    v.lamps.box({side * 1.05f, 1.0f, l.rear - 0.015f}, {0.3f, 0.14f, 0.02f}, kRed);  // tail lamps
    v.glass.box({side * 0.65f, 1.0f, l.rear - 0.015f}, {0.14f, 0.11f, 0.02f}, kWhiteLens);
    v.lamps.box({side * 1.21f, 0.9f, l.rear + 0.2f}, {0.03f, 0.06f, 0.1f}, kAmber);  // side markers
  }
  v.body.box({0, 0.68f, l.rear + 0.05f}, {2.2f, 0.12f, 0.12f}, kSteel);
  for (float x : {-0.8f, 0.8f}) v.body.box({x, 0.8f, l.rear + 0.1f}, {0.08f, 0.24f, 0.08f}, kSteel);
  v.detail.box({0, 0.68f, l.rear - 0.015f}, {2.0f, 0.05f, 0.01f}, kReflectorRed);
}

std::shared_ptr<const MeshData> wheelMesh(float radius) {
  static std::map<float, std::shared_ptr<const MeshData>> cache;
  auto& mesh = cache[radius];
  if (!mesh) {
    MeshBuilder m;
    m.cylinder({}, radius, 0.4f, kRubber, 18, alongX());
    m.cylinder({}, radius * 0.64f, 0.41f, kChrome, 14, alongX());
    m.cylinder({}, radius * 0.22f, 0.46f, kSteel, 8, alongX());
    for (int i = 0; i < 6; ++i) {  // wheel nuts, so the turning shows
      float a = i * kPi / 3;
      m.box({0, std::cos(a) * radius * 0.36f, std::sin(a) * radius * 0.36f}, {0.45f, 0.045f, 0.045f}, kSteel);
    }
    mesh = m.build();
  }
  return mesh;
}

// Strips of red and white reflective tape along a trailer's side at `x`, from z0 to z1.
void reflectiveStrip(VehicleMeshes& v, float x, float y, float z0, float z1) {
  const float piece = 0.45f;
  int i = 0;
  for (float z = z0; z + piece <= z1; z += piece, ++i)
    v.detail.box({x, y, z + piece / 2}, {0.012f, 0.05f, piece - 0.02f}, i % 2 ? kReflectorWhite : kReflectorRed);
}

// Landing legs ahead of the axles: two legs with feet, a brace and the crank.
void landingGear(VehicleMeshes& v, float z, float top) {
  for (float x : {-0.9f, 0.9f}) {
    v.body.box({x, (top + 0.45f) / 2, z}, {0.17f, top - 0.45f, 0.17f}, kSteel);
    v.body.box({x, 0.35f, z}, {0.12f, 0.3f, 0.12f}, kDarkSteel);  // the inner leg
    v.body.box({x, 0.18f, z}, {0.34f, 0.06f, 0.34f}, kDarkSteel);  // the foot
  }
  v.body.box({0, 0.85f, z}, {1.8f, 0.08f, 0.08f}, kSteel, Quat::angleAxis(14, Vec3::forward()));  // brace
  v.detail.box({1.08f, 0.95f, z}, {0.28f, 0.04f, 0.04f}, kSteel);                                 // crank
  v.detail.box({1.22f, 0.85f, z}, {0.04f, 0.2f, 0.04f}, kSteel);
}

void trailerBody(VehicleMeshes& v, const TrailerEntry& t, const TrailerLayout& l) {
  const Color deck{0.45f, 0.33f, 0.2f}, paint = t.paint;
  const float z0 = -5.5f, z1 = 5.0f, mid = (z0 + z1) / 2;
  MeshBuilder& m = v.body;
  if (t.body == "lowboy") {
    m.bevelledPrism({{2.5f, 1.34f}, {5.0f, 1.34f}, {5.0f, 1.56f}, {2.5f, 1.56f}}, -1.25f, 1.25f, 0.05f, paint);  // gooseneck
    m.box({0, 1.2f, 2.35f}, {2.5f, 0.5f, 0.35f}, paint, Quat::angleAxis(35, Vec3::right()));
    m.box({0, l.loadCenter.y - 0.1f, l.loadCenter.z}, {2.5f, 0.2f, l.deckLength}, deck);  // well
    for (float x : {-1.2f, 1.2f}) m.box({x, l.loadCenter.y - 0.1f, l.loadCenter.z}, {0.12f, 0.34f, l.deckLength}, paint);
    m.bevelledPrism({{-5.8f, 1.34f}, {-2.9f, 1.34f}, {-2.9f, 1.56f}, {-5.8f, 1.56f}}, -1.25f, 1.25f, 0.05f, paint);
    for (float x : {-1.27f, 1.27f}) reflectiveStrip(v, x, l.loadCenter.y - 0.12f, l.loadCenter.z - l.deckLength / 2 + 0.1f,
                                                    l.loadCenter.z + l.deckLength / 2 - 0.1f);
    for (float x : {-1.2f, 1.2f})  // tie-down rings along the well
      for (int i = 0; i < 4; ++i)
        v.detail.box({x, l.loadCenter.y + 0.08f, l.loadCenter.z - 2.1f + i * 1.4f}, {0.14f, 0.05f, 0.05f}, kChrome);
  } else {
    m.box({0, 1.4f, mid}, {2.5f, 0.2f, z1 - z0}, deck);
    m.box({0, 1.2f, mid}, {0.9f, 0.25f, z1 - z0}, kSteel);  // main beams
    for (float x : {-1.22f, 1.22f}) m.box({x, 1.38f, mid}, {0.1f, 0.3f, z1 - z0}, paint);  // side rails
    for (int i = 0; i < 10; ++i) m.box({0, 1.22f, z0 + 0.5f + i * 1.05f}, {2.3f, 0.12f, 0.1f}, kDarkSteel);  // cross members
    m.box({0, 2.0f, z1 - 0.05f}, {2.5f, 1.2f, 0.1f}, paint);  // headboard
    for (int i = 0; i < 4; ++i) m.box({0, 1.6f + i * 0.27f, z1 - 0.11f}, {2.4f, 0.05f, 0.03f}, kSteel);
    for (float x : {-1.28f, 1.28f}) reflectiveStrip(v, x, 1.3f, z0 + 0.1f, z1 - 0.1f);
    if (t.body == "dropside") {
      for (float x : {-1.21f, 1.21f}) {
        m.box({x, 1.85f, mid}, {0.07f, 0.7f, z1 - z0}, paint);
        m.box({x * 1.01f, 2.2f, mid}, {0.08f, 0.06f, z1 - z0}, kChrome);  // top rail
        for (int i = 0; i <= 5; ++i) m.box({x * 1.02f, 1.85f, z0 + i * (z1 - z0) / 5}, {0.06f, 0.74f, 0.1f}, kChrome);
        for (int i = 0; i < 5; ++i)  // the side's hinges and latches
          v.detail.box({x * 1.035f, 1.6f, z0 + (i + 0.5f) * (z1 - z0) / 5}, {0.03f, 0.08f, 0.16f}, kDarkSteel);
      }
      m.box({0, 1.85f, z0 + 0.04f}, {2.5f, 0.7f, 0.07f}, paint);  // tail gate
      m.box({0, 2.2f, z0 + 0.02f}, {2.52f, 0.06f, 0.09f}, kChrome);
    } else {
      for (int i = 0; i <= 8; ++i)  // stake pockets along the rails
        for (float x : {-1.28f, 1.28f}) m.box({x, 1.38f, z0 + 0.3f + i * (z1 - z0 - 0.6f) / 8}, {0.05f, 0.22f, 0.12f}, kSteel);
      for (float x : {-1.2f, 1.2f})
        for (int i = 0; i < 3; ++i) v.detail.box({x, 1.56f, z0 + 1.5f + i * 3.2f}, {0.08f, 0.12f, 0.25f}, kDarkSteel);
    }
    // A toolbox and a spare wheel under the deck, between the legs and the axles.
    m.box({-0.9f, 1.0f, -0.9f}, {0.5f, 0.45f, 0.9f}, kDarkSteel);
    m.cylinder({0.3f, 0.95f, -1.4f}, 0.45f, 0.3f, kRubber, 12, alongX());
  }
  landingGear(v, 2.6f, t.body == "lowboy" ? 1.3f : 1.3f);
  // Side guards between the legs and the wheels, on the long trailers.
  if (t.body != "lowboy")
    for (float x : {-1.18f, 1.18f})
      for (float y : {0.75f, 1.0f}) m.box({x, y, 0.2f}, {0.05f, 0.1f, 3.6f}, kSteel);
  const float axleMid = (l.axleZ.front() + l.axleZ.back()) / 2, spread = std::abs(l.axleZ.front() - l.axleZ.back());
  for (float x : {-l.halfTrack, l.halfTrack}) {
    m.box({x, l.wheelRadius * 2 + 0.28f, axleMid}, {0.5f, 0.06f, spread + 1.3f}, kDarkSteel);  // wheel arch
    m.box({x, l.wheelRadius * 2 + 0.12f, axleMid}, {0.48f, 0.28f, 0.04f}, kDarkSteel);
    mudFlap(v, x, l.axleZ.back() - l.wheelRadius - 0.25f, 0.5f);
  }
  // The rear: a lamp bar with tail lamps, markers and the under-run bar.
  const float rearZ = t.body == "lowboy" ? -5.8f : z0;
  m.box({0, 1.2f, rearZ + 0.03f}, {2.5f, 0.24f, 0.06f}, kDarkSteel);
  for (float side : {-1.0f, 1.0f}) {
    v.lamps.box({side * 0.95f, 1.2f, rearZ - 0.01f}, {0.34f, 0.16f, 0.03f}, kRed);
    v.lamps.box({side * 0.55f, 1.2f, rearZ - 0.01f}, {0.14f, 0.12f, 0.03f}, kAmber);
    v.lamps.box({side * 1.24f, 1.45f, rearZ + 0.02f}, {0.04f, 0.08f, 0.08f}, kRed);  // corner markers
    for (int i = 0; i < 4; ++i) {  // amber markers along the side rail
      if (t.body == "lowboy")
        v.lamps.box({side * 1.27f, l.loadCenter.y - 0.1f, l.loadCenter.z - 2.1f + i * 1.4f}, {0.02f, 0.07f, 0.1f}, kAmber);
      else v.lamps.box({side * 1.285f, 1.46f, rearZ + 1.5f + i * 2.6f}, {0.02f, 0.07f, 0.1f}, kAmber);
    }
  }
  m.box({0, 0.75f, rearZ + 0.1f}, {2.2f, 0.12f, 0.1f}, kSteel);  // under-run bar
  v.detail.box({0, 0.75f, rearZ + 0.045f}, {2.1f, 0.06f, 0.01f}, kReflectorRed);
  for (float x : {-0.85f, 0.85f}) m.box({x, 0.95f, rearZ + 0.12f}, {0.08f, 0.35f, 0.08f}, kSteel);
}

}  // namespace

TruckLayout truckLayout(const TruckEntry& t) {
  TruckLayout l;
  l.front = t.look.length / 2;
  l.rear = -t.look.length / 2;
  bool bonnet = t.look.cab == "bonnet";
  l.cabBack = l.front - (bonnet ? 3.6f : 2.0f);
  l.axles.push_back({l.front - (bonnet ? 1.25f : 1.0f), true});
  float rearZ = t.fifthWheel().z;
  if (t.look.axles == 2) l.axles.push_back({rearZ, false});
  else {
    l.axles.push_back({rearZ + 0.65f, false});
    l.axles.push_back({rearZ - 0.65f, false});
  }
  return l;
}

TrailerLayout trailerLayout(const TrailerEntry& t) {
  TrailerLayout l;
  if (t.body == "lowboy") {
    l.axleZ = {-3.85f, -5.0f};
    l.deckLength = 5.6f;
    l.loadCenter = {0, 1.05f, -0.2f};
  } else {
    l.axleZ = {-3.0f, -4.3f};
    l.deckLength = 10.5f;
    l.loadCenter = {0, 1.5f, -0.5f};
  }
  return l;
}

namespace {
// The vehicle's meshes under `root`: "Body", "Glass", "Lamps" and "Details".
void addMeshes(Engine& e, SceneObject& root, VehicleMeshes& v, const std::string& name) {
  meshPart(e, &root.transform(), "Body", v.body.build(), Material{"Body " + name, Color::white()});
  Material glass{"Glass " + name, Color::white()};
  glass.texture = SurfaceTexture::Metal;  // the sun's glint off the glass
  glass.textureScale = 40;                // so wide that its ridges are not seen
  // Inside the body's outline: its shadow would add nothing.
  meshPart(e, &root.transform(), "Glass", v.glass.build(), glass).get<MeshRenderer>()->castShadows = false;
  Material lamps{"Lamps " + name, Color::white()};
  lamps.unlit = true;
  SceneObject& lit = meshPart(e, &root.transform(), "Lamps", v.lamps.build(), lamps, kDetailDistance * 3);
  lit.get<MeshRenderer>()->castShadows = false;
  SceneObject& small = meshPart(e, &root.transform(), "Details", v.detail.build(),
                                Material{"Details " + name, Color::white()}, kDetailDistance);
  small.get<MeshRenderer>()->castShadows = false;
}
}  // namespace

void addTruckBody(Engine& e, SceneObject& root, const TruckEntry& truck) {
  TruckLayout l = truckLayout(truck);
  VehicleMeshes v;
  chassis(v, truck, l);
  cab(v, truck, l);
  addMeshes(e, root, v, truck.label);
}

void addTrailerBody(Engine& e, SceneObject& root, const TrailerEntry& trailer) {
  VehicleMeshes v;
  trailerBody(v, trailer, trailerLayout(trailer));
  addMeshes(e, root, v, trailer.name);
}

SceneObject& addWheelModel(Engine& e, Transform& parent, const std::string& name, Vec3 at, float radius, bool left) {
  SceneObject& pivot = child(e, &parent, name, at);
  SceneObject& tyre = meshPart(e, &pivot.transform(), "Tyre", wheelMesh(radius), Material{"Tyre", Color::white()}, 250);
  if (left) tyre.transform().setLocalEulerAngles({0, 180, 0});  // the rim faces out on both sides
  return pivot;
}

namespace {
// A display model: the body and a still wheel at every axle end.
SceneObject& displayModel(Engine& e, const std::string& name, const std::vector<float>& axleZ, float halfTrack,
                          float radius, const std::function<void(SceneObject&)>& body) {
  SceneObject& root = e.createObject(name);
  body(root);
  int i = 0;
  for (float z : axleZ)
    for (float x : {-halfTrack, halfTrack})
      addWheelModel(e, root.transform(), "Wheel " + std::to_string(++i), {x, radius, z}, radius, x < 0);
  return root;
}
}  // namespace

SceneObject& buildTruckModel(Engine& e, int number) {
  const TruckEntry& truck = truckEntry(number);
  TruckLayout l = truckLayout(truck);
  std::vector<float> axles;
  for (const AxleLayout& a : l.axles) axles.push_back(a.z);
  return displayModel(e, "Truck Model (" + std::to_string(number) + ")", axles, l.halfTrack, l.wheelRadius,
                      [&](SceneObject& root) { addTruckBody(e, root, truck); });
}

SceneObject& buildTrailerModel(Engine& e, int number) {
  const TrailerEntry& trailer = trailerEntry(number);
  TrailerLayout l = trailerLayout(trailer);
  return displayModel(e, "Trailer Model (" + std::to_string(number) + ")", l.axleZ, l.halfTrack, l.wheelRadius,
                      [&](SceneObject& root) { addTrailerBody(e, root, trailer); });
}

}  // namespace ov::content
