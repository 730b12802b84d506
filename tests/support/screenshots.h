#pragma once
// Reading screenshots: pixels picked by colour and pixels that changed inside
// a rectangle of the window (origin top left), how many colours a picture
// has, and a folder that keeps them for a look.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/screenshot.h"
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

// Distinct colours in a picture, coarsely: a blank or failed frame has few.
inline size_t colourCount(const app::PixelImage& img) {
  std::set<int> seen;
  for (size_t i = 0; i + 2 < img.rgb.size(); i += 3 * 97)
    seen.insert((img.rgb[i] >> 4) << 8 | (img.rgb[i + 1] >> 4) << 4 | (img.rgb[i + 2] >> 4));
  return seen.size();
}

// A folder `name` under the test area (OV_TEST_TMP, else /tmp) whose
// screenshots stay after the run, for a look; `fresh` empties it first.
inline std::string keptShotDir(const std::string& name, bool fresh) {
  const char* base = std::getenv("OV_TEST_TMP");
  std::filesystem::path dir = std::filesystem::path(base && *base ? base : "/tmp") / name;
  if (fresh) std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

}  // namespace ov::testing
