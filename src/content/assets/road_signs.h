#pragma once
// Finger posts at the junctions: one board per road leaving the junction,
// pointing along it and naming the depot the route planner reaches first
// that way. Render only, no collider: a post stands clear of every road and
// yard, and nothing there needs to stop a truck.
#include <string>
#include <vector>

#include "content/tables/tables.h"
#include "platform/engine.h"

namespace ov::content {

struct SignBoard {
  int road = 0;             // index into the world table's roads
  Vec3 direction;           // unit, on the ground plane, the way the road leaves
  std::string depot;        // the depot reached first along it
  float distance = 0;       // metres by road to that depot
};

struct JunctionSign {
  int node = 0;             // index into the world table's nodes
  Vec3 post;                // foot of the post, on the ground
  std::vector<SignBoard> boards;
};

// A sign for every junction where more than two roads meet.
std::vector<JunctionSign> junctionSigns(const WorldTable& w);

// The signs as meshes under `parent`, one per junction.
void buildRoadSigns(Engine& e, Transform& parent, const WorldTable& w);

}  // namespace ov::content
