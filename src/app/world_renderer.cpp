#include "app/world_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "app/mesh_parts.h"
#include "app/surface_textures.h"
#include "platform/work_ahead.h"

namespace ov::app {

namespace {

constexpr int kSurfaceTexturePixels = 128;  // per side of each generated texture
constexpr float kCustomCellSize = 128;      // content meshes bigger than this are culled in cells
constexpr float kSmallestPixels = 0.5f;     // projected radius below which a piece is not drawn
constexpr float kTerrainStepPixels = 16;    // terrain detail: the largest step between samples on screen
constexpr float kSkyShareOfAmbient = 0.45f; // how much of the ambient light takes the sky's colour
// Shadows are blurred outlines: their casters are drawn this many levels
// coarser, though no coarser than six segments (a caster's shadow can be
// bigger on screen than the caster is).
constexpr int kShadowDetailOffset = 2;
constexpr int kShadowCoarsestDetail = 4;
constexpr int kParticleFloats = 12;         // per particle: centre, size, colour, streak, padding
// Round meshes get fewer segments as they cover fewer pixels (levels of detail):
// below about ten pixels of radius six segments keep the outline within a
// pixel; below five a capsule's caps (a quarter of its size) need one ring;
// below four and a half four segments stay as close (specks far away, the
// most of a wide view's meshes).
constexpr int kDetailLevels = 6;
constexpr int kDetailSegments[kDetailLevels] = {24, 14, 8, 6, 6, 4};
constexpr int kDetailCapStacks[kDetailLevels] = {0, 0, 0, 0, 1, 1};  // 0: the mesh's own choice
constexpr float kDetailPixels[kDetailLevels - 1] = {90, 24, 10, 5, 4.5f};  // projected radius where the next level starts

// --- Shaders (GLSL 3.30 core / ES 3.00 common subset) ----------------------------

// The lit program is built in variants (see litProgram()): SHADOW_MODE 0 off,
// 1 hard, 2 soft; FOG_MODE 0 none, 1 linear, 2 exp, 3 exp2; LOCAL_LIGHTS 0/1;
// MOONLIGHT 0/1 (the moon is up); TEXTURED 0/1 and SHINY 0/1 by the surfaces
// of a batch (a plain one reads no texture, a dull one has no glint).
// A software rasteriser runs both sides of a branch for every pixel block, so
// settings that are the same for the whole frame are compiled in, not tested.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModelRow0;  // the model matrix's top three rows (an affine transform)
layout(location = 3) in vec4 aModelRow1;
layout(location = 4) in vec4 aModelRow2;
layout(location = 5) in vec4 aColor;
layout(location = 6) in vec4 aEmission;
layout(location = 7) in vec4 aVertexColor;
layout(location = 8) in vec2 aUv;
layout(location = 9) in vec4 aSurface;    // texture layer, repeats per metre, 1 when the mesh has uvs, shininess
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vColor;
out vec3 vUv;             // u, v, texture layer
flat out vec4 vEmission;  // the same for a whole mesh: no interpolation set-up per triangle
flat out float vShine;
#if SHADOW_MODE > 0
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec4 vShadow;
#endif
void main() {
  vec4 p = vec4(aPosition, 1.0);
  vec4 world = vec4(dot(aModelRow0, p), dot(aModelRow1, p), dot(aModelRow2, p), 1.0);
  vWorld = world.xyz;
  // Normals take the inverse transpose of the 3x3 part, which is its cofactor
  // matrix over the determinant: only the determinant's sign matters here, as
  // the pixels normalise. This keeps normals perpendicular under any scale.
  vec3 r0 = aModelRow0.xyz, r1 = aModelRow1.xyz, r2 = aModelRow2.xyz;
  vec3 c0 = cross(r1, r2);
  vNormal = vec3(dot(c0, aNormal), dot(cross(r2, r0), aNormal), dot(cross(r0, r1), aNormal)) * sign(dot(r0, c0));
  vColor = aColor.rgb * aVertexColor.rgb;
  vEmission = aEmission;
  vShine = aSurface.w;
  // Without uvs: metres of the object's surface across the face's main axis
  // (box mapping in object space, so textures stay on a moving truck).
  vec3 scale = vec3(length(vec3(r0.x, r1.x, r2.x)), length(vec3(r0.y, r1.y, r2.y)), length(vec3(r0.z, r1.z, r2.z)));
  vec3 m = aPosition * scale;
  vec3 a = abs(aNormal);
  vec2 boxUv = a.y >= a.x && a.y >= a.z ? m.xz : (a.x >= a.z ? m.zy : m.xy);
  vUv = vec3(mix(boxUv, aUv, aSurface.z) * aSurface.y, aSurface.x);
#if SHADOW_MODE > 0
  // Looked up a little off the surface, along its normal: a lit face does
  // not shadow itself between the map's texels.
  vShadow = uShadowMatrix * vec4(world.xyz + normalize(vNormal) * uShadowNormalOffset, 1.0);
#endif
  gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vColor;
in vec3 vUv;
flat in vec4 vEmission;
flat in float vShine;
out vec4 fragColor;
uniform vec3 uCamera;
uniform vec3 uSunDir;
uniform vec3 uSunLight;
uniform vec3 uMoonDir;
uniform vec3 uMoonLight;
uniform vec3 uSkyAmbient;     // light from the sky above
uniform vec3 uGroundAmbient;  // light bounced from the ground below
uniform mediump sampler2DArray uSurfaces;
#if FOG_MODE > 0
uniform vec3 uFogColor;
uniform vec3 uFogParams;   // start, end, density
#endif
#if SHADOW_MODE > 0
in vec4 vShadow;
uniform float uShadowTexel;
uniform mediump sampler2DShadow uShadowMap;

// `facing`: the cosine between the surface and the sun, clamped at 0.
float shadowFactor(float facing) {
  if (vEmission.w < 0.5) return 1.0;
  vec3 p = vShadow.xyz;  // the sun's view is orthographic: w is 1
  vec2 off = abs(p.xy - 0.5);
  if (max(off.x, off.y) >= 0.5 || p.z >= 1.0) return 1.0;
  p.z -= max(0.0015 * (1.0 - facing), 0.0005);
#if SHADOW_MODE == 1
  return texture(uShadowMap, p);  // one filtered tap: the comparison is bilinear
#else
  // Soft: two filtered taps on a slanted pair, spreading the edge over about
  // three texels in every direction at half the reads of a square of four.
  vec3 d = vec3(0.85, 0.35, 0.0) * uShadowTexel;
  return 0.5 * (texture(uShadowMap, p + d) + texture(uShadowMap, p - d));
#endif
}
#endif
#if LOCAL_LIGHTS
uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz position, w range
uniform vec4 uLightColor[8];  // rgb colour x intensity, w: cos of the cone's half-angle (-2: a point light)
uniform vec3 uLightDir[8];
#endif

void main() {
  vec3 base = vColor;
#if TEXTURED
  base *= texture(uSurfaces, vUv).rgb;
#endif
  vec3 color;
  if (vEmission.w > 1.5) {
    color = base + vEmission.rgb;  // unlit
  } else {
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, -uSunDir), 0.0);
#if SHADOW_MODE > 0
    sun *= shadowFactor(sun);
#endif
    vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uSunLight * sun;
#if MOONLIGHT
    light += uMoonLight * max(dot(n, -uMoonDir), 0.0);
#endif
#if LOCAL_LIGHTS
    for (int i = 0; i < 8; ++i) {
      if (i >= uLightCount) break;
      vec3 toLight = uLightPos[i].xyz - vWorld;
      float d = length(toLight);
      vec3 l = toLight / max(d, 0.0001);
      float fall = clamp(1.0 - d / uLightPos[i].w, 0.0, 1.0);
      float cone = 1.0;
      if (uLightColor[i].w > -1.5) cone = smoothstep(uLightColor[i].w, uLightColor[i].w + 0.05, dot(-l, uLightDir[i]));
      light += uLightColor[i].rgb * max(dot(n, l), 0.0) * fall * fall * cone;
    }
#endif
    color = base * light + vEmission.rgb;
#if SHINY
    {
      // The sun's glint on water and metal.
      vec3 toEye = normalize(uCamera - vWorld);
      float glint = max(dot(reflect(uSunDir, n), toEye), 0.0);
      glint *= glint;
      glint *= glint;
      glint *= glint;
      glint *= glint;
      color += uSunLight * (glint * glint * vShine * sun);
    }
#endif
  }
#if FOG_MODE > 0
  float d = length(vWorld - uCamera);
#if FOG_MODE == 1
  float f = clamp((d - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
#elif FOG_MODE == 2
  float f = 1.0 - exp(-uFogParams.z * d);
#else
  float f = 1.0 - exp(-(uFogParams.z * d) * (uFogParams.z * d));
#endif
  if (vEmission.w < 2.5) color = mix(color, uFogColor, f);  // 3: unlit through the fog
#endif
  fragColor = vec4(color, 1.0);
}
)";

const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModelRow0;
layout(location = 3) in vec4 aModelRow1;
layout(location = 4) in vec4 aModelRow2;
uniform mat4 uViewProj;
void main() {
  vec4 p = vec4(aPosition, 1.0);
  gl_Position = uViewProj * vec4(dot(aModelRow0, p), dot(aModelRow1, p), dot(aModelRow2, p), 1.0);
}
)";

const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Drawn after the opaque world at the far plane, so only the pixels the world
// leaves uncovered run it. The view ray is linear across the screen under a
// perspective projection: the vertices compute it, the pixels normalise it.
const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec2 uCorners[9];  // the part of the screen above the horizon, as triangles
out vec3 vRay;
void main() {
  vec2 p = uCorners[gl_VertexID];
  vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
  vRay = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec3 vRay;
out vec4 fragColor;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uMoon;
uniform vec3 uMoonDir;
uniform vec3 uMoonColor;
uniform vec3 uClouds;   // colour
uniform float uCloudCover;
uniform float uFlash;
void main() {
  vec3 dir = normalize(vRay);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 color = mix(uHorizon, uSky, sqrt(up));
  float sunDot = dot(dir, -uSunDir);
  float glow = max(sunDot, 0.0);
  glow *= glow * glow;  // the 24th power by squaring: cheaper than pow() per pixel
  glow *= glow;
  glow *= glow;
  glow *= glow;
  color += uSunColor * (smoothstep(0.9990, 0.9996, sunDot) + 0.25 * glow) * (1.0 - uCloudCover);
  if (uMoon == 1) color += uMoonColor * smoothstep(0.9993, 0.9997, dot(dir, -uMoonDir)) * (1.0 - uCloudCover);
  color = mix(color, uClouds * (0.55 + 0.45 * up), uCloudCover * 0.85);
  color += vec3(uFlash);
  fragColor = vec4(color, 1.0);
}
)";

const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aStreak;   // velocity x seconds drawn (zero: a round billboard)
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uCamera;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vec3 right = uRight, up = uUp;
  float across = aCentreSize.w, along = aCentreSize.w;
  float streak = length(aStreak);
  if (streak > 0.0001) {
    // A streak: long along its motion, turned to face the camera.
    up = aStreak / streak;
    vec3 side = cross(up, uCamera - aCentreSize.xyz);
    float s = length(side);
    right = s > 0.0001 ? side / s : uRight;
    along = streak + aCentreSize.w;
    across *= 0.6;  // a drop is thinner than it is long
  }
  vec3 world = aCentreSize.xyz + right * (aCorner.x * across) + up * (aCorner.y * along);
  vCorner = aCorner;
  vColor = aColor;
  vWorld = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
uniform vec3 uCamera;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
void main() {
  float r = length(vCorner) * 2.0;
  float alpha = vColor.a * (1.0 - smoothstep(0.6, 1.0, r));
  if (alpha <= 0.003) discard;
  vec3 color = vColor.rgb;
  if (uFogMode == 1) {
    float d = length(vWorld - uCamera);
    color = mix(color, uFogColor, clamp((d - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0));
  }
  fragColor = vec4(color, alpha);
}
)";

void setMat4(GLuint program, const char* name, const Mat4& m) {
  glUniformMatrix4fv(gl::uniform(program, name), 1, GL_FALSE, m.m);
}
void setVec3(GLuint program, const char* name, Vec3 v) { glUniform3f(gl::uniform(program, name), v.x, v.y, v.z); }
void setRgb(GLuint program, const char* name, Color c, float scale = 1) {
  glUniform3f(gl::uniform(program, name), c.r * scale, c.g * scale, c.b * scale);
}

Mat4 inverse(const Mat4& a) {
  // Cofactor inverse of a 4x4 (used once per frame for the sky).
  const float* m = a.m;
  float inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  Mat4 r;
  if (std::fabs(det) < 1e-20f) return r;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

// The six planes of a view-projection, for sphere culling.
struct Frustum {
  float planes[6][4];
  explicit Frustum(const Mat4& vp) {
    const float* m = vp.m;
    for (int i = 0; i < 3; ++i)
      for (int s = 0; s < 2; ++s) {
        float sign = s == 0 ? 1.0f : -1.0f;
        float* p = planes[i * 2 + s];
        for (int k = 0; k < 4; ++k) p[k] = m[k * 4 + 3] + sign * m[k * 4 + i];
        float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        for (int k = 0; k < 4; ++k) p[k] /= len > 0 ? len : 1;
      }
  }
  bool sees(Vec3 c, float r) const {
    for (auto& p : planes)
      if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
    return true;
  }
};

// The sun's map, texels a side: a software rasteriser clears and fills every
// texel each frame, so the steps stay moderate.
int shadowMapSize(ShadowResolution r) {
  switch (r) {
    case ShadowResolution::Low: return 1024;
    case ShadowResolution::Medium: return 1536;
    case ShadowResolution::High: return 2048;
    case ShadowResolution::VeryHigh: return 3072;
  }
  return 1536;
}

// The bound 2D texture: filtered, its border texels repeated past the edge.
void filterLinearAtTheEdges() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The sun's glint: water shines most, metal a little, the rest not at all.
float shininessOf(SurfaceTexture t) {
  switch (t) {
    case SurfaceTexture::Water: return 0.8f;
    case SurfaceTexture::Metal: return 0.35f;
    default: return 0;
  }
}

// Whether a particle born at `birth` is among the share drawn at `density`.
bool keptAtDensity(double birth, float density) {
  auto ms = static_cast<uint32_t>(static_cast<int64_t>(std::llround(birth * 1000.0)));
  uint32_t h = ms * 2654435761u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return static_cast<float>(h & 0xffff) / 65536.0f < density;
}

}  // namespace

struct WorldRenderer::Instance {
  float modelRows[12];  // the model matrix's top three rows; the last is always 0 0 0 1
  float color[4];
  float emission[4];    // w: 0 no shadows received, 1 lit, 2 unlit, 3 unlit and not fogged
  float surface[4];     // texture layer, repeats per metre, 1 when the mesh has uvs, shininess
};

struct WorldRenderer::Drawable {
  MeshRenderer* renderer;
  Mat4 model;
  float scale;  // the largest of the world scale's axes, for bounds
  Instance instance;
};

struct WorldRenderer::Batch {
  Geometry* geometry;
  int variant;  // kTexturedSurface | kShinySurface of its instances (0 in the sun's map)
  std::vector<Instance> instances;
  // The nearest instance: the distance from the eye to its bounds (0 with
  // the eye inside them) and their radius.
  float order;
  float spread;
};

// What one pass sees: its view-projection (the sun's for shadows), and the
// main camera's eye and scale, which decide distances and detail in every pass.
struct WorldRenderer::View {
  const Camera* camera;
  Mat4 viewProj;
  Vec3 eye;
  float pixelsPerMetreAtOne;
  QualityDetail detail;
};

// --- Resources -----------------------------------------------------------------

WorldRenderer::WorldRenderer() {
  depthProgram_ = gl::buildProgram(kDepthVertex, kDepthFragment, "depth");
  skyProgram_ = gl::buildProgram(kSkyVertex, kSkyFragment, "sky");
  particleProgram_ = gl::buildProgram(kParticleVertex, kParticleFragment, "particles");
  glGenVertexArrays(1, &emptyVao_);

  const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  glGenBuffers(1, &particleQuad_);
  glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &particleInstances_);
  glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
  for (GLuint loc = 1; loc <= 3; ++loc) {  // centre and size, colour, streak
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, loc == 3 ? 3 : 4, GL_FLOAT, GL_FALSE, kParticleFloats * sizeof(float),
                          reinterpret_cast<void*>(static_cast<uintptr_t>((loc - 1) * 4 * sizeof(float))));
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
  // Made on a worker and handed to the driver at the first view drawn: a
  // screen of interface only (the boot screen) never waits for them.
  surfacePixels_ = ov::workAhead([] {
    std::vector<std::vector<uint8_t>> layers;
    for (int layer = 0; layer < kSurfaceTextureCount; ++layer)
      layers.push_back(surfaceTexturePixels(static_cast<SurfaceTexture>(layer), kSurfaceTexturePixels));
    return layers;
  });
}

