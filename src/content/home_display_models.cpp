/*
 * Builds a truck or trailer for display, in one of two ways picked by the preprocessor. If the
 * fleet builders' header is found, both functions just forward to them. Otherwise each looks up
 * its table entry, creates a root object and hangs primitive shapes on it: part() makes one
 * coloured shape, and wheelPair() uses it for the two wheels of an axle. Either way the caller
 * gets the root. Its name differs between the two ways, so nothing should search for it by name.
 */
#include "content/home_display_models.h"

#include <stdexcept>
#include <string>

#include "content/tables.h"
#include "platform/engine.h"
#include "platform/render.h"

#if __has_include("content/fleet_models.h")
#include "content/fleet_models.h"
// Only one branch below is compiled in a given build, so a mistake in the other goes unnoticed; a
// changed signature has to be made in both.
#define OV_HOME_FLEET_MODELS 1
#endif

namespace ov::content {

#ifdef OV_HOME_FLEET_MODELS

SceneObject& homeTruckModel(Engine& engine, int number) { return buildTruckModel(engine, number); }
SceneObject& homeTrailerModel(Engine& engine, int number) { return buildTrailerModel(engine, number); }

#else

namespace {

// The size is applied as local scale, which children would inherit, so parts hang directly under
// the root and not under each other.
SceneObject& part(Engine& e, Transform& parent, const std::string& name, MeshKind kind, Vec3 at, Vec3 size,
                  Color color) {
  SceneObject& o = e.createObject(name, &parent);
  o.transform().setLocalPosition(at);
  o.transform().setLocalScale(size);
  o.addWith<MeshRenderer>([&](MeshRenderer& m) {
    m.mesh = kind;
    m.material().color = color;
  });
  return o;
}

// `track` is the full distance between the wheel centres: 2.1 puts them at x = -1.05 and 1.05.
// With the centre one radius up, the wheel rests on y = 0.
void wheelPair(Engine& e, Transform& parent, float z, float track, float radius) {
  for (float side : {-1.0f, 1.0f}) {
    SceneObject& w = part(e, parent, "Wheel", MeshKind::Cylinder, {side * track * 0.5f, radius, z},
                          {radius * 2, 0.45f, radius * 2}, {0.07f, 0.07f, 0.08f});
    // Lays the cylinder's axis across the vehicle. Scale applies before rotation, so the 0.45
    // given for y becomes the wheel's width.
    w.transform().setLocalEulerAngles({0, 0, 90});
  }
}

// Matches on the entry's number, not its position, so the table may be in any order. An unknown
// number throws.
const TruckSpec& truckSpec(int number) {
  for (const auto& t : fleetTable())
    if (t.number == number) return t;
  throw std::runtime_error("no truck " + std::to_string(number) + " in the fleet table");
}

const TrailerSpec& trailerSpec(int number) {
  for (const auto& t : trailerTable())
    if (t.number == number) return t;
  throw std::runtime_error("no trailer " + std::to_string(number) + " in the trailer table");
}

}  // namespace

// Front towards +Z.
SceneObject& homeTruckModel(Engine& e, int number) {
  // Looked up before the root is created, so an unknown number leaves no empty object in the
  // scene.
  const TruckSpec& spec = truckSpec(number);
  const TruckLook& look = spec.look;
  SceneObject& root = e.createObject("Vehicle (" + std::to_string(number) + ")");
  Transform& t = root.transform();
  const float length = look.length, half = length * 0.5f, radius = 0.52f;
  part(e, t, "Chassis", MeshKind::Box, {0, 0.85f, 0}, {2.1f, 0.35f, length}, look.trim);
  const bool bonnet = look.cab == "bonnet";
  // A bonnet moves the cab back by the 1.6 that its own box fills. With length 8, half is 4: the
  // bonnet covers z 2.4 to 4 and the cab 0.3 to 2.4. Without one, the cab covers 1.7 to 3.8.
  const float cabFront = half - (bonnet ? 1.6f : 0.2f);
  const float cabDepth = 2.1f;
  part(e, t, "Cab", MeshKind::Box, {0, 1.05f + look.cabHeight * 0.5f, cabFront - cabDepth * 0.5f},
       {2.4f, look.cabHeight, cabDepth}, look.paint);
  part(e, t, "Windscreen", MeshKind::Box, {0, 1.3f + look.cabHeight * 0.62f, cabFront + 0.01f},
       {2.1f, look.cabHeight * 0.4f, 0.05f}, {0.12f, 0.16f, 0.2f});
  if (bonnet) part(e, t, "Bonnet", MeshKind::Box, {0, 1.45f, half - 0.8f}, {2.1f, 0.9f, 1.6f}, look.paint);
  if (look.roofSpoiler)
    part(e, t, "Spoiler", MeshKind::Wedge, {0, 1.05f + look.cabHeight + 0.35f, cabFront - cabDepth * 0.55f},
         {2.3f, 0.7f, 1.6f}, look.paint);
  part(e, t, "Bumper", MeshKind::Box, {0, 0.75f, half + 0.05f}, {2.4f, 0.35f, 0.2f},
       look.chromeBumper ? Color{0.85f, 0.86f, 0.9f} : look.trim);
  for (float side : {-0.8f, 0.8f}) {
    SceneObject& lamp = part(e, t, "HeadLight", MeshKind::Box, {side, 1.0f, half + 0.16f}, {0.45f, 0.22f, 0.05f},
                             {1, 1, 0.92f});
    lamp.get<MeshRenderer>()->material().emission = {0.9f, 0.88f, 0.7f};
  }
  for (int i = 0; i < look.exhaustStacks; ++i) {
    const float x = look.exhaustStacks == 1 ? 1.25f : (i == 0 ? -1.25f : 1.25f);
    part(e, t, "Exhaust", MeshKind::Cylinder, {x, 1.1f + look.cabHeight * 0.6f, cabFront - cabDepth - 0.1f},
         {0.16f, look.cabHeight + 0.6f, 0.16f}, {0.75f, 0.76f, 0.8f});
  }
  part(e, t, "FifthWheel", MeshKind::Cylinder, {0, 1.08f, -half + 1.6f}, {1.3f, 0.12f, 1.3f}, {0.15f, 0.15f, 0.16f});
  wheelPair(e, t, half - 1.3f, 2.1f, radius);
  wheelPair(e, t, -half + 1.4f, 2.1f, radius);
  // The extra axle goes 1.2 ahead of the rearmost; wheels 1.04 across leave a gap of 0.16.
  if (look.axles >= 3) wheelPair(e, t, -half + 2.6f, 2.1f, radius);
  return root;
}

// The kingpin end towards +Z.
SceneObject& homeTrailerModel(Engine& e, int number) {
  const TrailerSpec& spec = trailerSpec(number);
  SceneObject& root = e.createObject("Trailer" + std::to_string(number));
  Transform& t = root.transform();
  const float length = 12, half = length * 0.5f;
  const Color steel{0.22f, 0.22f, 0.24f};
  const bool lowboy = spec.body == "lowboy";
  // Side boards and headboard are placed relative to this height. Both start at deck + 0.1, just
  // under the deck's top face at deck + 0.125, so no gap shows.
  const float deck = lowboy ? 0.9f : 1.35f;
  part(e, t, "Deck", MeshKind::Box, {0, deck, 0}, {2.5f, 0.25f, length}, spec.paint);
  if (lowboy) part(e, t, "Gooseneck", MeshKind::Box, {0, 1.35f, half - 1.2f}, {2.4f, 0.3f, 2.4f}, spec.paint);
  if (spec.body == "dropside")
    for (float side : {-1.2f, 1.2f})
      part(e, t, "Side", MeshKind::Box, {side, deck + 0.45f, 0}, {0.08f, 0.7f, length - 0.2f}, spec.paint);
  part(e, t, "Headboard", MeshKind::Box, {0, deck + 0.6f, half - 0.1f}, {2.5f, 1.0f, 0.12f}, steel);
  part(e, t, "Legs", MeshKind::Box, {0, 0.6f, half - 3.0f}, {2.0f, 1.0f, 0.15f}, steel);
  // With half at 6 the axles are at -4.8 and -3.5.
  for (float z : {-half + 1.2f, -half + 2.5f}) wheelPair(e, t, z, 2.1f, 0.5f);
  return root;
}

#endif

}  // namespace ov::content
