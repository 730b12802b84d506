#pragma once
// Reading screenshots: pixels picked by colour and pixels that changed inside
// a rectangle of the window (origin top left), and where a scene's interface
// parts lie in a window of a given size.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/screenshot.h"
#include "content/content.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace ov::testing {

// Share of the pixels in `r` whose colour `pick(rgb)` accepts.
template <class Pick>
double pixelShare(const app::PixelImage& img, const Rect& r, Pick pick) {
  int picked = 0, all = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
      const uint8_t* p = &img.rgb[(static_cast<size_t>(y) * img.width + x) * 3];
      picked += pick(p) ? 1 : 0;
      ++all;
    }
  return all ? static_cast<double>(picked) / all : 0;
}

// Pixels in `r` whose channels differ between the two images by more than `threshold` in sum.
inline int differingPixels(const app::PixelImage& a, const app::PixelImage& b, const Rect& r, int threshold) {
  int count = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
      size_t i = (static_cast<size_t>(y) * a.width + x) * 3;
      int d = std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) + std::abs(a.rgb[i + 2] - b.rgb[i + 2]);
      count += d > threshold;
    }
  return count;
}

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