WorldRenderer::~WorldRenderer() {
  for (auto& [kind, g] : generated_) destroy(g);
  for (auto& [key, t] : terrains_)
    for (auto& chunk : t.chunks)
      for (auto& g : chunk.levels) destroy(g);
  for (auto& [key, c] : customs_)
    for (auto& g : c.pieces) destroy(g);
  for (auto& [key, t] : targets_) destroy(t);
  destroyShadowMaps();
  glDeleteTextures(1, &surfaceTextures_);
  glDeleteBuffers(1, &particleQuad_);
  glDeleteBuffers(1, &particleInstances_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteVertexArrays(1, &emptyVao_);
  for (auto& [key, p] : litPrograms_) gl::deleteProgram(p);
  for (GLuint p : {depthProgram_, skyProgram_, particleProgram_}) gl::deleteProgram(p);
}

GLuint WorldRenderer::surfaceTextures() {
  if (!surfaceTextures_) createSurfaceTextures();
  return surfaceTextures_;
}

void WorldRenderer::createSurfaceTextures() {
  std::vector<std::vector<uint8_t>> layers = surfacePixels_.get();
  glGenTextures(1, &surfaceTextures_);
  glBindTexture(GL_TEXTURE_2D_ARRAY, surfaceTextures_);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kSurfaceTexturePixels, kSurfaceTexturePixels, kSurfaceTextureCount, 0,
               GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  for (int layer = 0; layer < kSurfaceTextureCount; ++layer)
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, kSurfaceTexturePixels, kSurfaceTexturePixels, 1, GL_RGBA,
                    GL_UNSIGNED_BYTE, layers[static_cast<size_t>(layer)].data());
  glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
  // Nearest mip level, filtered within it: half the texel reads of trilinear
  // for a software rasteriser, and the ground far away does not shimmer.
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

GLuint WorldRenderer::litProgram(const LitVariant& v) {
  const int key = v.surface * 128 + (v.moonlight ? 64 : 0) + v.shadowMode * 16 + v.fogMode * 2 + (v.localLights ? 1 : 0);
  auto it = litPrograms_.find(key);
  if (it != litPrograms_.end()) return it->second;
  auto flag = [](bool on) { return on ? "1\n" : "0\n"; };
  const std::string defines = "#define SHADOW_MODE " + std::to_string(v.shadowMode) + "\n#define FOG_MODE " +
                              std::to_string(v.fogMode) + "\n#define LOCAL_LIGHTS " + flag(v.localLights) +
                              "#define MOONLIGHT " + flag(v.moonlight) + "#define TEXTURED " +
                              flag(v.surface & kTexturedSurface) + "#define SHINY " + flag(v.surface & kShinySurface);
  GLuint program = gl::buildProgram(defines + kLitVertex, defines + kLitFragment, "lit");
  litPrograms_.emplace(key, program);
  return program;
}

WorldRenderer::Geometry WorldRenderer::upload(const MeshData& mesh) {
  struct Vertex {
    float position[3], normal[3];
    uint8_t color[4];
    float uv[2];
  };
  static_assert(sizeof(Vertex) == 36);
  Geometry g;
  const bool colours = mesh.colors.size() == mesh.positions.size();
  g.hasUvs = !mesh.uvs.empty() && mesh.uvs.size() == mesh.positions.size();
  auto byte = [](float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
  std::vector<Vertex> vertices(mesh.positions.size());
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    Vertex& v = vertices[i];
    const Vec3& p = mesh.positions[i];
    Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3{0, 1, 0};
    Color c = colours ? mesh.colors[i] : Color::white();
    Vec2 uv = g.hasUvs ? mesh.uvs[i] : Vec2{};
    v = Vertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}, {uv.x, uv.y}};
  }
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  auto offset = [](size_t bytes) { return reinterpret_cast<void*>(static_cast<uintptr_t>(bytes)); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(7);
  glVertexAttribPointer(7, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), offset(offsetof(Vertex, color)));
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, uv)));
  glGenBuffers(1, &g.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
  // 16-bit indices where they reach: half the index memory to read.
  if (mesh.positions.size() <= 0xffff) {
    std::vector<uint16_t> shortIndices(mesh.indices.begin(), mesh.indices.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shortIndices.size() * sizeof(uint16_t)),
                 shortIndices.data(), GL_STATIC_DRAW);
    g.indexType = GL_UNSIGNED_SHORT;
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    g.indexType = GL_UNSIGNED_INT;
  }
  glGenBuffers(1, &g.instanceBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
  const GLuint instanceLocations[] = {2, 3, 4, 5, 6, 9};  // three matrix rows, colour, emission, surface
  for (GLuint i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(instanceLocations[i]);
    glVertexAttribPointer(instanceLocations[i], 4, GL_FLOAT, GL_FALSE, sizeof(Instance), offset(i * 4 * sizeof(float)));
    glVertexAttribDivisor(instanceLocations[i], 1);
  }
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(mesh.indices.size());
  g.boundsCentre = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
  g.boundsRadius = ((mesh.boundsMax - mesh.boundsMin) * 0.5f).length();
  return g;
}

