// What the window's renderer draws of a big world: culling by the view, the
// far plane and cull distances, levels of detail, content meshes with vertex
// colours and textures, rain streaks, and quality levels taking effect at the
// next frame. Needs a display (under Xvfb in `make test`).
#include <gtest/gtest.h>

#include <cmath>

#include "app/gl.h"
#include "app/renderer.h"
#include "app/screenshot.h"
#include "app/window.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/harness.h"
#include "support/window.h"

using namespace ov;
using namespace ov::app;
using namespace ov::testing;

namespace {

// x1 and y1 are excluded, so Region{x, y, x + 1, y + 1} is a single pixel.
struct Region {
  int x0, y0, x1, y1;  // pixels, from the bottom left
};

// Mean colour of a region of the picture.
Color meanOf(const PixelImage& img, Region r) {
  // The region must hold at least one pixel and lie inside the picture, since n is the divisor and
  // the index is not checked.
  double sum[3] = {0, 0, 0};
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      // The picture stores its top row first, while regions count from the bottom, hence the flip.
      // In a 320 by 240 picture pixel (140, 100) is in stored row 139 and starts at byte (139 *
      // 320 + 140) * 3 = 133860.
      size_t i = (static_cast<size_t>(img.height - 1 - y) * img.width + x) * 3;
      for (int k = 0; k < 3; ++k) sum[k] += img.rgb[i + k] / 255.0;
      ++n;
    }
  return Color{static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n), 1};
}

// Draws the harness's engine into a real 320 by 240 window. A test builds its objects, calls
// frame() to step, draw and read back, and then looks at the pixels or at stats(), which describe
// the latest drawn frame.
class WorldView : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    std::string error;
    window = GlWindow::open(320, 240, true, error);
    // Stops the setup here when no window opened, because the renderer below is built on *window.
    ASSERT_TRUE(window) << error;
    UiSystem::of(h.engine());
    renderer = std::make_unique<Renderer>(h.engine(), *window);
    Engine& e = h.engine();
    SceneObject& cam = e.createObject("Camera");
    cam.setTag("MainCamera");
    // The boxes of the tests stand at the same height of 2 m, so one at x = 0 appears in the
    // middle of the picture.
    cam.transform().setPosition({0, 2, 0});
    camera = &cam.addWith<Camera>([](Camera& c) { c.farClip = 400; });
    e.createObject("Sun").add<Light>().transform().setEulerAngles({50, 30, 0});
    // Fog would blend distant colours towards its own, and the colour checks compare what the
    // meshes themselves show.
    RenderEnvironment::of(e).fogEnabled = false;
    e.app().quality.shadows = ShadowMode::Disable;
  }
  void TearDown() override {
    // The renderer was built on the window and has to go before it. If SetUp stopped early both
    // pointers are null and the resets do nothing.
    renderer.reset();
    window.reset();
  }
  // The returned reference lets a test change the mesh kind or the cull distance before the next
  // frame; size becomes the object's scale on all three axes.
  MeshRenderer& box(const std::string& name, Vec3 at, Color color, float size = 2) {
    SceneObject& o = h.engine().createObject(name);
    o.transform().setPosition(at);
    o.transform().setLocalScale({size, size, size});
    MeshRenderer& r = o.add<MeshRenderer>();
    r.material().color = color;
    return r;
  }
  PixelImage frame() {
    // The engine steps before the drawing, so changes made since the last call are part of this
    // picture. The error check after the draw makes a failing GL call fail whichever test caused
    // it.
    h.frames(1);
    renderer->drawFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    int w = 0, hgt = 0;
    window->drawableSize(w, hgt);
    PixelImage img = readWindowPixels(w, hgt);
    // With the variable set, the pictures are written to that folder as render0.png, render1.png
    // and so on. The counter belongs to the fixture, which is new for each test, so run one test
    // at a time to keep its pictures.
    if (const char* dump = std::getenv("OV_DUMP_FRAMES"))
      writePng(std::string(dump) + "/render" + std::to_string(dumped++) + ".png", img);
    return img;
  }
  const WorldStats& stats() const { return renderer->worldStats(); }
  Region centre{140, 100, 180, 140};
  int dumped = 0;
  // Declared before the window and the renderer, so it is destroyed after them; the renderer works
  // on this engine.
  Harness h;
  // Not owned: it points at the component on the engine's camera object.
  Camera* camera = nullptr;
  std::unique_ptr<GlWindow> window;
  std::unique_ptr<Renderer> renderer;
};

