#pragma once
// The driving scene, built on a world table (the shipped one, or a small one
// in tests; it must outlive the scene).
#include "content/tables/tables.h"
#include "platform/engine.h"

namespace ov::content {

void buildPlayModeScene(Engine& e, const WorldTable& world);

}  // namespace ov::content
