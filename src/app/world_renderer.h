#pragma once
// Draws the 3D world: a sky, the mesh renderers (instanced per mesh), sun and
// ambient light with point and spot lights, shadow maps by quality, distance
// fog and particle billboards; first for every camera that draws into a
// render texture, then for the main camera into the window.
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/gl.h"
#include "platform/render.h"

namespace ov::app {

struct WorldStats {
  int drawCalls = 0;
  int triangles = 0;   // submitted, before culling, in every pass
  int meshes = 0;      // mesh renderers drawn by the main camera
  int particles = 0;
};

class WorldRenderer {
 public:
  WorldRenderer();  // needs a current OpenGL context
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  // Draws the cameras that have a render texture.
  void renderTextures(Engine& engine);
  // Draws the main camera into the bound framebuffer (width x height pixels).
  // Without a camera only the sky colour is cleared.
  void renderMain(Engine& engine, int width, int height, GLuint framebuffer);
  // The GL texture behind a render texture (0 until its camera has drawn).
  GLuint textureOf(const RenderTexture* texture) const;
  const WorldStats& stats() const { return stats_; }

 private:
  struct Geometry {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0, instanceBuffer = 0;
    GLsizei indexCount = 0;
    GLenum indexType = GL_UNSIGNED_INT;
    Vec3 boundsCentre;
    float boundsRadius = 0;
  };
  struct Target {
    std::weak_ptr<RenderTexture> owner;
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  struct TerrainGeometry {
    std::weak_ptr<const HeightField> owner;
    Geometry geometry;
  };
  struct Instance;
  struct Batch;
  // The point and spot lights the lit program takes.
  static constexpr int kMaxLocalLights = 8;
  struct LocalLights {
    int count = 0;
    float position[kMaxLocalLights * 4] = {};  // xyz, range
    float color[kMaxLocalLights * 4] = {};     // rgb x intensity, cos of the cone's half-angle (-2 a point light)
    float direction[kMaxLocalLights * 3] = {};
  };

  Geometry upload(const MeshData& mesh);
  void destroy(Geometry& g);
  Geometry& geometryFor(const MeshRenderer& r, int detail);
  Target& targetFor(const std::shared_ptr<RenderTexture>& texture);
  void ensureShadowMap(int size);
  // mainView: the window's camera (counted in the stats, handed to the driver in parts).
  void drawCamera(Engine& engine, const Camera& camera, int width, int height, GLuint framebuffer, bool mainView);
  std::vector<Batch> collect(Engine& engine, const Camera& camera, const Mat4& viewProj, float viewportHeight,
                             bool forShadows);
  // startEarly: hand the first batch to the driver before the rest is drawn.
  void drawBatches(std::vector<Batch>& batches, bool startEarly);
  GLuint litProgram(int shadowMode, int fogMode, bool localLights);
  LocalLights localLights(Engine& engine, const Camera& camera);
  void drawSky(const RenderEnvironment& env, const Mat4& viewProj, const Camera& camera);
  void drawParticles(Engine& engine, const Camera& camera, const Mat4& viewProj, const RenderEnvironment& env);

  std::unordered_map<int, GLuint> litPrograms_;  // variants by shadow mode, fog mode, local lights
  GLuint depthProgram_ = 0, skyProgram_ = 0, particleProgram_ = 0;
  GLuint emptyVao_ = 0;
  GLuint particleVao_ = 0, particleQuad_ = 0, particleInstances_ = 0;
  GLuint shadowFramebuffer_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 0;
  std::unordered_map<int, Geometry> generated_;
  std::unordered_map<const HeightField*, TerrainGeometry> terrains_;
  std::unordered_map<const RenderTexture*, Target> targets_;
  WorldStats stats_;
};

}  // namespace ov::app
