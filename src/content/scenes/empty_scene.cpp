#include "content/scenes/scenes.h"
#include "platform/engine.h"

namespace ov::content {

// A scene with nothing in it: the engine's own smoke test.
void registerEmptyScene(Engine& engine) {
  engine.registerScene(kEmptySceneName, [](Engine& e) { e.createObject("Main Camera"); });
}

}  // namespace ov::content
