#pragma once
// Registers every scene and resource of the build with an engine.
#include <string>

namespace ov {
class Engine;
}

namespace ov::content {

void registerContent(Engine& engine);
// The scene the executable starts in when no --scene is given.
std::string firstSceneName();

}  // namespace ov::content
