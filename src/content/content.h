#pragma once
// Registers every scene and resource of the build with an engine.
#include <string>

namespace ov {
class Engine;
}

namespace ov::content {

void registerContent(Engine& engine);
// The same in two steps, for a start that opens its window in between:
// the first starts reading the world table and making the boot scene's
// sounds on workers and registers every scene; the second waits for the
// tables (throwing a broken table's fault) and registers the world's
// resources. Scenes can be loaded only after both.
void beginRegistration(Engine& engine);
void finishRegistration(Engine& engine);
// The scene the executable starts in when no --scene is given.
std::string firstSceneName();

}  // namespace ov::content
