#pragma once
// The small tileable textures behind Material::texture, generated at start-up
// (no image files): RGBA8 pixels, seamless at the edges, carrying their own
// colours (the material colour tints them; white shows them as they are).
#include <cstdint>
#include <vector>

#include "platform/render.h"

namespace ov::app {

constexpr int kSurfaceTextureCount = static_cast<int>(SurfaceTexture::Metal) + 1;

// size x size pixels, row by row, four bytes each. SurfaceTexture::None is
// plain white. AsphaltLaneMarkings spans a road's width once across u: solid
// edge lines near u = 0 and u = 1 and a dashed centre line at u = 0.5, the
// dashes running along v (content sets textureScale to the road's width).
std::vector<uint8_t> surfaceTexturePixels(SurfaceTexture kind, int size);

}  // namespace ov::app
