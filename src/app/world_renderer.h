#pragma once
// Draws the 3D world: a sky, the mesh renderers (instanced per mesh, culled
// by the view, the far plane and their cull distance, coarser when far),
// generated surface textures, sky and sun light with point and spot lights,
// shadow maps by quality, distance fog and particle billboards or streaks;
// first for every camera that draws into a render texture, then for the main
// camera into the window.
#include <future>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/gl.h"
#include "platform/render.h"

namespace ov::app {

struct WorldStats {
  int drawCalls = 0;
  int triangles = 0;   // submitted, before culling, in every pass
  // The main camera's view (not shadows or render textures):
  int meshes = 0;          // mesh renderers with at least one piece drawn
  int pieces = 0;          // pieces drawn: whole meshes, terrain chunks, cells of big meshes
  int frustumCulled = 0;   // pieces outside the view (or beyond the far plane)
  int distanceCulled = 0;  // pieces beyond their renderer's cull distance
  int lowDetail = 0;       // pieces drawn at a coarser level of detail
  int particles = 0;
};

class WorldRenderer {
 public:
  WorldRenderer();  // needs a current OpenGL context
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  // Starts a frame's figures and lets go of models nobody holds any more.
  void beginFrame();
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
    bool hasUvs = false;
    // A closed surface (the generated solids): its faces turned away from a
    // view lie behind its nearer ones, so a depth pass may cull them.
    bool closed = false;
  };
  // A camera's picture, kept twice: the camera draws into one while the
  // interface shows the other, drawn a frame before. A software rasteriser
  // finishes everything queued before it reads a picture still being drawn,
  // so reading this frame's would stall the frame there.
  struct Target {
    std::weak_ptr<RenderTexture> owner;
    GLuint framebuffer[2] = {}, color[2] = {};
    GLuint depth = 0;
    int width = 0, height = 0;
    int shown = -1;  // the picture the interface reads (-1: none drawn yet)
    int drawn = -1;  // the one drawn this frame, shown from the next
  };
  // The sun's depth, kept twice like a render texture: the window's view
  // reads the map drawn the frame before while this frame's is filled, so
  // the two passes overlap instead of the view waiting for its map.
  struct ShadowMap {
    GLuint framebuffer = 0, texture = 0;
    Mat4 matrix;  // world to map, as it was drawn
  };
  // A terrain in chunks, each uploaded per level of detail when first drawn.
  struct TerrainChunk {
    Vec3 centre;  // local bounds
    float radius = 0;
    Geometry levels[5];
  };
  struct TerrainModel {
    std::weak_ptr<const HeightField> owner;
    int across = 0;
    std::vector<TerrainChunk> chunks;
  };
  // A content mesh, in grid cells when it is big.
  struct CustomModel {
    std::weak_ptr<const MeshData> owner;
    std::vector<Geometry> pieces;
  };
  struct Instance;
  struct Batch;
  struct View;
  struct Drawable;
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
  Geometry& generatedGeometry(MeshKind kind, int detail);
  TerrainModel& terrainFor(const std::shared_ptr<const HeightField>& field);
  CustomModel& customFor(const std::shared_ptr<const MeshData>& mesh);
  void forgetExpiredModels();
  Target& targetFor(const std::shared_ptr<RenderTexture>& texture);
  static void destroy(Target& t);
  void ensureShadowMaps(int size);
  void destroyShadowMaps();
  // Draws this frame's map; returns the one the view reads.
  const ShadowMap& drawShadowMap(Engine& engine, const View& view, Vec3 sunDir, float reach);
  void createSurfaceTextures();
  GLuint surfaceTextures();  // made at the first call
  // mainView: the window's camera (counted in the stats, handed to the driver in parts).
  void drawCamera(Engine& engine, const Camera& camera, int width, int height, GLuint framebuffer, bool mainView);
  // countStats: the main view, whose culling and detail the stats report.
  std::vector<Batch> collect(Engine& engine, const View& view, bool forShadows, bool countStats);
  // The enabled mesh renderers with their world transforms, found once a
  // frame for all its passes (the scene does not change while it is drawn).
  const std::vector<Drawable>& drawables(Engine& engine);
  static Instance instanceOf(const MeshRenderer& r, const Mat4& model);
  // startEarly: hand the first batch to the driver before the rest is drawn.
  // With `programs`, each batch is drawn with the program of its variant.
  // cullClosedOnly: back faces are culled only for closed geometry (the
  // shadow pass, where an open mesh casts from both sides); otherwise the
  // caller's culling holds for every batch.
  void drawBatches(std::vector<Batch>& batches, bool startEarly, const GLuint* programs = nullptr,
                   bool cullClosedOnly = false);
  // Surface variants of the lit program, by what a batch's surfaces need.
  static constexpr int kTexturedSurface = 1, kShinySurface = 2, kSurfaceVariants = 4;
  struct LitVariant {
    int shadowMode;  // 0 off, 1 hard, 2 soft
    int fogMode;     // 0 none, 1 linear, 2 exp, 3 exp2
    bool localLights, moonlight;
    int surface;     // kTexturedSurface | kShinySurface
  };
  GLuint litProgram(const LitVariant& variant);
  LocalLights localLights(Engine& engine, const Camera& camera);
  void drawSky(const RenderEnvironment& env, const Mat4& viewProj, const Camera& camera);
  static Color belowHorizon(const RenderEnvironment& env);
  void drawParticles(Engine& engine, const Camera& camera, const Mat4& viewProj, const RenderEnvironment& env);

  std::unordered_map<int, GLuint> litPrograms_;  // by variant
  GLuint depthProgram_ = 0, skyProgram_ = 0, particleProgram_ = 0;
  GLuint emptyVao_ = 0;
  GLuint particleVao_ = 0, particleQuad_ = 0, particleInstances_ = 0;
  ShadowMap shadowMaps_[2];
  int shadowShown_ = -1;  // the map the view reads (-1: none of this size yet)
  int shadowRead_ = -1;   // the one it read this frame, for the cameras drawing into textures
  GLuint surfaceTextures_ = 0;  // one layer per SurfaceTexture
  std::future<std::vector<std::vector<uint8_t>>> surfacePixels_;
  int shadowSize_ = 0;
  std::unordered_map<int, Geometry> generated_;
  std::unordered_map<const HeightField*, TerrainModel> terrains_;
  std::unordered_map<const MeshData*, CustomModel> customs_;
  std::unordered_map<const RenderTexture*, Target> targets_;
  long frame_ = 0;  // frames begun, for cameras that draw every n-th
  std::vector<Drawable> drawables_;
  long drawablesFrame_ = -1;  // the frame they were found in
  WorldStats stats_;
};

}  // namespace ov::app