void WorldRenderer::destroy(Geometry& g) {
  if (!g.vao) return;
  glDeleteBuffers(1, &g.vertexBuffer);
  glDeleteBuffers(1, &g.indexBuffer);
  glDeleteBuffers(1, &g.instanceBuffer);
  glDeleteVertexArrays(1, &g.vao);
  g = {};
}

WorldRenderer::Geometry& WorldRenderer::generatedGeometry(MeshKind kind, int detail) {
  bool round = kind == MeshKind::Cylinder || kind == MeshKind::Sphere || kind == MeshKind::Capsule;
  if (!round) detail = 0;
  // A level that only changes the capsule's caps is the level before for the others.
  while (kind != MeshKind::Capsule && detail > 0 && kDetailSegments[detail] == kDetailSegments[detail - 1]) --detail;
  int key = static_cast<int>(kind) * kDetailLevels + detail;
  auto it = generated_.find(key);
  if (it == generated_.end()) {
    it = generated_.emplace(key, upload(generateMesh(kind, nullptr, kDetailSegments[detail], kDetailCapStacks[detail])))
             .first;
    it->second.closed = kind != MeshKind::Plane && kind != MeshKind::Terrain;
  }
  return it->second;
}

WorldRenderer::TerrainModel& WorldRenderer::terrainFor(const std::shared_ptr<const HeightField>& field) {
  TerrainModel& t = terrains_[field.get()];
  if (t.owner.lock() == field && !t.chunks.empty()) return t;
  for (auto& chunk : t.chunks)
    for (auto& g : chunk.levels) destroy(g);
  t = TerrainModel{};
  t.owner = field;
  // Chunk bounds from the heights; the meshes come when a chunk is first drawn.
  const HeightField& f = *field;
  bool valid = f.columns >= 2 && f.rows >= 2 && f.heights.size() >= static_cast<size_t>(f.columns) * f.rows;
  t.across = terrainChunksAcross(f);
  int down = terrainChunksDown(f);
  float x0 = -(f.columns - 1) * f.cellSize * 0.5f, z0 = -(f.rows - 1) * f.cellSize * 0.5f;
  for (int cz = 0; cz < down; ++cz)
    for (int cx = 0; cx < t.across; ++cx) {
      TerrainChunk chunk;
      if (!valid) {
        chunk.centre = {0, 0, 0};
        chunk.radius = 1;
      } else {
        int c0 = cx * kTerrainChunkCells, c1 = std::min(c0 + kTerrainChunkCells, f.columns - 1);
        int r0 = cz * kTerrainChunkCells, r1 = std::min(r0 + kTerrainChunkCells, f.rows - 1);
        float low = f.at(c0, r0), high = low;
        for (int r = r0; r <= r1; ++r)
          for (int c = c0; c <= c1; ++c) {
            low = std::min(low, f.at(c, r));
            high = std::max(high, f.at(c, r));
          }
        Vec3 mn{x0 + c0 * f.cellSize, low, z0 + r0 * f.cellSize}, mx{x0 + c1 * f.cellSize, high, z0 + r1 * f.cellSize};
        chunk.centre = (mn + mx) * 0.5f;
        chunk.radius = ((mx - mn) * 0.5f).length();
      }
      t.chunks.push_back(std::move(chunk));
    }
  return t;
}

