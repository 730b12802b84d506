#pragma once
// The display models of the home scene: one per truck of the fleet table and
// one per trailer of the trailer table, without physics or controllers. They
// come from the fleet's model builders, so the garage shows the trucks the
// run drives; a build without those builders gets plain stand-ins made from
// the same tables.
namespace ov {
class Engine;
class SceneObject;
}  // namespace ov

namespace ov::content {

SceneObject& homeTruckModel(Engine& engine, int number);
SceneObject& homeTrailerModel(Engine& engine, int number);

}  // namespace ov::content
