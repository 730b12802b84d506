#pragma once
// What makes each depot a recognisable place: quay cranes and containers at
// the harbour, rock faces and gravel at the quarry, a barn and fields at the
// farm, log piles at the sawmill, stalls and shops at the market, pumpjacks
// and tanks at the oilfield. Built in the depot's own frame (gate at -Z).
#include "content/tables/tables.h"

namespace ov {
class Engine;
class SceneObject;
}  // namespace ov

namespace ov::content {

class MeshBuilder;

// Adds the yard's paving, fence and the theme's landmarks under `depot` (an
// object at the yard's centre, turned like it); solid buildings get colliders
// that lose the run when cargo strikes them.
void buildDepot(Engine& engine, SceneObject& depot, const LocationEntry& location);

}  // namespace ov::content
