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
inline constexpr std::array kJobMapLocations{
    JobMapLocation{"Harbour", {-430, -170}}, JobMapLocation{"Quarry", {-250, 180}},
    JobMapLocation{"Farmland", {-20, -60}},  JobMapLocation{"Sawmill", {170, 220}},
    JobMapLocation{"Market", {330, -190}},   JobMapLocation{"Oilfield", {460, 110}},
};

struct JobMap {
  SceneObject* map = nullptr;        // the map image, under the given parent
  SceneObject* searchArea = nullptr; // carries JobSearch; inactive until the job set-up shows it
  SceneObject* jobTaken = nullptr;
  JobSearch* search = nullptr;
};

// The land patches on a map picture (the sea is the map's own image): the
// job map and the home scene's location maps show the same land.
void addMapLand(Engine& engine, SceneObject& map);

// Builds the map under an interface element (a panel of a canvas).
JobMap buildJobMap(Engine& engine, SceneObject& parent);

}  // namespace ov::content