WorldRenderer::CustomModel& WorldRenderer::customFor(const std::shared_ptr<const MeshData>& mesh) {
  CustomModel& m = customs_[mesh.get()];
  if (m.owner.lock() == mesh) return m;
  for (auto& g : m.pieces) destroy(g);
  m = CustomModel{};
  m.owner = mesh;
  for (const MeshData& piece : splitForCulling(*mesh, kCustomCellSize)) m.pieces.push_back(upload(piece));
  return m;
}

void WorldRenderer::forgetExpiredModels() {
  for (auto it = terrains_.begin(); it != terrains_.end();) {
    if (!it->second.owner.expired()) {
      ++it;
      continue;
    }
    for (auto& chunk : it->second.chunks)
      for (auto& g : chunk.levels) destroy(g);
    it = terrains_.erase(it);
  }
  for (auto it = customs_.begin(); it != customs_.end();) {
    if (!it->second.owner.expired()) {
      ++it;
      continue;
    }
    for (auto& g : it->second.pieces) destroy(g);
    it = customs_.erase(it);
  }
}


WorldRenderer::Target& WorldRenderer::targetFor(const std::shared_ptr<RenderTexture>& texture) {
  Target& t = targets_[texture.get()];
  if (t.owner.lock() == texture && t.width == texture->width() && t.height == texture->height()) return t;
  destroy(t);
  t.owner = texture;
  t.width = std::max(texture->width(), 1);
  t.height = std::max(texture->height(), 1);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
  glGenTextures(2, t.color);
  glGenFramebuffers(2, t.framebuffer);
  for (int i = 0; i < 2; ++i) {
    glBindTexture(GL_TEXTURE_2D, t.color[i]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    filterLinearAtTheEdges();
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer[i]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color[i], 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  return t;
}

void WorldRenderer::destroy(Target& t) {
  if (!t.depth) return;
  glDeleteFramebuffers(2, t.framebuffer);
  glDeleteTextures(2, t.color);
  glDeleteRenderbuffers(1, &t.depth);
  t = Target{};
}

GLuint WorldRenderer::textureOf(const RenderTexture* texture) const {
  auto it = targets_.find(texture);
  if (it == targets_.end() || it->second.owner.expired() || it->second.shown < 0) return 0;
  return it->second.color[it->second.shown];
}

void WorldRenderer::ensureShadowMaps(int size) {
  if (size == shadowSize_) return;
  destroyShadowMaps();
  for (ShadowMap& map : shadowMaps_) {
    glGenFramebuffers(1, &map.framebuffer);
    glGenTextures(1, &map.texture);
    glBindTexture(GL_TEXTURE_2D, map.texture);
    // Sixteen bits: the sun's view is orthographic, so depth is linear and a
    // step is a few millimetres over the whole map; half the memory and the
    // bandwidth of 24.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    filterLinearAtTheEdges();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  }
  shadowSize_ = size;
}

void WorldRenderer::destroyShadowMaps() {
  for (ShadowMap& map : shadowMaps_) {
    if (map.framebuffer) glDeleteFramebuffers(1, &map.framebuffer);
    if (map.texture) glDeleteTextures(1, &map.texture);
    map = ShadowMap{};
  }
  shadowSize_ = 0;
  shadowShown_ = shadowRead_ = -1;
}

const WorldRenderer::ShadowMap& WorldRenderer::drawShadowMap(Engine& engine, const View& view, Vec3 sunDir,
                                                             float reach) {
  const Camera& camera = *view.camera;
  const int into = shadowShown_ < 0 ? 0 : 1 - shadowShown_;
  ShadowMap& map = shadowMaps_[into];
  Vec3 focus = camera.transform().position() + camera.transform().forward() * (reach * 0.5f);
  Mat4 lightView = Mat4::lookAlong(focus - sunDir * (reach * 2), sunDir,
                                   std::fabs(sunDir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0});
  Mat4 lightProj = Mat4::orthographic(reach, reach, 0.5f, reach * 4);
  View sunView = view;
  sunView.viewProj = lightProj * lightView;
  glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  // The sun's view has the window's handedness: outward faces wind clockwise.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glUseProgram(depthProgram_);
  setMat4(depthProgram_, "uViewProj", sunView.viewProj);
  auto casters = collect(engine, sunView, true, false);
  drawBatches(casters, false, nullptr, true);
  glDisable(GL_CULL_FACE);
  Mat4 bias;
  bias.m[0] = bias.m[5] = bias.m[10] = 0.5f;
  bias.m[12] = bias.m[13] = bias.m[14] = 0.5f;
  map.matrix = bias * sunView.viewProj;
  // The first map of a size is read at once; later ones from the next frame.
  const int read = shadowShown_ < 0 ? into : shadowShown_;
  shadowShown_ = into;
  shadowRead_ = read;
  return shadowMaps_[read];
}

// --- Drawing -------------------------------------------------------------------

std::vector<WorldRenderer::Batch> WorldRenderer::collect(Engine& engine, const View& view, bool forShadows,
                                                         bool countStats) {
  Frustum frustum(view.viewProj);
  const float lodBias = std::max(view.detail.lodBias, 0.05f);
  // One batch per geometry and surface variant: the shader of a batch reads
  // a texture or adds a glint only when its surfaces have them.
  std::unordered_map<Geometry*, size_t> index[kSurfaceVariants];
  std::vector<Batch> batches;
  auto add = [&](Geometry& g, Instance inst, float order, float spread) {
    inst.surface[2] = g.hasUvs ? 1.0f : 0.0f;
    const int variant = forShadows ? 0
                                   : (inst.surface[0] > 0.5f ? kTexturedSurface : 0) |
                                         (inst.surface[3] > 0 ? kShinySurface : 0);
    auto [it, added] = index[variant].emplace(&g, batches.size());
    if (added) batches.push_back(Batch{&g, variant, {}, order, spread});
    Batch& batch = batches[it->second];
    batch.instances.push_back(inst);
    if (order < batch.order || (order == batch.order && spread < batch.spread)) {
      batch.order = order;
      batch.spread = spread;
    }
  };
  for (const Drawable& drawable : drawables(engine)) {
    MeshRenderer* r = drawable.renderer;
    if (!view.camera->draws(r->object().layer()) || (forShadows && !r->castShadows)) continue;
    const Mat4& model = drawable.model;
    const float scale = drawable.scale;
    const float cull = r->cullDistance > 0 ? r->cullDistance * view.detail.drawDistanceScale : 0;
    const Instance& inst = drawable.instance;
    // Whether a piece with these local bounds shows: in the view, within the
    // cull distance and at least about a pixel big. `near` is the distance
    // to its bounds, `spread` their radius, `pixels` its projected radius.
    float near = 0, spread = 0, pixels = 0;
    auto shows = [&](Vec3 localCentre, float localRadius) {
      Vec3 c = model.transformPoint(localCentre);
      float radius = localRadius * scale;
      if (!frustum.sees(c, radius)) {
        if (countStats) ++stats_.frustumCulled;
        return false;
      }
      float d = distance(c, view.eye);
      spread = radius;
      near = d - radius;
      pixels = radius * view.pixelsPerMetreAtOne / std::max(d, 0.01f) * lodBias;
      if ((cull > 0 && near > cull) || pixels < kSmallestPixels) {
        if (countStats) ++stats_.distanceCulled;
        return false;
      }
      return true;
    };
    int drawn = 0, coarse = 0;
    if (r->mesh == MeshKind::Terrain && r->terrain) {
      TerrainModel& t = terrainFor(r->terrain);
      const float cellPixelsAtOne = r->terrain->cellSize * scale * view.pixelsPerMetreAtOne * lodBias;
      for (size_t i = 0; i < t.chunks.size(); ++i) {
        TerrainChunk& chunk = t.chunks[i];
        if (!shows(chunk.centre, chunk.radius)) continue;
        // The coarsest step that stays under kTerrainStepPixels on screen.
        float cellPixels = cellPixelsAtOne / std::max(near, 1.0f);
        int level = 0;
        while (level + 1 < kTerrainDetailLevels && cellPixels * static_cast<float>(2 << level) <= kTerrainStepPixels)
          ++level;
        if (forShadows) level = std::min(level + 1, kTerrainDetailLevels - 1);
        Geometry& g = chunk.levels[level];
        if (!g.vao) {
          int cx = static_cast<int>(i) % t.across, cz = static_cast<int>(i) / t.across;
          g = upload(terrainChunk(*r->terrain, cx, cz, level));
        }
        add(g, inst, std::max(near, 0.0f), spread);
        ++drawn;
        if (level > 0) ++coarse;
      }
    } else if (r->mesh == MeshKind::Custom) {
      CustomModel& m = customFor(r->customMesh);
      for (Geometry& g : m.pieces) {
        if (!shows(g.boundsCentre, g.boundsRadius)) continue;
        add(g, inst, std::max(near, 0.0f), spread);
        ++drawn;
      }
    } else {  // the generated meshes (a terrain without heights: one flat cell)
      Geometry& full = generatedGeometry(r->mesh, 0);
      if (shows(full.boundsCentre, full.boundsRadius)) {
        int detail = 0;
        while (detail < kDetailLevels - 1 && pixels < kDetailPixels[detail]) ++detail;
        if (forShadows) detail = std::min(detail + kShadowDetailOffset, kShadowCoarsestDetail);
        Geometry& g = generatedGeometry(r->mesh, detail);
        add(g, inst, std::max(near, 0.0f), spread);
        ++drawn;
        if (&g != &full) ++coarse;
      }
    }
    if (countStats && drawn > 0) {
      ++stats_.meshes;
      stats_.pieces += drawn;
      stats_.lowDetail += coarse;
    }
  }
  // Nearest first: what is close hides what comes later from the pixel
  // shader. Of the pieces around the eye the smaller come first, so that a
  // plane under the whole world (the sea) follows the ground over it.
  std::sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
    return a.order != b.order ? a.order < b.order : a.spread < b.spread;
  });
  return batches;
}

const std::vector<WorldRenderer::Drawable>& WorldRenderer::drawables(Engine& engine) {
  if (drawablesFrame_ == frame_) return drawables_;
  drawablesFrame_ = frame_;
  drawables_.clear();
  for (MeshRenderer* r : engine.enabledOfType<MeshRenderer>()) {
    if ((r->mesh == MeshKind::Custom && !r->customMesh)) continue;
    Drawable& d = drawables_.emplace_back();
    d.renderer = r;
    r->transform().worldMatrix(d.model.m);
    Vec3 s = r->transform().lossyScale();
    d.scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    d.instance = instanceOf(*r, d.model);
  }
  return drawables_;
}

WorldRenderer::Instance WorldRenderer::instanceOf(const MeshRenderer& r, const Mat4& model) {
  Instance inst;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) inst.modelRows[row * 4 + col] = model.m[col * 4 + row];
  const Material& m = r.material();
  inst.color[0] = m.color.r;
  inst.color[1] = m.color.g;
  inst.color[2] = m.color.b;
  inst.color[3] = m.color.a;
  inst.emission[0] = m.emission.r;
  inst.emission[1] = m.emission.g;
  inst.emission[2] = m.emission.b;
  inst.emission[3] = m.unlit ? (m.throughFog ? 3.0f : 2.0f) : (r.receiveShadows ? 1.0f : 0.0f);
  int layer = std::clamp(static_cast<int>(m.texture), 0, kSurfaceTextureCount - 1);
  inst.surface[0] = static_cast<float>(layer);
  inst.surface[1] = 1.0f / std::max(m.textureScale, 0.01f);
  inst.surface[2] = 0;  // set per geometry
  inst.surface[3] = shininessOf(m.texture);
  return inst;
}

