#include "content/assets/GroundSurfaces.h"

#include <cmath>

namespace ov::content {

namespace {

constexpr float kShoulder = 1.8f;  // metres of dirt either side of the asphalt

// Inside a mud or ford zone: the box the zone's trigger covers.
bool insideZone(const WorldTable& w, const RoadFeature& f, Vec3 p) {
  float a = f.pose.yawDegrees * kDegToRad, c = std::cos(a), s = std::sin(a);
  float dx = p.x - f.pose.position.x, dz = p.z - f.pose.position.z;
  float lx = dx * c - dz * s, lz = dx * s + dz * c;
  float width = w.roads[static_cast<size_t>(f.road)].width + 6;
  return std::abs(lx) <= width / 2 && std::abs(lz) <= f.size / 2;
}

}  // namespace

std::string_view groundKindAt(const WorldTable& w, Vec3 p) {
  for (const RoadFeature& f : w.features)
    if ((f.kind == "mud" || f.kind == "water") && insideZone(w, f, p)) return f.kind;
  if (w.inYard(p)) return "concrete";
  if (w.onRoad(p, 0)) return "road";
  if (w.onRoad(p, kShoulder)) return "dirt";
  return "grass";
}

void GroundSurfaces::onEnable() {
  PhysicsSystem::of(engine()).setSurfaceResolver([](Vec3 point, const Collider* collider) {
    // Only the terrain is ground with a kind; anything built on it (a ramp,
    // a deck) rolls like road.
    if (collider && !collider->get<HeightFieldCollider>()) return WheelSurface{};
    const SurfaceEntry& s = surfaceEntry(groundKindAt(worldTable(), point));
    return WheelSurface{s.name, s.grip, s.rollingResistance, s.speedResistance};
  });
}

void GroundSurfaces::onDisable() { PhysicsSystem::of(engine()).setSurfaceResolver(nullptr); }

}  // namespace ov::content
