#pragma once
// Helpers for tests that open a real window (under Xvfb in `make test`).
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <string>

#include "app/screenshot.h"
#include "app/window.h"

namespace ov::testing {

// Whether a window with an OpenGL context can be opened here at all, and if
// not, why.
inline const std::string& displayError() {
  static const std::string error = [] {
    std::string why;
    if (app::GlWindow::open(64, 64, true, why)) return std::string();
    return why.empty() ? std::string("no window could be opened") : why;
  }();
  return error;
}
inline bool displayAvailable() { return displayError().empty(); }

// A continuous-integration run (CI=true) must have its display: there a
// window test that cannot open one fails. Elsewhere it is skipped.
inline bool displayRequired() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

#define REQUIRE_DISPLAY()                                                                        \
  if (!::ov::testing::displayAvailable()) {                                                      \
    if (::ov::testing::displayRequired())                                                        \
      GTEST_FAIL() << "CI=true and this window test cannot open its display (DISPLAY='"          \
                   << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "")                     \
                   << "'): " << ::ov::testing::displayError();                                   \
    GTEST_SKIP() << "no display can be opened: " << ::ov::testing::displayError();               \
  }

// A PNG as RGB pixels (empty when it cannot be read).
inline app::PixelImage loadPng(const std::string& path) {
  app::PixelImage img;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 3);
  if (!data) return img;
  img.rgb.assign(data, data + static_cast<size_t>(img.width) * img.height * 3);
  stbi_image_free(data);
  return img;
}

}  // namespace ov::testing
