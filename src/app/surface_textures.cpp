/*
 * Computes the surface textures from arithmetic alone, so the same kind and size give the same
 * pixels on each run. surfaceTexturePixels samples texel at every pixel centre, and texel picks
 * the pattern function for the kind. The patterns take (u, v) in 0..1 and build on noise, which
 * blends hashed values at the points of a wrapping grid. Colours stay floating point and may pass
 * 1 until byte clamps them.
 */
#include "app/surface_textures.h"

#include <algorithm>
#include <cmath>

namespace ov::app {

namespace {

// Relies on unsigned overflow wrapping around, which is well defined, to scramble the coordinates.
// The seed gives each use of the noise its own pattern.
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

float lattice(int x, int y, int period, uint32_t seed) {
  // Adding the period before the second remainder brings negative cells into range: with period 8,
  // -1 becomes 7 and 8 becomes 0. The period must be positive.
  auto wrap = [period](int v) { return static_cast<uint32_t>(((v % period) + period) % period); };
  return static_cast<float>(hash(wrap(x), wrap(y), seed) & 0xffff) / 65535.0f;
}

// Smooth value noise in 0..1 repeating every `period` lattice cells; (u, v)
// in 0..1 over the texture, so the texture tiles seamlessly.
float noise(float u, float v, int period, uint32_t seed) {
  float x = u * period, y = v * period;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  // Eases the blend so its slope is zero at both cell borders, which avoids visible creases along
  // the grid: 0.25 becomes 0.15625, and 0.5 stays 0.5.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = lattice(x0, y0, period, seed), b = lattice(x0 + 1, y0, period, seed);
  float c = lattice(x0, y0 + 1, period, seed), d = lattice(x0 + 1, y0 + 1, period, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// A few octaves: coarse patches with fine grain on top.
float fractal(float u, float v, int period, uint32_t seed) {
  // The weights add up to 1, which keeps the sum in 0..1. Doubling the period keeps whole cells in
  // the texture, so each octave repeats at the same edges.
  return 0.55f * noise(u, v, period, seed) + 0.3f * noise(u, v, period * 2, seed + 1) +
         0.15f * noise(u, v, period * 4, seed + 2);
}

Color mix(Color a, Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, 1}; }

Color asphalt(float u, float v) {
  float n = fractal(u, v, 8, 11);
  // Only peaks of the fine noise above 0.82 become bright specks.
  float speck = noise(u, v, 64, 12) > 0.82f ? 0.12f : 0.0f;
  return shade(Color{0.30f, 0.30f, 0.32f, 1}, 0.85f + 0.3f * n + speck);
}

Color laneMarkings(float u, float v) {
  Color c = asphalt(u, v);
  Color paint{0.92f, 0.92f, 0.88f, 1};
  // The two bands mirror each other around u = 0.5. In a texture 256 pixels wide, the left line
  // covers columns 9 to 14.
  bool edge = (u > 0.035f && u < 0.06f) || (u > 0.94f && u < 0.965f);
  bool centre = std::fabs(u - 0.5f) < 0.014f && std::fmod(v, 1.0f) < 0.5f;
  // Paint covers 85 to 100 percent, so a little asphalt shows through as wear.
  if (edge || centre) c = mix(c, paint, 0.85f + 0.15f * noise(u, v, 32, 13));
  return c;
}

Color grass(float u, float v) {
  // Coarse noise chooses between two greens, and fine noise varies the brightness from 0.82 to
  // 1.18.
  float patches = fractal(u, v, 4, 21);
  float blades = noise(u, v, 64, 22);
  Color c = mix(Color{0.26f, 0.46f, 0.16f, 1}, Color{0.42f, 0.58f, 0.22f, 1}, patches);
  return shade(c, 0.82f + 0.36f * blades);
}

Color dirt(float u, float v) {
  float n = fractal(u, v, 6, 31);
  Color c = mix(Color{0.40f, 0.29f, 0.18f, 1}, Color{0.55f, 0.42f, 0.28f, 1}, n);
  return shade(c, 0.9f + 0.2f * noise(u, v, 48, 32));
}

Color gravel(float u, float v) {
  // Stones: cells of the fine lattice, each its own shade, with dark gaps.
  float stone = noise(u, v, 32, 41);
  float gap = noise(u, v, 64, 42);
  Color c = mix(Color{0.45f, 0.42f, 0.38f, 1}, Color{0.68f, 0.65f, 0.60f, 1}, stone);
  return shade(c, gap < 0.25f ? 0.7f : 1.0f);
}

Color water(float u, float v) {
  // Six whole waves across u meet at the texture's edges; the noise bends them by up to two
  // wavelengths.
  float ripple = std::sin((u * 6 + noise(u, v, 4, 51) * 2) * 2 * kPi) * 0.5f + 0.5f;
  float n = fractal(u, v, 4, 52);
  Color c = mix(Color{0.10f, 0.26f, 0.36f, 1}, Color{0.18f, 0.40f, 0.50f, 1}, n);
  // Cubing narrows the highlights: a ripple of 0.5 adds about 4 percent of the light colour, a
  // full crest 35 percent.
  return mix(c, Color{0.45f, 0.62f, 0.70f, 1}, ripple * ripple * ripple * 0.35f);
}

Color concrete(float u, float v) {
  float n = fractal(u, v, 8, 61);
  Color c = shade(Color{0.66f, 0.65f, 0.62f, 1}, 0.9f + 0.18f * n);
  float fu = std::fmod(u * 2, 1.0f), fv = std::fmod(v * 2, 1.0f);  // slabs, two a repeat
  // Joints start at 0 and 0.5 on each axis and are thinner than a pixel in small textures. At size
  // 128 one pixel falls in each, while at size 64 the first sample, 0.0156, already lies past
  // 0.015.
  if (fu < 0.015f || fv < 0.015f) c = shade(c, 0.72f);
  return c;
}

Color brick(float u, float v) {
  const int rows = 8, perRow = 4;
  int row = static_cast<int>(v * rows);
  // Odd rows move by half a brick. The wrap below gives a brick cut by the texture's edge the same
  // column on both sides: in an odd row, u = 0.95 and u = 0.05 both land in column 0.
  float shift = (row % 2) ? 0.5f / perRow : 0;
  float bu = std::fmod(u + shift + 1.0f, 1.0f) * perRow;
  int column = static_cast<int>(bu);
  float fu = bu - column, fv = v * rows - row;
  // Bricks are a quarter of the texture wide and an eighth high, so 0.06 and 0.12 both give mortar
  // 0.015 thick.
  if (fu < 0.06f || fv < 0.12f) return shade(Color{0.72f, 0.70f, 0.65f, 1}, 0.9f + 0.2f * noise(u, v, 64, 71));
  float tone = static_cast<float>(hash(static_cast<uint32_t>(column), static_cast<uint32_t>(row), 72) & 0xff) / 255.0f;
  Color c = mix(Color{0.55f, 0.22f, 0.15f, 1}, Color{0.72f, 0.34f, 0.22f, 1}, tone);
  return shade(c, 0.88f + 0.2f * noise(u, v, 32, 73));
}

Color wood(float u, float v) {
  const int planks = 4;
  int plank = static_cast<int>(u * planks);
  float fu = u * planks - plank;
  float tone = static_cast<float>(hash(static_cast<uint32_t>(plank), 0, 81) & 0xff) / 255.0f;
  // Makes twelve whole waves along v, so the grain meets itself at the top and bottom edges.
  float grain = std::sin((v * 3 + noise(u, v, 8, 82) * 1.5f + fu * 0.4f) * 2 * kPi * 4) * 0.5f + 0.5f;
  Color c = mix(Color{0.45f, 0.30f, 0.17f, 1}, Color{0.62f, 0.45f, 0.27f, 1}, tone);
  c = shade(c, 0.85f + 0.2f * grain);
  return fu < 0.04f ? shade(c, 0.55f) : c;
}

Color metal(float u, float v) {
  // Corrugated sheet: ridges across u, a little rust-free streaking along v.
  float ridge = std::cos(u * 2 * kPi * 8) * 0.5f + 0.5f;
  float streak = noise(u * 0.25f, v, 16, 91);
  return shade(Color{0.62f, 0.64f, 0.66f, 1}, 0.78f + 0.25f * ridge + 0.08f * streak);
}

Color texel(SurfaceTexture kind, float u, float v) {
  // A new kind needs a case here, or it falls through to plain white.
  switch (kind) {
    case SurfaceTexture::None: return Color::white();
    case SurfaceTexture::Asphalt: return asphalt(u, v);
    case SurfaceTexture::AsphaltLaneMarkings: return laneMarkings(u, v);
    case SurfaceTexture::Grass: return grass(u, v);
    case SurfaceTexture::Dirt: return dirt(u, v);
    case SurfaceTexture::Gravel: return gravel(u, v);
    case SurfaceTexture::Water: return water(u, v);
    case SurfaceTexture::Concrete: return concrete(u, v);
    case SurfaceTexture::Brick: return brick(u, v);
    case SurfaceTexture::Wood: return wood(u, v);
    case SurfaceTexture::Metal: return metal(u, v);
  }
  return Color::white();
}

uint8_t byte(float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

std::vector<uint8_t> surfaceTexturePixels(SurfaceTexture kind, int size) {
  // A size of zero or less gives a single pixel.
  size = std::max(size, 1);
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Sampling at centres keeps u and v below 1: size 4 gives 0.125 to 0.875. The brick and
      // plank indices therefore stay within their counts.
      Color c = texel(kind, (x + 0.5f) / size, (y + 0.5f) / size);
      uint8_t* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = byte(c.r);
      p[1] = byte(c.g);
      p[2] = byte(c.b);
      p[3] = 255;
    }
  return pixels;
}

}  // namespace ov::app
