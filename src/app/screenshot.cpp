/*
 * Copies the window's back buffer into memory as RGB rows and encodes such an image as a PNG file.
 * The read belongs after drawing and before the buffers are swapped.
 */
#include "app/screenshot.h"

#include <stb_image_write.h>

#include <cstring>
#include <stdexcept>

#include "app/gl.h"
#include "platform/files.h"

namespace ov::app {

PixelImage readWindowPixels(int width, int height) {
  PixelImage img;
  img.width = width;
  img.height = height;
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 3);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // Packs rows without padding: a row 5 pixels wide takes 15 bytes, which the default alignment of
  // 4 would stretch to 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  img.rgb.resize(bottomUp.size());
  const size_t row = static_cast<size_t>(width) * 3;
  // OpenGL delivers the bottom row first: with height 3, output row 0 comes from row 2.
  for (int y = 0; y < height; ++y)
    std::memcpy(&img.rgb[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
  return img;
}

void writePng(const std::string& path, const PixelImage& image) {
  // The PNG is built in memory, so a failed encode never reaches the file.
  std::string bytes;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &bytes, image.width, image.height, 3, image.rgb.data(), image.width * 3))
    throw std::runtime_error("cannot encode the screenshot " + path);
  files::writeAtomically(path, bytes);
}

}  // namespace ov::app
