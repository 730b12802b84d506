#pragma once
// The home scene's job map: one hidden marker per location (a pin with a 2D
// box collider, named like the location), a search area with a 2D polygon
// collider that sweeps over the map, the JobSearch on it, and the "job taken"
// stamp. Map coordinates are canvas units from the map's centre, y up; the
// map's own transform is the 2D physics origin, so the map must not be moved
// by its transform (place it with its rectangle).
#include <array>
#include <string>

#include "platform/math.h"

namespace ov {
class Engine;
class SceneObject;
class JobSearch;
}  // namespace ov

namespace ov::content {

struct JobMapLocation {
  const char* name;
  Vec2 position;
};

inline constexpr Vec2 kJobMapSize{1200, 680};
// The box the locations span on a home map (road_map.h's locations frame):
// the westmost depot at its left edge, the northmost at its top.
inline constexpr Vec2 kJobMapPlaces{880, 460};
// Where the world's locations fall in that box (a test holds them to it).
inline constexpr std::array kJobMapLocations{
    JobMapLocation{"Harbour", {-440, -151}}, JobMapLocation{"Quarry", {-314, 198}},
    JobMapLocation{"Farmland", {21, 63}},    JobMapLocation{"Sawmill", {314, 230}},
    JobMapLocation{"Market", {63, -230}},    JobMapLocation{"Oilfield", {440, -87}},
};

struct JobMap {
  SceneObject* map = nullptr;        // the map image, under the given parent
  SceneObject* searchArea = nullptr; // carries JobSearch; inactive until the job set-up shows it
  SceneObject* jobTaken = nullptr;
  JobSearch* search = nullptr;
};

// The land on a map picture (the sea is the map's own image: the west
// coast): the job map and the home scene's location maps show the same
// land, with road_map.h's roads over it.
void addMapLand(Engine& engine, SceneObject& map);

// Builds the map under an interface element (a panel of a canvas).
JobMap buildJobMap(Engine& engine, SceneObject& parent);

}  // namespace ov::content
