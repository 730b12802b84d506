#pragma once
// The cargo models: one placeable resource per cargo kind, at "Cargo/" + the
// kind's name, built from generated meshes. Each model's root is named
// exactly like its kind; its loose pieces carry the tag "Cargo", a box
// collider and a rigid body, so that tough mode can spill them.
#include <string>

#include "platform/math.h"
#include "world/JobDetail.h"

namespace ov {
class Engine;
class SceneObject;
}  // namespace ov

namespace ov::content {

// The load space the models are sized for: the width (x), the greatest load
// height (y) and the length (z) of a trailer bed. A model's origin is the
// centre of the bed's top surface; the load stands on it, centred.
inline constexpr Vec3 kCargoBedSize{2.3f, 1.7f, 5.4f};

inline constexpr const char* kCargoResourceFolder = "Cargo/";
std::string cargoModelPath(JobDetail::CargoItems item);

// Builds one model in the scene (active, at the origin).
SceneObject& buildCargoModel(Engine& engine, JobDetail::CargoItems item);
void registerCargoModels(Engine& engine);

}  // namespace ov::content
