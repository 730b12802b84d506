#pragma once
// Where a scene's interface parts lie in a window of a given size.
#include <string>

#include "content/content.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace ov::testing {

// A scene laid out headless in a window of `screen` pixels, after its first frame.
class SceneLayout {
 public:
  SceneLayout(const std::string& scene, Vec2 screen) {
    content::registerContent(engine_);
    UiSystem::of(engine_).setScreenSize(screen);
    engine_.loadSceneNow(scene);
    engine_.advance(1.0f / 60);
  }
  // The window rectangle of the element at `path` (shown or not).
  Rect rect(const std::string& path) {
    return engine_.findIncludingInactive(path)->get<RectTransform>()->screenRect();
  }

 private:
  Engine engine_;
};

}  // namespace ov::testing