TEST_F(WorldView, OnlyWhatIsInViewWithinTheFarPlaneAndItsCullDistanceIsDrawn) {
  // The camera looks along +Z: one box ahead, one behind, one beyond the far plane.
  box("Ahead", {0, 2, 20}, Color{1, 0, 0, 1});
  box("Behind", {0, 2, -20}, Color{0, 1, 0, 1});
  // At a scale of 30 its near side is still about 435 m away, beyond the far plane at 400. It is
  // counted as culled by the frustum, not by distance.
  box("PastFar", {0, 2, 450}, Color{0, 0, 1, 1}, 30);
  frame();
  EXPECT_EQ(stats().meshes, 1);
  EXPECT_EQ(stats().frustumCulled, 2);
  EXPECT_EQ(stats().distanceCulled, 0);

  // A prop with a cull distance of 100 m at 120 m: drawn only where the
  // quality level stretches its distance past 120 m.
  MeshRenderer& prop = box("Prop", {0, 2, 120}, Color{1, 1, 0, 1}, 6);
  prop.cullDistance = 100;
  // The red box stands on the same line of sight and would hide the prop behind it.
  h.engine().find("Ahead")->setActive(false);
  QualitySettings& q = h.engine().app().quality;
  q.presetIndex = 0;  // 0.6 x 100 m
  // Smaller than the centre region, because the prop covers only a few pixels at 120 m.
  const Region middle{155, 115, 165, 125};
  Color far = meanOf(frame(), middle);
  EXPECT_EQ(stats().meshes, 0);
  EXPECT_EQ(stats().distanceCulled, 1);
  q.presetIndex = 5;  // 1.7 x 100 m
  Color near = meanOf(frame(), middle);
  EXPECT_EQ(stats().meshes, 1);
  EXPECT_EQ(stats().distanceCulled, 0);
  // Red plus green minus twice blue is 2 for pure yellow and 0 for any grey, so a change in
  // brightness alone cannot pass for the prop. The same pixels without the prop serve as the
  // baseline.
  EXPECT_GT(near.r + near.g - 2 * near.b, far.r + far.g - 2 * far.b + 0.3f) << "the yellow prop shows";
}

TEST_F(WorldView, AFarTerrainIsDrawnInChunksCoarserWithDistanceAndFinerAtAHigherLevel) {
  // 3.2 km x 3.2 km of hills at 5 m cells, seen from above its middle.
  auto field = std::make_shared<HeightField>();
  // 641 samples make 640 cells a side, which at 5 m are 3200 m and split into 20 chunks of 32
  // cells.
  field->columns = field->rows = 641;
  field->cellSize = 5;
  for (int r = 0; r < field->rows; ++r)
    for (int c = 0; c < field->columns; ++c)
      field->heights.push_back(12 * std::sin(c * 0.05f) * std::cos(r * 0.04f));
  SceneObject& ground = h.engine().createObject("Ground");
  ground.addWith<MeshRenderer>([&](MeshRenderer& m) {
    m.mesh = MeshKind::Terrain;
    m.terrain = field;
    m.material().texture = SurfaceTexture::Grass;
    m.material().textureScale = 4;
  });
  // The hills reach 12 m at most, so the camera is clear of them, and its pitch of 12 degrees
  // points it down at the ground.
  camera->transform().setPosition({0, 40, 0});
  camera->transform().setEulerAngles({12, 0, 0});
  camera->farClip = 1500;
  h.engine().app().quality.presetIndex = 0;
  Color low = meanOf(frame(), Region{0, 0, 320, 60});
  const int chunks = 20 * 20;
  EXPECT_EQ(stats().meshes, 1);
  EXPECT_GT(stats().pieces, 10);
  EXPECT_LT(stats().pieces, chunks / 2) << "the chunks behind and beside the view are culled";
  // A chunk is either drawn or counted as culled, so the two must add up to the whole field; a
  // chunk dropped without being counted shows up here.
  EXPECT_EQ(stats().pieces + stats().frustumCulled, chunks);
  EXPECT_GT(stats().lowDetail, stats().pieces / 2) << "most visible ground is far away";
  EXPECT_GT(low.g, low.r + 0.05f) << "grass";
  // Copied out now, because stats() refers to the renderer's own numbers and the next frame
  // replaces them.
  int coarseAtLow = stats().lowDetail, trianglesAtLow = stats().triangles;
  h.engine().app().quality.presetIndex = 5;
  frame();
  EXPECT_LT(stats().lowDetail, coarseAtLow + 1);
  EXPECT_GT(stats().triangles, trianglesAtLow) << "the finest level keeps more detail";
}