void WorldRenderer::drawBatches(std::vector<Batch>& batches, bool startEarly, const GLuint* programs,
                                bool cullClosedOnly) {
  // A software rasteriser's threads fill what has been handed to them while
  // this thread transforms and bins the rest: the nearest batch goes at once,
  // then a share every so often, so that filling overlaps the submission
  // (each instance also costs this thread a set-up of its own).
  constexpr int kWorkPerHandOver = 12000;  // triangles, plus 40 an instance
  int work = 0;
  GLuint current = 0;
  int culling = -1;  // as last set: unknown, off, on
  for (auto& b : batches) {
    if (programs && programs[b.variant] != current) glUseProgram(current = programs[b.variant]);
    // The nearest surface of a closed solid faces the view, so its back
    // faces add nothing to a depth map: half its triangles to bin.
    if (cullClosedOnly && culling != (b.geometry->closed ? 1 : 0)) {
      culling = b.geometry->closed ? 1 : 0;
      if (culling) glEnable(GL_CULL_FACE);
      else glDisable(GL_CULL_FACE);
    }
    glBindVertexArray(b.geometry->vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.geometry->instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.instances.size() * sizeof(Instance)), b.instances.data(),
                 GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, b.geometry->indexCount, b.geometry->indexType, nullptr,
                            static_cast<GLsizei>(b.instances.size()));
    const int instances = static_cast<int>(b.instances.size());
    stats_.triangles += b.geometry->indexCount / 3 * instances;
    ++stats_.drawCalls;
    work += b.geometry->indexCount / 3 * instances + 40 * instances;
    if (startEarly && (&b == &batches.front() || work >= kWorkPerHandOver)) {
      glFlush();
      work = 0;
    }
  }
  glBindVertexArray(0);
}


