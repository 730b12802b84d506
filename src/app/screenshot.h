#pragma once
// Screenshots of the window as PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace ov::app {

// Rows of RGB pixels, top row first.
struct PixelImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

// Reads the frame just drawn from the window's back buffer.
PixelImage readWindowPixels(int width, int height);
// Encodes as PNG and writes it crash-safely; throws naming the path on failure.
void writePng(const std::string& path, const PixelImage& image);

}  // namespace ov::app
