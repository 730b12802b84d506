// The fleet's looks. A truck's body is one mesh: chassis, bevelled cab with
// its windows, grille, bumper, tanks, stacks, mudguards, mirrors and lamp
// housings, all coloured per vertex from the fleet table. Wheels are models
// of their own, as they turn.
#include "content/assets/fleet_models.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "content/kit/kit.h"
#include "platform/engine.h"

namespace ov::content {

namespace {

const Color kChrome{0.82f, 0.83f, 0.86f}, kGlass{0.12f, 0.18f, 0.24f}, kRubber{0.07f, 0.07f, 0.08f},
    kSteel{0.22f, 0.22f, 0.24f}, kLens{0.9f, 0.9f, 0.85f}, kRedLens{0.55f, 0.05f, 0.05f};

Quat alongZ() { return Quat::angleAxis(90, Vec3::right()); }
Quat alongX() { return Quat::angleAxis(90, Vec3::forward()); }

// The cab (and bonnet) with windows on its front and sides.
void cab(MeshBuilder& m, const TruckEntry& t, const TruckLayout& l) {
  const float h = t.look.cabHeight, y0 = 1.05f, f = l.front;
  const Color paint = t.look.paint;
  float cabFront = f;
  if (t.look.cab == "bonnet") {
    cabFront = f - 1.7f;
    m.bevelledPrism({{f - 1.7f, 1.0f}, {f, 1.0f}, {f, 1.8f}, {f - 0.25f, 2.05f}, {f - 1.7f, 2.1f}}, -1.0f, 1.0f, 0.1f,
                    paint);
    m.box({0, 1.45f, f + 0.02f}, {1.3f, 0.62f, 0.04f}, kChrome);  // grille
    for (int i = 0; i < 5; ++i) m.box({0, 1.2f + i * 0.12f, f + 0.045f}, {1.22f, 0.03f, 0.02f}, kSteel);
  } else {
    m.box({0, y0 + 0.2f * h, f + 0.02f}, {1.5f, 0.3f * h, 0.04f}, t.look.chromeBumper ? kChrome : t.look.trim);
  }
  m.bevelledPrism({{l.cabBack, y0}, {cabFront, y0}, {cabFront, y0 + 0.85f * h}, {cabFront - 0.3f, y0 + h},
                   {l.cabBack, y0 + h}},
                  -1.2f, 1.2f, 0.12f, paint);
  m.box({0, y0 + 0.63f * h, cabFront + 0.012f}, {2.0f, 0.36f * h, 0.03f}, kGlass);  // windscreen
  for (float x : {-1.212f, 1.212f}) {
    m.box({x, y0 + 0.62f * h, cabFront - 0.55f}, {0.03f, 0.34f * h, 0.8f}, kGlass);     // door window
    m.box({x, y0 + 0.22f * h, (cabFront + l.cabBack) / 2}, {0.02f, 0.08f, cabFront - l.cabBack - 0.3f},
          t.look.trim);                                                                 // stripe
    m.box({x * 1.12f, y0 + 0.62f * h, cabFront - 0.25f}, {0.07f, 0.42f, 0.2f}, kRubber);  // mirror
    m.box({x * 1.06f, y0 + 0.75f * h, cabFront - 0.3f}, {0.16f, 0.03f, 0.03f}, kChrome);  // mirror arm
    m.box({x * 0.95f, 0.62f, cabFront - 0.8f}, {0.3f, 0.08f, 0.5f}, kSteel);              // step
  }
  if (t.look.roofSpoiler)
    m.box({0, y0 + h + 0.32f, l.cabBack + 0.55f}, {2.2f, 0.62f, 1.0f}, paint, Quat::angleAxis(-18, Vec3::right()));
  m.box({0, y0 + h + 0.06f, cabFront - 0.45f}, {1.6f, 0.1f, 0.22f}, t.look.trim);  // roof lamp bar
  for (int i = -2; i <= 2; ++i) m.box({i * 0.3f, y0 + h + 0.13f, cabFront - 0.42f}, {0.14f, 0.06f, 0.08f}, kLens);
}

void chassis(MeshBuilder& m, const TruckEntry& t, const TruckLayout& l) {
  const Color bumper = t.look.chromeBumper ? kChrome : t.look.trim;
  m.box({0, 0.95f, (l.front + l.rear) / 2}, {1.1f, 0.3f, l.front - l.rear}, kSteel);
  m.box({0, 0.82f, l.front + 0.06f}, {2.45f, 0.32f, 0.22f}, bumper);
  for (float x : {-0.8f, 0.8f}) m.box({x, 1.12f, l.front + 0.075f}, {0.42f, 0.22f, 0.05f}, kLens);  // headlamps
  for (float x : {-1.05f, 1.05f}) m.box({x, 1.0f, l.rear - 0.02f}, {0.36f, 0.18f, 0.05f}, kRedLens);
  m.box({0, 0.75f, l.rear + 0.05f}, {2.2f, 0.12f, 0.1f}, kSteel);  // under-run bar
  // Tanks beside the frame: one, or one each side on the long trucks.
  m.cylinder({-1.0f, 0.82f, l.cabBack - 0.7f}, 0.3f, 1.1f, kChrome, 14, alongZ());
  if (t.look.length > 7.5f) m.cylinder({1.0f, 0.82f, l.cabBack - 0.7f}, 0.3f, 1.1f, kChrome, 14, alongZ());
  for (int i = 0; i < t.look.exhaustStacks; ++i) {
    float x = t.look.exhaustStacks == 1 ? 1.1f : (i ? 1.1f : -1.1f);
    float top = 1.05f + t.look.cabHeight + 0.9f;
    m.cylinder({x, (1.0f + top) / 2, l.cabBack - 0.12f}, 0.08f, top - 1.0f, kChrome, 10);
    m.cylinder({x, top - 0.3f, l.cabBack - 0.12f}, 0.1f, 0.5f, kSteel, 10);  // heat shield
  }
  Vec3 fifth = t.fifthWheel();
  m.cylinder({0, fifth.y - 0.08f, fifth.z}, 0.55f, 0.1f, Color(0.12f, 0.12f, 0.12f), 16);
  for (const AxleLayout& a : l.axles)
    for (float x : {-l.halfTrack, l.halfTrack})
      m.box({x, l.wheelRadius * 2 + 0.27f, a.z}, {0.46f, 0.06f, a.steering ? 1.2f : 1.15f}, a.steering ? t.look.paint : kSteel);
}

std::shared_ptr<const MeshData> wheelMesh(float radius) {
  static std::map<float, std::shared_ptr<const MeshData>> cache;
  auto& mesh = cache[radius];
  if (!mesh) {
    MeshBuilder m;
    m.cylinder({}, radius, 0.4f, kRubber, 18, alongX());
    m.cylinder({}, radius * 0.62f, 0.42f, kChrome, 14, alongX());
    m.cylinder({}, radius * 0.22f, 0.46f, kSteel, 8, alongX());
    for (int i = 0; i < 6; ++i) {  // wheel nuts, so the turning shows
      float a = i * kPi / 3;
      m.box({0, std::cos(a) * radius * 0.4f, std::sin(a) * radius * 0.4f}, {0.47f, 0.05f, 0.05f}, kSteel);
    }
    mesh = m.build();
  }
  return mesh;
}

void trailerBody(MeshBuilder& m, const TrailerEntry& t, const TrailerLayout& l) {
  const Color deck{0.45f, 0.33f, 0.2f}, paint = t.paint;
  const float z0 = -5.5f, z1 = 5.0f, mid = (z0 + z1) / 2;
  if (t.body == "lowboy") {
    m.box({0, 1.45f, 3.75f}, {2.5f, 0.22f, 2.5f}, paint);                 // gooseneck
    m.box({0, 1.2f, 2.35f}, {2.5f, 0.5f, 0.35f}, paint, Quat::angleAxis(35, Vec3::right()));
    m.box({0, l.loadCenter.y - 0.1f, l.loadCenter.z}, {2.5f, 0.2f, l.deckLength}, deck);  // well
    for (float x : {-1.2f, 1.2f}) m.box({x, l.loadCenter.y - 0.1f, l.loadCenter.z}, {0.12f, 0.34f, l.deckLength}, paint);
    m.box({0, 1.45f, -4.35f}, {2.5f, 0.22f, 2.9f}, paint);                // over the axles
  } else {
    m.box({0, 1.4f, mid}, {2.5f, 0.2f, z1 - z0}, deck);
    m.box({0, 1.2f, mid}, {0.9f, 0.25f, z1 - z0}, kSteel);  // main beams
    for (float x : {-1.22f, 1.22f}) m.box({x, 1.38f, mid}, {0.1f, 0.3f, z1 - z0}, paint);
    m.box({0, 2.0f, z1 - 0.05f}, {2.5f, 1.2f, 0.1f}, paint);  // headboard
    if (t.body == "dropside") {
      for (float x : {-1.21f, 1.21f}) {
        m.box({x, 1.85f, mid}, {0.07f, 0.7f, z1 - z0}, paint);
        for (int i = 0; i <= 5; ++i) m.box({x * 1.02f, 1.85f, z0 + i * (z1 - z0) / 5}, {0.06f, 0.74f, 0.1f}, kChrome);
      }
      m.box({0, 1.85f, z0 + 0.04f}, {2.5f, 0.7f, 0.07f}, paint);  // tail gate
    } else {
      for (int i = 0; i <= 8; ++i)
        for (float x : {-1.28f, 1.28f}) m.box({x, 1.38f, z0 + 0.3f + i * (z1 - z0 - 0.6f) / 8}, {0.05f, 0.22f, 0.12f}, kSteel);
    }
  }
  for (float x : {-0.9f, 0.9f}) m.box({x, 0.75f, 2.6f}, {0.15f, 1.2f, 0.15f}, kSteel);  // landing legs
  for (float x : {-l.halfTrack, l.halfTrack}) {
    float zc = (l.axleZ.front() + l.axleZ.back()) / 2;
    m.box({x, l.wheelRadius * 2 + 0.28f, zc}, {0.46f, 0.06f, std::abs(l.axleZ.front() - l.axleZ.back()) + 1.3f}, kSteel);
    m.box({x * 0.95f, 1.2f, z0 + 0.03f}, {0.34f, 0.18f, 0.05f}, kRedLens);
  }
  m.box({0, 0.75f, z0 + 0.1f}, {2.2f, 0.12f, 0.1f}, kSteel);  // under-run bar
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

void addTruckBody(Engine& e, SceneObject& root, const TruckEntry& truck) {
  TruckLayout l = truckLayout(truck);
  MeshBuilder m;
  chassis(m, truck, l);
  cab(m, truck, l);
  Material body{"Body " + truck.label, Color::white()};
  meshPart(e, &root.transform(), "Body", m.build(), body);
}

void addTrailerBody(Engine& e, SceneObject& root, const TrailerEntry& trailer) {
  MeshBuilder m;
  trailerBody(m, trailer, trailerLayout(trailer));
  Material body{"Body " + trailer.name, Color::white()};
  meshPart(e, &root.transform(), "Body", m.build(), body);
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