namespace {

// The world ray's height through a point of the screen; linear in the point
// for a perspective view (the near and far points both are).
float rayHeight(const Mat4& invViewProj, float x, float y) {
  return invViewProj.transformPoint({x, y, 1}).y - invViewProj.transformPoint({x, y, -1}).y;
}

// The screen above the horizon as a fan of triangles in normalised device
// coordinates (the full screen clipped where the ray turns upwards): at most
// five corners, so at most three triangles.
struct SkyTriangles {
  float corners[9 * 2];
  int count = 0;  // corners used
};

SkyTriangles skyTriangles(const Mat4& invViewProj) {
  const float screen[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  float polygon[5][2];
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    const float* p = screen[i];
    const float* q = screen[(i + 1) % 4];
    float hp = rayHeight(invViewProj, p[0], p[1]), hq = rayHeight(invViewProj, q[0], q[1]);
    if (hp >= 0) {
      polygon[n][0] = p[0];
      polygon[n++][1] = p[1];
    }
    if ((hp >= 0) != (hq >= 0)) {
      float t = hp / (hp - hq);
      polygon[n][0] = p[0] + (q[0] - p[0]) * t;
      polygon[n++][1] = p[1] + (q[1] - p[1]) * t;
    }
  }
  SkyTriangles out;
  for (int i = 1; i + 1 < n; ++i)
    for (int k : {0, i, i + 1}) {
      out.corners[out.count * 2] = polygon[k][0];
      out.corners[out.count * 2 + 1] = polygon[k][1];
      ++out.count;
    }
  return out;
}

}  // namespace

