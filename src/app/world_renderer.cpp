#include "app/world_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ov::app {

namespace {

constexpr float kShadowDistance = 60;  // metres of shadow around the camera's focus
// Round meshes get fewer segments as they cover fewer pixels (levels of detail):
// below about ten pixels of radius six segments keep the outline within a
// pixel; below five a capsule's caps (a quarter of its size) need one ring.
constexpr int kDetailLevels = 5;
constexpr int kDetailSegments[kDetailLevels] = {24, 14, 8, 6, 6};
constexpr int kDetailCapStacks[kDetailLevels] = {0, 0, 0, 0, 1};  // 0: the mesh's own choice
constexpr float kDetailPixels[kDetailLevels - 1] = {90, 24, 10, 5};  // projected radius where the next level starts

// --- Shaders (GLSL 3.30 core / ES 3.00 common subset) ----------------------------

// The lit program is built in variants (see litProgram()): SHADOW_MODE 0 off,
// 1 hard, 2 soft; FOG_MODE 0 none, 1 linear, 2 exp, 3 exp2; LOCAL_LIGHTS 0/1.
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
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColor;     // the same for a whole mesh: no interpolation set-up per triangle
flat out vec4 vEmission;
#if SHADOW_MODE > 0
uniform mat4 uShadowMatrix;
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
  vColor = aColor;
  vEmission = aEmission;
#if SHADOW_MODE > 0
  vShadow = uShadowMatrix * world;
#endif
  gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in vec4 vEmission;
out vec4 fragColor;
uniform vec3 uCamera;
uniform vec3 uSunDir;
uniform vec3 uSunLight;
uniform vec3 uMoonDir;
uniform vec3 uMoonLight;
uniform vec3 uAmbient;
#if FOG_MODE > 0
uniform vec3 uFogColor;
uniform vec3 uFogParams;   // start, end, density
#endif
#if SHADOW_MODE > 0
in vec4 vShadow;
uniform float uShadowTexel;
uniform mediump sampler2DShadow uShadowMap;

float shadowFactor(vec3 n) {
  if (vEmission.w < 0.5) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = max(0.0025 * (1.0 - dot(n, -uSunDir)), 0.0008);
  p.z -= bias;
#if SHADOW_MODE == 1
  return texture(uShadowMap, p);
#else
  float s = 0.0;
  for (int x = -1; x <= 1; x += 2)
    for (int y = -1; y <= 1; y += 2) s += texture(uShadowMap, p + vec3(float(x), float(y), 0.0) * uShadowTexel * 0.75);
  return s * 0.25;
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
  vec3 base = vColor.rgb;
  vec3 color;
  if (vEmission.w > 1.5) {
    color = base + vEmission.rgb;  // unlit
  } else {
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, -uSunDir), 0.0);
#if SHADOW_MODE > 0
    sun *= shadowFactor(n);
#endif
    float moon = max(dot(n, -uMoonDir), 0.0);
    vec3 light = uAmbient * (0.75 + 0.25 * n.y) + uSunLight * sun + uMoonLight * moon;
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
  color = mix(color, uFogColor, f);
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
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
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
  if (dir.y < 0.0) color = uHorizon * 0.85;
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
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vec3 world = aCentreSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aCentreSize.w;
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

int shadowMapSize(ShadowResolution r) {
  switch (r) {
    case ShadowResolution::Low: return 512;
    case ShadowResolution::Medium: return 1024;
    case ShadowResolution::High: return 2048;
    case ShadowResolution::VeryHigh: return 4096;
  }
  return 1024;
}

}  // namespace

struct WorldRenderer::Instance {
  float modelRows[12];  // the model matrix's top three rows; the last is always 0 0 0 1
  float color[4];
  float emission[4];    // w: 0 no shadows received, 1 lit, 2 unlit
};

struct WorldRenderer::Batch {
  Geometry* geometry;
  std::vector<Instance> instances;
  float nearest;  // distance from the eye to the nearest instance's bounds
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
  for (GLuint loc = 1; loc <= 2; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(static_cast<uintptr_t>((loc - 1) * 4 * sizeof(float))));
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
}

