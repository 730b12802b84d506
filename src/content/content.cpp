#include "content/content.h"

#include "content/scenes.h"
#include "platform/engine.h"

namespace ov::content {

void registerContent(Engine& engine) {
  registerEmptyScene(engine);
  registerShowcaseScene(engine);
}

std::string firstSceneName() { return kEmptySceneName; }

}  // namespace ov::content
