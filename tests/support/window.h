#pragma once
// Helpers for tests that open a real window (under Xvfb in `make test`).
#include <gtest/gtest.h>
#include <stb_image.h>

#include <string>

#include "app/screenshot.h"
#include "app/window.h"

namespace ov::testing {

// Whether a window with an OpenGL context can be opened here at all.
inline bool displayAvailable() {
  static const bool available = [] {
    std::string error;
    return app::GlWindow::open(64, 64, true, error) != nullptr;
  }();
  return available;
}

#define REQUIRE_DISPLAY() \
  if (!::ov::testing::displayAvailable()) GTEST_SKIP() << "no display can be opened"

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