WorldRenderer::~WorldRenderer() {
  for (auto& [kind, g] : generated_) destroy(g);
  for (auto& [key, t] : terrains_) destroy(t.geometry);
  for (auto& [key, t] : targets_) {
    glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
  }
  if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  glDeleteBuffers(1, &particleQuad_);
  glDeleteBuffers(1, &particleInstances_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteVertexArrays(1, &emptyVao_);
  for (auto& [key, p] : litPrograms_) gl::deleteProgram(p);
  for (GLuint p : {depthProgram_, skyProgram_, particleProgram_}) gl::deleteProgram(p);
}

GLuint WorldRenderer::litProgram(int shadowMode, int fogMode, bool localLights) {
  int key = shadowMode * 16 + fogMode * 2 + (localLights ? 1 : 0);
  auto it = litPrograms_.find(key);
  if (it != litPrograms_.end()) return it->second;
  std::string defines = "#define SHADOW_MODE " + std::to_string(shadowMode) + "\n#define FOG_MODE " +
                        std::to_string(fogMode) + "\n#define LOCAL_LIGHTS " + (localLights ? "1" : "0") + "\n";
  GLuint program = gl::buildProgram(defines + kLitVertex, defines + kLitFragment, "lit");
  litPrograms_.emplace(key, program);
  return program;
}

WorldRenderer::Geometry WorldRenderer::upload(const MeshData& mesh) {
  Geometry g;
  std::vector<float> interleaved;
  interleaved.reserve(mesh.positions.size() * 6);
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vec3 &p = mesh.positions[i], &n = mesh.normals[i];
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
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
  const GLsizei stride = sizeof(Instance);
  for (GLuint i = 0; i < 5; ++i) {  // three matrix rows, colour, emission
    glEnableVertexAttribArray(2 + i);
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(static_cast<uintptr_t>(i * 4 * sizeof(float))));
    glVertexAttribDivisor(2 + i, 1);
  }
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(mesh.indices.size());
  g.boundsCentre = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
  g.boundsRadius = ((mesh.boundsMax - mesh.boundsMin) * 0.5f).length();
  return g;
}

void WorldRenderer::destroy(Geometry& g) {
  glDeleteBuffers(1, &g.vertexBuffer);
  glDeleteBuffers(1, &g.indexBuffer);
  glDeleteBuffers(1, &g.instanceBuffer);
  glDeleteVertexArrays(1, &g.vao);
  g = {};
}

WorldRenderer::Geometry& WorldRenderer::geometryFor(const MeshRenderer& r, int detail) {
  if (r.mesh == MeshKind::Terrain && r.terrain) {
    auto it = terrains_.find(r.terrain.get());
    if (it != terrains_.end() && it->second.owner.expired()) {
      destroy(it->second.geometry);
      terrains_.erase(it);
      it = terrains_.end();
    }
    if (it == terrains_.end())
      it = terrains_.emplace(r.terrain.get(), TerrainGeometry{r.terrain, upload(generateMesh(MeshKind::Terrain, r.terrain.get()))})
               .first;
    return it->second.geometry;
  }
  bool round = r.mesh == MeshKind::Cylinder || r.mesh == MeshKind::Sphere || r.mesh == MeshKind::Capsule;
  if (!round) detail = 0;
  if (r.mesh != MeshKind::Capsule) detail = std::min(detail, kDetailLevels - 2);  // the last level is the same mesh
  int key = static_cast<int>(r.mesh) * kDetailLevels + detail;
  auto it = generated_.find(key);
  if (it == generated_.end())
    it = generated_.emplace(key, upload(generateMesh(r.mesh, nullptr, kDetailSegments[detail], kDetailCapStacks[detail])))
             .first;
  return it->second;
}

WorldRenderer::Target& WorldRenderer::targetFor(const std::shared_ptr<RenderTexture>& texture) {
  Target& t = targets_[texture.get()];
  if (t.owner.lock() == texture && t.width == texture->width() && t.height == texture->height()) return t;
  if (t.framebuffer) {
    glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
  }
  t.owner = texture;
  t.width = std::max(texture->width(), 1);
  t.height = std::max(texture->height(), 1);
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  return t;
}

GLuint WorldRenderer::textureOf(const RenderTexture* texture) const {
  auto it = targets_.find(texture);
  return it == targets_.end() || it->second.owner.expired() ? 0 : it->second.color;
}

void WorldRenderer::ensureShadowMap(int size) {
  if (size == shadowSize_) return;
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  if (!shadowFramebuffer_) glGenFramebuffers(1, &shadowFramebuffer_);
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  shadowSize_ = size;
}

// --- Drawing -------------------------------------------------------------------