TEST_F(WorldView, RoundMeshesLoseSegmentsFarAwayAndTinyFarOnesAreDropped) {
  h.engine().app().quality.presetIndex = 2;  // no detail bias
  for (int i = 0; i < 5; ++i) {
    // The balls stand at 8, 58, 108, 158 and 208 m and from x = -6 to 6, spread sideways so that
    // they do not line up behind one another.
    MeshRenderer& r = box("Ball" + std::to_string(i), {static_cast<float>(i - 2) * 3, 2, 8 + i * 50.0f}, Color{1, 1, 1, 1}, 1);
    r.mesh = MeshKind::Sphere;
  }
  // 380 m is still inside the far plane of 400, and no cull distance is set, so only its tiny size
  // can drop it. It is counted under distanceCulled all the same.
  box("Speck", {0, 2, 380}, Color{1, 1, 1, 1}, 0.05f).mesh = MeshKind::Sphere;
  frame();
  EXPECT_EQ(stats().meshes, 5);
  EXPECT_EQ(stats().distanceCulled, 1) << "a speck under a pixel";
  EXPECT_GE(stats().lowDetail, 3);
}

TEST_F(WorldView, ContentMeshesShowTheirVertexColoursAndTextures) {
  // A quad facing the camera, red on the left half of its vertices and blue on the right.
  auto quad = std::make_shared<MeshData>();
  quad->positions = {{-3, -3, 0}, {3, -3, 0}, {3, 3, 0}, {-3, 3, 0}};
  // The normals point along -Z, back to the camera, and the index order below winds both triangles
  // to face the same way.
  quad->normals.assign(4, Vec3{0, 0, -1});
  quad->colors = {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}, Color{0, 0, 1, 1}, Color{1, 0, 0, 1}};
  quad->indices = {0, 2, 1, 0, 3, 2};
  quad->computeBounds();
  SceneObject& wall = h.engine().createObject("Wall");
  wall.transform().setPosition({0, 2, 6});
  MeshRenderer& r = wall.addWith<MeshRenderer>([&](MeshRenderer& m) {
    m.mesh = MeshKind::Custom;
    m.customMesh = quad;
  });
  PixelImage img = frame();
  EXPECT_EQ(stats().meshes, 1);
  // The colours blend from red to blue across the quad, so a spot on either side is a mixture, and
  // the checks ask for a lead of 0.2 rather than a pure colour.
  Color left = meanOf(img, Region{90, 110, 110, 130}), right = meanOf(img, Region{210, 110, 230, 130});
  EXPECT_GT(left.r, left.b + 0.2f);
  EXPECT_GT(right.b, right.r + 0.2f);

  // With uvs and a brick texture the wall turns patterned (mortar lines).
  auto bricks = std::make_shared<MeshData>(*quad);
  // Works on a copy with its vertex colours removed, so that the pattern found below can come only
  // from the texture.
  bricks->colors.clear();
  bricks->uvs = {{0, 0}, {6, 0}, {6, 6}, {0, 6}};
  r.customMesh = bricks;
  r.material().texture = SurfaceTexture::Brick;
  r.material().textureScale = 2;
  img = frame();
  float lightest = 0, darkest = 3;
  // One line of pixels across and then one down: a single line could run along a joint or inside a
  // course of bricks and miss the contrast.
  for (int x = 130; x < 190; ++x) {
    Color c = meanOf(img, Region{x, 120, x + 1, 121});
    float sum = c.r + c.g + c.b;
    lightest = std::max(lightest, sum);
    darkest = std::min(darkest, sum);
  }
  for (int y = 90; y < 150; ++y) {
    Color c = meanOf(img, Region{160, y, 161, y + 1});
    float sum = c.r + c.g + c.b;
    lightest = std::max(lightest, sum);
    darkest = std::min(darkest, sum);
  }
  Color mid = meanOf(img, centre);
  EXPECT_GT(mid.r, mid.b + 0.1f) << "brick red";
  EXPECT_GT(lightest - darkest, 0.4f) << "mortar between the bricks";
}

