#pragma once
// Tells the wheels what ground they roll on in the open world: road, a
// depot's concrete, the dirt shoulders, grass, mud and fords, with the grip
// and rolling resistance of data/fleet.json's "surfaces".
#include <string_view>

#include "content/tables/tables.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace ov::content {

// The kind of ground at a point of the world ("road", "concrete", "dirt",
// "grass", "mud" or "water").
std::string_view groundKindAt(const WorldTable& world, Vec3 point);

// On the world's root: installs the wheels' surface lookup while enabled.
class GroundSurfaces : public Component {
 public:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace ov::content