std::vector<WorldRenderer::Batch> WorldRenderer::collect(Engine& engine, const Camera& camera, const Mat4& viewProj,
                                                         float viewportHeight, bool forShadows) {
  Frustum frustum(viewProj);
  Vec3 eye = camera.transform().position();
  // Pixels a metre covers at one metre's distance (for the main camera's view).
  float pixelsPerMetreAtOne = camera.orthographic ? 1e6f : viewportHeight * 0.5f / std::tan(camera.fieldOfView * 0.5f * kDegToRad);
  std::unordered_map<Geometry*, size_t> index;
  std::vector<Batch> batches;
  for (MeshRenderer* r : engine.findObjectsOfType<MeshRenderer>()) {
    if (!r->enabled() || !camera.draws(r->object().layer()) || (forShadows && !r->castShadows)) continue;
    Mat4 model;
    r->transform().worldMatrix(model.m);
    Vec3 s = r->transform().lossyScale();
    float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    Geometry& full = geometryFor(*r, 0);
    Vec3 centre = model.transformPoint(full.boundsCentre);
    float radius = full.boundsRadius * scale;
    if (!frustum.sees(centre, radius)) continue;
    float pixels = radius * pixelsPerMetreAtOne / std::max(distance(centre, eye), 0.01f);
    int detail = 0;
    while (detail < kDetailLevels - 1 && pixels < kDetailPixels[detail]) ++detail;
    Geometry& g = geometryFor(*r, detail);
    Instance inst;
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 4; ++col) inst.modelRows[row * 4 + col] = model.m[col * 4 + row];
    const Material& m = r->material();
    Color c = m.color;
    inst.color[0] = c.r; inst.color[1] = c.g; inst.color[2] = c.b; inst.color[3] = c.a;
    inst.emission[0] = m.emission.r;
    inst.emission[1] = m.emission.g;
    inst.emission[2] = m.emission.b;
    inst.emission[3] = m.unlit ? 2.0f : (r->receiveShadows ? 1.0f : 0.0f);
    float near = distance(centre, eye) - radius;
    auto [it, added] = index.emplace(&g, batches.size());
    if (added) batches.push_back(Batch{&g, {}, near});
    Batch& batch = batches[it->second];
    batch.instances.push_back(inst);
    batch.nearest = std::min(batch.nearest, near);
  }
  // Nearest first: what is close hides what comes later from the pixel shader.
  std::sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
  return batches;
}

void WorldRenderer::drawBatches(std::vector<Batch>& batches, bool startEarly) {
  for (auto& b : batches) {
    glBindVertexArray(b.geometry->vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.geometry->instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.instances.size() * sizeof(Instance)), b.instances.data(),
                 GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, b.geometry->indexCount, b.geometry->indexType, nullptr,
                            static_cast<GLsizei>(b.instances.size()));
    stats_.triangles += b.geometry->indexCount / 3 * static_cast<int>(b.instances.size());
    ++stats_.drawCalls;
    // The nearest batch (usually the ground, the most pixels) goes to a
    // software rasteriser's threads at once; they fill it while this thread
    // transforms the rest.
    if (startEarly && &b == &batches.front()) glFlush();
  }
  glBindVertexArray(0);
}