TEST_F(WorldView, RainStreaksAreLongerThanTheyAreWideAndLowQualityDrawsFewer) {
  SceneObject& rain = h.engine().createObject("Rain");
  rain.transform().setPosition({0, 2, 6});
  ParticleSystem& p = rain.addWith<ParticleSystem>([](ParticleSystem& s) {
    s.playOnAwake = false;
    s.maxParticles = 400;
    // No speed, a box without size and a life of 100 s: particles start at the emitter's position
    // and move only by the fall of 1 m/s set below.
    s.startSpeed = 0;
    s.startLifetime = 100;
    s.shape = ParticleShape::Box;
    s.boxSize = {0, 0, 0};
    s.startColor = s.endColor = Color{1, 1, 1, 1};
    s.startSize = s.endSize = 0.3f;
    s.velocity = {0, -1, 0};
    s.space = SimulationSpace::World;
  });
  p.emit(1);
  h.engine().app().quality.presetIndex = 5;
  // Finds the box around all nearly white pixels, comparing one pixel at a time, and returns its
  // width and height.
  auto extent = [&](const PixelImage& img) {
    int top = 0, bottom = img.height, left = img.width, right = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        Color c = meanOf(img, Region{x, y, x + 1, y + 1});
        if (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f) {
          top = std::max(top, y);
          bottom = std::min(bottom, y);
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    return std::pair<int, int>{right - left, top - bottom};
  };
  // Keeps the background far under the 0.8 that extent looks for, so that only the drop is
  // measured.
  RenderEnvironment::of(h.engine()).horizonColor = Color{0.1f, 0.1f, 0.1f, 1};
  camera->clearWithSky = false;
  auto [roundW, roundH] = extent(frame());
  EXPECT_NEAR(roundW, roundH, 3) << "a round drop";
  p.velocityStretch = 2;  // two metres of a fall at 1 m/s
  auto [streakW, streakH] = extent(frame());
  EXPECT_GT(streakH, 3 * streakW) << "a streak along the fall";

  p.velocityStretch = 0;
  // Removes the single drop, so the count below is made up of the new particles alone.
  p.clear();
  // Particles born over many frames, as rain is: a low level draws a share.
  for (int i = 0; i < 200; ++i) {
    p.emit(1);
    h.frames(1);
  }
  frame();
  int all = stats().particles;
  // At the highest level nothing is held back: the drawn count equals the number of living
  // particles, which makes it the base for the share.
  EXPECT_EQ(all, static_cast<int>(p.particleCount()));
  h.engine().app().quality.presetIndex = 0;
  frame();
  EXPECT_LT(stats().particles, all * 0.8);
  // The share is given as a range, not a fixed number: of 200 particles, between 70 and 160 may be
  // drawn.
  EXPECT_GT(stats().particles, all * 0.35);
}

TEST_F(WorldView, TheSkyFillsTheViewAboveTheHorizonAndItsLowerColourBelowAtAnyRoll) {
  RenderEnvironment& env = RenderEnvironment::of(h.engine());
  env.skyColor = Color{0.1f, 0.3f, 0.9f, 1};
  env.horizonColor = Color{0.8f, 0.6f, 0.4f, 1};
  env.sunIntensity = 0;  // no glow: the sky is its gradient alone
  // 0.85 times the horizon colour: 0.8 becomes 0.68, 0.6 becomes 0.51 and 0.4 becomes 0.34.
  const Color below{0.68f, 0.51f, 0.34f, 1};  // the horizon's colour, darkened
  for (float roll : {0.0f, 35.0f, -60.0f}) {
    camera->transform().setEulerAngles({-10, 0, roll});  // a little upwards, turned about the view
    const PixelImage img = frame();
    // Directions just over and under the horizon, across the view.
    for (float x : {-60.0f, 0.0f, 60.0f})
      for (float dy : {12.0f, -12.0f}) {
        // Aims at points 100 m ahead and 12 m above or below the camera's height, about 7 degrees
        // off the horizon in the middle. Going through the camera's own projection finds the right
        // pixel at any roll.
        const Vec3 at = camera->worldToViewport(Vec3{x, 2 + dy, 100}, 320.0f / 240.0f);
        // Rolling the camera can carry a point behind it or out of the picture. The margin also
        // keeps the 3 by 3 pixel region below inside the image.
        if (at.z <= 0 || at.x < 0.05f || at.x > 0.95f || at.y < 0.05f || at.y > 0.95f) continue;
        const int px = static_cast<int>(at.x * 320), py = static_cast<int>(at.y * 240);
        const Color c = meanOf(img, Region{px - 1, py - 1, px + 2, py + 2});
        if (dy < 0) {
          EXPECT_NEAR(c.r, below.r, 0.03f) << "under the horizon, roll " << roll << ", x " << x;
          EXPECT_NEAR(c.b, below.b, 0.03f) << "under the horizon, roll " << roll << ", x " << x;
        } else {
          // Under the horizon blue minus red is 0.34 - 0.68 = -0.34, so above it the difference
          // must be over -0.24.
          EXPECT_GT(c.b - c.r, below.b - below.r + 0.1f) << "the sky's blue over the horizon, roll " << roll
                                                         << ", x " << x;
        }
      }
  }
}

}  // namespace
