#pragma once
// Trees and bushes for merged scenery meshes: firs, broadleaf trees and slim
// birches, each varied in size and colour by a seeded random draw, so the
// same world grows the same way every time.
#include <cstdint>

#include "content/kit/kit.h"

namespace ov::content {

// A small linear congruential generator: numbers from 0 to 1.
struct Random {
  uint32_t seed;
  float operator()() {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1 << 24);
  }
};

// One tree of a kind the draw picks, about `height` tall with its base at
// `base`, sometimes with a bush at its foot.
void tree(MeshBuilder& m, Vec3 base, float height, Random& random);
// A bush: two low round lumps, `size` across.
void bush(MeshBuilder& m, Vec3 base, float size, Color leaves);

}  // namespace ov::content