Color WorldRenderer::belowHorizon(const RenderEnvironment& env) {
  // What the sky shader gives under the horizon, without the sun's glow.
  Color ground{env.horizonColor.r * 0.85f, env.horizonColor.g * 0.85f, env.horizonColor.b * 0.85f};
  float cover = clamp01(env.cloudCover) * 0.85f, flash = clamp01(env.lightningFlash);
  auto mixed = [&](float g, float c) { return g + (c * 0.55f - g) * cover + flash; };
  return {mixed(ground.r, env.cloudColor.r), mixed(ground.g, env.cloudColor.g), mixed(ground.b, env.cloudColor.b)};
}

void WorldRenderer::drawSky(const RenderEnvironment& env, const Mat4& viewProj, const Camera& camera) {
  if (!camera.clearWithSky || camera.orthographic) return;  // a flat clear is enough
  // Only above the horizon: the clear colour is the sky below it, and a
  // multisampled frame shades every pixel a triangle covers, hidden or not.
  const Mat4 invViewProj = inverse(viewProj);
  const SkyTriangles sky = skyTriangles(invViewProj);
  if (sky.count == 0) return;
  // At the far plane behind everything drawn: only uncovered pixels pass.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glUseProgram(skyProgram_);
  setMat4(skyProgram_, "uInvViewProj", invViewProj);
  glUniform2fv(gl::uniform(skyProgram_, "uCorners"), sky.count, sky.corners);
  float flash = clamp01(env.lightningFlash);
  setRgb(skyProgram_, "uSky", env.skyColor);
  setRgb(skyProgram_, "uHorizon", env.horizonColor);
  setVec3(skyProgram_, "uSunDir", env.sunDirection.normalized());
  setRgb(skyProgram_, "uSunColor", env.sunColor, std::min(env.sunIntensity, 1.5f));
  glUniform1i(gl::uniform(skyProgram_, "uMoon"), env.moonVisible ? 1 : 0);
  setVec3(skyProgram_, "uMoonDir", env.moonDirection.normalized());
  setRgb(skyProgram_, "uMoonColor", env.moonColor);
  setRgb(skyProgram_, "uClouds", env.cloudColor);
  glUniform1f(gl::uniform(skyProgram_, "uCloudCover"), clamp01(env.cloudCover));
  glUniform1f(gl::uniform(skyProgram_, "uFlash"), flash);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, sky.count);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