void WorldRenderer::drawSky(const RenderEnvironment& env, const Mat4& viewProj, const Camera& camera) {
  if (!camera.clearWithSky || camera.orthographic) return;  // a flat clear is enough
  // At the far plane behind everything drawn: only uncovered pixels pass.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glUseProgram(skyProgram_);
  setMat4(skyProgram_, "uInvViewProj", inverse(viewProj));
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
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

void WorldRenderer::drawParticles(Engine& engine, const Camera& camera, const Mat4& viewProj,
                                  const RenderEnvironment& env) {
  std::vector<float> data;
  for (ParticleSystem* ps : engine.findObjectsOfType<ParticleSystem>()) {
    if (!ps->enabled() || !camera.draws(ps->object().layer())) continue;
    for (const Particle& p : ps->particles()) {
      Vec3 w = ps->worldPosition(p);
      Color c = ps->colorOf(p);
      data.insert(data.end(), {w.x, w.y, w.z, ps->sizeOf(p), c.r, c.g, c.b, c.a});
    }
  }
  if (data.empty()) return;
  int count = static_cast<int>(data.size() / 8);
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
  Mat4 viewProj = camera.projectionMatrix(aspect) * camera.viewMatrix();
  Vec3 sunDir = env.sunDirection.normalized();
  if (sunDir.length() < 0.5f) sunDir = {0, -1, 0};

  // Shadows: the sun's view of the region ahead of the camera.
  bool shadows = quality.shadows != ShadowMode::Disable && env.sunIntensity > 0 && !camera.orthographic;
  Mat4 shadowMatrix;
  if (shadows) {
    ensureShadowMap(shadowMapSize(quality.shadowResolution));
    Vec3 focus = camera.transform().position() + camera.transform().forward() * (kShadowDistance * 0.5f);
    Mat4 lightView = Mat4::lookAlong(focus - sunDir * (kShadowDistance * 2), sunDir,
                                     std::fabs(sunDir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0});
    Mat4 lightProj = Mat4::orthographic(kShadowDistance, kShadowDistance, 0.5f, kShadowDistance * 4);
    Mat4 lightViewProj = lightProj * lightView;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(depthProgram_);
    setMat4(depthProgram_, "uViewProj", lightViewProj);
    auto casters = collect(engine, camera, lightViewProj, static_cast<float>(height), true);
    drawBatches(casters, false);
    glFlush();  // the shadow map is drawn while the main view is prepared
    Mat4 bias;
    bias.m[0] = bias.m[5] = bias.m[10] = 0.5f;
    bias.m[12] = bias.m[13] = bias.m[14] = 0.5f;
    shadowMatrix = bias * lightViewProj;
  }

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  Color clear = camera.clearWithSky ? env.horizonColor : camera.clearColor;
  glClearColor(clear.r, clear.g, clear.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The world is left-handed, so outward faces wind clockwise on screen.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  int shadowMode = !shadows ? 0 : quality.shadows == ShadowMode::All ? 2 : 1;
  LocalLights lights = localLights(engine, camera);
  int fogMode = !env.fogEnabled ? 0 : 1 + static_cast<int>(env.fogMode);
  GLuint lit = litProgram(shadowMode, fogMode, lights.count > 0);
  glUseProgram(lit);
  setMat4(lit, "uViewProj", viewProj);
  setVec3(lit, "uCamera", camera.transform().position());
  setVec3(lit, "uSunDir", sunDir);
  float flash = clamp01(env.lightningFlash);
  setRgb(lit, "uSunLight", env.sunColor, std::max(env.sunIntensity, 0.0f));
  setVec3(lit, "uMoonDir", env.moonDirection.normalized());
  setRgb(lit, "uMoonLight", env.moonColor, env.moonVisible ? env.moonIntensity : 0.0f);
  Color amb = env.ambientColor;
  float ai = std::max(env.ambientIntensity, 0.0f);
  glUniform3f(gl::uniform(lit, "uAmbient"), amb.r * ai + flash, amb.g * ai + flash, amb.b * ai + flash);
  if (fogMode > 0) {
    setRgb(lit, "uFogColor", env.fogColor);
    glUniform3f(gl::uniform(lit, "uFogParams"), env.fogStart, env.fogEnd, env.fogDensity);
  }
  if (shadowMode > 0) {
    setMat4(lit, "uShadowMatrix", shadowMatrix);
    glUniform1f(gl::uniform(lit, "uShadowTexel"), 1.0f / shadowSize_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glUniform1i(gl::uniform(lit, "uShadowMap"), 0);
  }
  if (lights.count > 0) {
    glUniform1i(gl::uniform(lit, "uLightCount"), lights.count);
    glUniform4fv(gl::uniform(lit, "uLightPos"), kMaxLocalLights, lights.position);
    glUniform4fv(gl::uniform(lit, "uLightColor"), kMaxLocalLights, lights.color);
    glUniform3fv(gl::uniform(lit, "uLightDir"), kMaxLocalLights, lights.direction);
  }

  auto batches = collect(engine, camera, viewProj, static_cast<float>(height), false);
  if (mainView)
    for (auto& b : batches) stats_.meshes += static_cast<int>(b.instances.size());
  drawBatches(batches, mainView);
  glDisable(GL_CULL_FACE);
  drawSky(env, viewProj, camera);
  drawParticles(engine, camera, viewProj, env);
}

WorldRenderer::LocalLights WorldRenderer::localLights(Engine& engine, const Camera& camera) {
  LocalLights lights;
  for (Light* l : engine.findObjectsOfType<Light>()) {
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

void WorldRenderer::renderTextures(Engine& engine) {
  stats_ = {};
  for (Camera* c : engine.findObjectsOfType<Camera>()) {
    if (!c->enabled() || !c->targetTexture) continue;
    Target& t = targetFor(c->targetTexture);
    drawCamera(engine, *c, t.width, t.height, t.framebuffer, false);
  }
  // Forget the textures nobody holds any more.
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (it->second.owner.expired()) {
      glDeleteFramebuffers(1, &it->second.framebuffer);
      glDeleteTextures(1, &it->second.color);
      glDeleteRenderbuffers(1, &it->second.depth);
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
