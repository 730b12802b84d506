/*
 * Builds the job map as a tree of canvas elements: sea, land, roads, location names, pins, the
 * stamp and the search area. Later children are drawn over earlier ones, so the order in
 * buildJobMap is also the layering. Pins, names and sweep stops take their places from
 * kJobMapLocations, while roads and coast are worked out from the world table, so the two agree
 * only while those constants match the world. Pins, stamp and search area are all left switched
 * off for the job search to bring up.
 */
#include "content/screens/job_map.h"

#include <cmath>

#include "content/components/search_sweep.h"
#include "content/screens/road_map.h"
#include "content/tables/tables.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "world/JobSearch.h"

namespace ov::content {

namespace {

constexpr float kMarkerSize = 70;
constexpr float kSearchRadius = 80;
// A copy of the file's value, so it must be changed together with it or the land's edge leaves the
// coast.
constexpr float kCoastX = -2180;  // world.json's terrain coastX

// Writes the place twice: the rectangle positions the picture, and the transform gives the 2D
// colliders the same point in map coordinates.
SceneObject& placed(Engine& e, const std::string& name, SceneObject& parent, Vec2 at, Vec2 size) {
  SceneObject& o = createElement(e, name, parent);
  auto* rect = o.get<RectTransform>();
  rect->anchoredPosition = at;
  rect->sizeDelta = size;
  o.transform().setLocalPosition({at.x, at.y, 0});
  return o;
}

// The box's middle is 52.5 units under the location (70 * 0.75), so its top edge, 32.5 under it,
// meets the pin's lower edge at 35.
void addLabel(Engine& e, SceneObject& map, const JobMapLocation& location) {
  SceneObject& label = placed(e, std::string(location.name) + " Label", map,
                              location.position + Vec2{0, -kMarkerSize * 0.75f}, {240, 40});
  label.addWith<Text>([&](Text& t) {
    t.text = location.name;
    t.fontSize = 26;
    t.bold = true;
    t.alignment = TextAnchor::MiddleCenter;
    t.color = {0.15f, 0.18f, 0.2f, 1};
  });
}

// A pin that stays invisible (image off) until the search finds it.
SceneObject& addMarker(Engine& e, SceneObject& map, const JobMapLocation& location) {
  SceneObject& marker = placed(e, location.name, map, location.position, {kMarkerSize, kMarkerSize});
  marker.addWith<Image>([](Image& img) {
    img.sprite = SpriteKind::Rounded;
    img.cornerRadius = kMarkerSize * 0.5f;
    img.color = {0.95f, 0.25f, 0.15f, 1};
    img.raycastTarget = false;
  });
  marker.addWith<BoxCollider2D>([](BoxCollider2D& box) {
    box.size = {kMarkerSize, kMarkerSize};
    box.isTrigger = true;
  });
  // Image, collider and object are each switched off, so a pin shows and can be hit only after all
  // three are on again.
  marker.get<Image>()->setEnabled(false);
  marker.get<BoxCollider2D>()->setEnabled(false);
  marker.setActive(false);
  return marker;
}

// Corners run counter-clockwise from (radius, 0), and the first is not repeated at the end. With
// radius 80 and 16 corners they are 22.5 degrees apart, the second at about (73.9, 30.6).
std::vector<Vec2> circle(float radius, int corners) {
  std::vector<Vec2> points;
  for (int i = 0; i < corners; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(corners);
    points.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return points;
}

SceneObject& addJobTaken(Engine& e, SceneObject& map) {
  SceneObject& stamp = placed(e, "JobTaken", map, {0, -kJobMapSize.y * 0.5f + 60}, {420, 80});
  stamp.addWith<Image>([](Image& img) {
    img.sprite = SpriteKind::Rounded;
    img.color = {0.1f, 0.55f, 0.2f, 0.95f};
  });
  SceneObject& text = createElement(e, "Label", stamp);
  text.get<RectTransform>()->stretchToParent();
  text.addWith<Text>([](Text& t) {
    t.text = "JOB TAKEN";
    t.fontSize = 40;
    t.bold = true;
    t.alignment = TextAnchor::MiddleCenter;
  });
  stamp.setActive(false);
  return stamp;
}

}  // namespace

void addMapLand(Engine& e, SceneObject& map) {
  struct Patch { Vec2 at, size; Color color; };
  // Land from the west coast (just west of the harbour) to the map's east
  // edge, with a few fields and hills on it.
  const float coast = locationsFrame(worldTable()).inBox({kCoastX, 0, 0}, {0, 0}, kJobMapPlaces).x;
  const float east = kJobMapSize.x * 0.5f;
  // The first patch spans coast to east edge: its middle is their mean and its width their
  // difference. A coast at -500 would give middle 50 and width 1100.
  const Patch patches[] = {
      {{(coast + east) * 0.5f, 0}, {east - coast, kJobMapSize.y}, {0.56f, 0.7f, 0.45f}},
      {{-250, 200}, {300, 180}, {0.52f, 0.64f, 0.42f}},
      {{300, 40}, {360, 260}, {0.6f, 0.72f, 0.46f}},
      {{-60, -170}, {340, 200}, {0.66f, 0.68f, 0.5f}},
  };
  int i = 0;
  for (const Patch& p : patches) {
    SceneObject& land = placed(e, "Land (" + std::to_string(i++) + ")", map, p.at, p.size);
    land.addWith<Image>([&](Image& img) {
      img.sprite = SpriteKind::Rounded;
      // The name above has already advanced i, so 1 here means the first patch, the mainland with
      // its tighter corners.
      img.cornerRadius = i == 1 ? 24 : 120;
      img.color = p.color;
      img.raycastTarget = false;
    });
  }
}

JobMap buildJobMap(Engine& e, SceneObject& parent) {
  JobMap out;
  SceneObject& map = createElement(e, "JobMap", parent);
  map.get<RectTransform>()->sizeDelta = kJobMapSize;
  map.addWith<Image>([](Image& img) {
    img.sprite = SpriteKind::Rounded;
    img.cornerRadius = 24;
    img.color = {0.35f, 0.55f, 0.75f, 1};  // the sea
  });
  addMapLand(e, map);
  // Uses the same frame, centre and box as the coast in addMapLand; a change to one alone would
  // shift the roads against the land.
  addRoadMap(e, map, worldTable(), locationsFrame(worldTable()), {0, 0}, kJobMapPlaces, {});
  for (const auto& location : kJobMapLocations) addLabel(e, map, location);
  std::vector<Ref<SceneObject>> markers;
  for (const auto& location : kJobMapLocations) markers.emplace_back(addMarker(e, map, location));
  SceneObject& jobTaken = addJobTaken(e, map);

  SceneObject& area = placed(e, "JobSearch", map, {0, 0}, {kSearchRadius * 2, kSearchRadius * 2});
  area.setActive(false);  // the job set-up shows it to start a search
  area.addWith<Image>([](Image& img) {
    img.sprite = SpriteKind::Rounded;
    img.cornerRadius = kSearchRadius;
    img.color = {1, 1, 1, 0.35f};
    img.raycastTarget = false;
  });
  area.addWith<PolygonCollider2D>([](PolygonCollider2D& p) {
    p.points = circle(kSearchRadius, 16);
    p.isTrigger = true;
  });
  area.addWith<SearchSweep>([](SearchSweep& s) {
    // The area is a direct child of the map, so the pins' positions serve unchanged as its stops,
    // in the same order as the markers.
    for (const auto& location : kJobMapLocations) s.stops.push_back(location.position);
  });
  out.search = &area.addWith<JobSearch>([&](JobSearch& js) {
    js.Countries = markers;
    js.JobTaken = jobTaken;
  });
  out.map = &map;
  out.searchArea = &area;
  out.jobTaken = &jobTaken;
  return out;
}

}  // namespace ov::content