void WorldRenderer::drawParticles(Engine& engine, const Camera& camera, const Mat4& viewProj,
                                  const RenderEnvironment& env) {
  const float density = std::clamp(engine.app().quality.detail().particleDensity, 0.0f, 1.0f);
  const double now = engine.time().time;
  std::vector<float> data;
  for (ParticleSystem* ps : engine.enabledOfType<ParticleSystem>()) {
    if (!camera.draws(ps->object().layer())) continue;
    for (const Particle& p : ps->particles()) {
      // A lower quality draws a share of the particles, chosen by the moment
      // each was born, so the same ones stay drawn for their whole life.
      if (density < 1 && !keptAtDensity(now - p.age, density)) continue;
      Vec3 w = ps->worldPosition(p);
      Color c = ps->colorOf(p);
      Vec3 streak = ps->velocityStretch > 0 ? ps->worldVelocity(p) * ps->velocityStretch : Vec3{};
      data.insert(data.end(), {w.x, w.y, w.z, ps->sizeOf(p), c.r, c.g, c.b, c.a, streak.x, streak.y, streak.z, 0});
    }
  }
  if (data.empty()) return;
  int count = static_cast<int>(data.size() / kParticleFloats);
  stats_.particles += count;
  glUseProgram(particleProgram_);
  setMat4(particleProgram_, "uViewProj", viewProj);
  setVec3(particleProgram_, "uRight", camera.transform().right());
  setVec3(particleProgram_, "uUp", camera.transform().up());
  setVec3(particleProgram_, "uCamera", camera.transform().position());
  glUniform1i(gl::uniform(particleProgram_, "uFogMode"), env.fogEnabled && env.fogMode == FogMode::Linear ? 1 : 0);
  setRgb(particleProgram_, "uFogColor", env.fogColor);
  glUniform3f(gl::uniform(particleProgram_, "uFogParams"), env.fogStart, env.fogEnd, env.fogDensity);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void WorldRenderer::drawCamera(Engine& engine, const Camera& camera, int width, int height, GLuint framebuffer,
                               bool mainView) {
  RenderEnvironment& env = RenderEnvironment::of(engine);
  const QualitySettings& quality = engine.app().quality;
  float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  View view{&camera, camera.projectionMatrix(aspect) * camera.viewMatrix(), camera.transform().position(),
            // Pixels a metre covers at one metre's distance.
            camera.orthographic ? 1e6f : static_cast<float>(height) * 0.5f / std::tan(camera.fieldOfView * 0.5f * kDegToRad),
            quality.detail()};
  const Mat4 viewProj = view.viewProj;
  Vec3 sunDir = env.sunDirection.normalized();
  if (sunDir.length() < 0.5f) sunDir = {0, -1, 0};

  // Shadows: the sun's view of the region ahead of the window's camera. A
  // camera drawing into a texture (a mirror, the minimap) reads the map the
  // window's view read: a map of its own every frame would cost as much as
  // the window's, for a small picture, and one shader serves both.
  bool shadows = quality.shadows != ShadowMode::Disable && env.sunIntensity > 0 && !camera.orthographic &&
                 (mainView || shadowRead_ >= 0);
  const float shadowReach = std::max(view.detail.shadowDistance, 10.0f);
  const ShadowMap* shadowMap = nullptr;
  if (shadows && mainView) {
    ensureShadowMaps(shadowMapSize(quality.shadowResolution));
    shadowMap = &drawShadowMap(engine, view, sunDir, shadowReach);
  } else if (shadows) {
    shadowMap = &shadowMaps_[shadowRead_];
  } else if (mainView) {
    shadowShown_ = shadowRead_ = -1;  // a map kept from before is out of date when shadows come back
  }

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  Color clear = !camera.clearWithSky ? camera.clearColor : camera.orthographic ? env.horizonColor : belowHorizon(env);
  glClearColor(clear.r, clear.g, clear.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The world is left-handed, so outward faces wind clockwise on screen.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  // Low-resolution maps take one filtered tap: cheap shadows for slow machines.
  int shadowMode = !shadows ? 0
                   : quality.shadows == ShadowMode::All && quality.shadowResolution != ShadowResolution::Low ? 2
                                                                                                              : 1;
  LocalLights lights = localLights(engine, camera);
  int fogMode = !env.fogEnabled ? 0 : 1 + static_cast<int>(env.fogMode);
  const bool moonlight = env.moonVisible && env.moonIntensity > 0;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D_ARRAY, surfaceTextures());
  glActiveTexture(GL_TEXTURE0);
  if (shadowMode > 0) glBindTexture(GL_TEXTURE_2D, shadowMap->texture);
  // The frame's values, for each surface variant the view draws.
  auto prepare = [&](GLuint lit) {
    glUseProgram(lit);
    setMat4(lit, "uViewProj", viewProj);
    setVec3(lit, "uCamera", camera.transform().position());
    setVec3(lit, "uSunDir", sunDir);
    float flash = clamp01(env.lightningFlash);
    setRgb(lit, "uSunLight", env.sunColor, std::max(env.sunIntensity, 0.0f));
    if (moonlight) {
      setVec3(lit, "uMoonDir", env.moonDirection.normalized());
      setRgb(lit, "uMoonLight", env.moonColor, env.moonIntensity);
    }
    // Ambient light: the sky's colour from above, a darker, warmer bounce from
    // the ground below.
    float ai = std::max(env.ambientIntensity, 0.0f);
    Color sky = lerp(env.ambientColor, env.skyColor, kSkyShareOfAmbient);
    Color ground = env.ambientColor;
    glUniform3f(gl::uniform(lit, "uSkyAmbient"), sky.r * ai + flash, sky.g * ai + flash, sky.b * ai + flash);
    glUniform3f(gl::uniform(lit, "uGroundAmbient"), ground.r * ai * 0.6f + flash, ground.g * ai * 0.55f + flash,
                ground.b * ai * 0.48f + flash);
    if (fogMode > 0) {
      setRgb(lit, "uFogColor", env.fogColor);
      glUniform3f(gl::uniform(lit, "uFogParams"), env.fogStart, env.fogEnd, env.fogDensity);
    }
    glUniform1i(gl::uniform(lit, "uSurfaces"), 1);
    if (shadowMode > 0) {
      setMat4(lit, "uShadowMatrix", shadowMap->matrix);
      glUniform1f(gl::uniform(lit, "uShadowTexel"), 1.0f / shadowSize_);
      glUniform1f(gl::uniform(lit, "uShadowNormalOffset"), shadowReach * 2 / shadowSize_ * 1.5f);
      glUniform1i(gl::uniform(lit, "uShadowMap"), 0);
    }
    if (lights.count > 0) {
      glUniform1i(gl::uniform(lit, "uLightCount"), lights.count);
      glUniform4fv(gl::uniform(lit, "uLightPos"), kMaxLocalLights, lights.position);
      glUniform4fv(gl::uniform(lit, "uLightColor"), kMaxLocalLights, lights.color);
      glUniform3fv(gl::uniform(lit, "uLightDir"), kMaxLocalLights, lights.direction);
    }
  };

  auto batches = collect(engine, view, false, mainView);
  GLuint programs[kSurfaceVariants] = {};
  for (const Batch& b : batches) {
    GLuint& program = programs[b.variant];
    if (program) continue;
    program = litProgram(LitVariant{shadowMode, fogMode, lights.count > 0, moonlight, b.variant});
    prepare(program);
  }
  drawBatches(batches, mainView, programs);
  glDisable(GL_CULL_FACE);
  drawSky(env, viewProj, camera);
  drawParticles(engine, camera, viewProj, env);
}


WorldRenderer::LocalLights WorldRenderer::localLights(Engine& engine, const Camera& camera) {
  LocalLights lights;
  for (Light* l : RenderEnvironment::of(engine).lights()) {
    if (lights.count == kMaxLocalLights) break;
    if (!l->enabled() || l->type == LightType::Directional || !camera.draws(l->object().layer())) continue;
    Vec3 p = l->transform().position(), d = l->transform().forward();
    float* pos = lights.position + lights.count * 4;
    float* col = lights.color + lights.count * 4;
    float* dir = lights.direction + lights.count * 3;
    pos[0] = p.x; pos[1] = p.y; pos[2] = p.z;
    pos[3] = std::max(l->range, 0.01f);
    col[0] = l->color.r * l->intensity;
    col[1] = l->color.g * l->intensity;
    col[2] = l->color.b * l->intensity;
    col[3] = l->type == LightType::Spot ? std::cos(l->spotAngle * 0.5f * kDegToRad) : -2.0f;
    dir[0] = d.x; dir[1] = d.y; dir[2] = d.z;
    ++lights.count;
  }
  return lights;
}

void WorldRenderer::beginFrame() {
  stats_ = {};
  ++frame_;
  forgetExpiredModels();
  for (auto& [key, t] : targets_)
    if (t.drawn >= 0) {
      t.shown = t.drawn;
      t.drawn = -1;
    }
}

void WorldRenderer::renderTextures(Engine& engine) {
  for (Camera* c : engine.enabledOfType<Camera>()) {
    if (!c->targetTexture) continue;
    Target& t = targetFor(c->targetTexture);
    if (t.shown >= 0 && c->drawEvery > 1 && frame_ % c->drawEvery != 0) continue;
    const int into = t.shown < 0 ? 0 : 1 - t.shown;
    drawCamera(engine, *c, t.width, t.height, t.framebuffer[into], false);
    t.drawn = into;
    if (t.shown < 0) t.shown = into;  // the very first picture shows at once
  }
  // Forget the textures nobody holds any more.
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (it->second.owner.expired()) {
      destroy(it->second);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
}

void WorldRenderer::renderMain(Engine& engine, int width, int height, GLuint framebuffer) {
  Camera* camera = Camera::main(engine);
  if (!camera) {
    Color sky = RenderEnvironment::of(engine).horizonColor;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  drawCamera(engine, *camera, width, height, framebuffer, true);
}

}  // namespace ov::app
