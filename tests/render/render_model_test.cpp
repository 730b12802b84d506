// The headless half of rendering: generated meshes, cameras, particles, fog
// and the sun.
#include <gtest/gtest.h>

#include "platform/render.h"
#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;

namespace {

// Runs each mesh kind at several levels of detail and checks its extent, indices, winding and
// normals.
TEST(GeneratedMeshes, EveryKindSpansItsBoundsAndFacesOutward) {
  struct Case {
    MeshKind kind;
    // The expected corners of the bounds. Box and round kinds fill a unit cube, except the
    // capsule, which is half as wide as it is high. Plane and terrain have no height.
    Vec3 lo, hi;
  } cases[] = {
      {MeshKind::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {MeshKind::Cylinder, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {MeshKind::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {MeshKind::Capsule, {-0.25f, -0.5f, -0.25f}, {0.25f, 0.5f, 0.25f}},
      {MeshKind::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
      {MeshKind::Wedge, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {MeshKind::Terrain, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
  };
  struct Detail {
    int segments, capStacks;
  } details[] = {{16, 0}, {6, 0}, {6, 1}, {4, 1}};  // the default and the renderer's coarsest levels
  for (auto& c : cases)
    for (auto& detail : details) {
      // Without a height field the terrain comes out flat, hence its zero Y bounds.
      MeshData m = generateMesh(c.kind, nullptr, detail.segments, detail.capStacks);
      SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " at " + std::to_string(detail.segments) + "/" +
                   std::to_string(detail.capStacks));
      ASSERT_FALSE(m.indices.empty());
      ASSERT_EQ(m.indices.size() % 3, 0u);
      ASSERT_EQ(m.positions.size(), m.normals.size());
      for (int axis = 0; axis < 3; ++axis) {
        auto get = [&](Vec3 v) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
        // Sixteen is a multiple of four, so a ring can have corners on both axes and reach the
        // full radius. A hexagon with a corner on one axis reaches only about 0.433 of the 0.5 on
        // the other, so the coarse levels get one-sided limits.
        if (detail.segments == 16) {
          EXPECT_NEAR(get(m.boundsMin), get(c.lo), 1e-3);
          EXPECT_NEAR(get(m.boundsMax), get(c.hi), 1e-3);
        } else {  // a coarse polygon may fall short of the round outline, never beyond it
          EXPECT_GE(get(m.boundsMin), get(c.lo) - 1e-3);
          EXPECT_LE(get(m.boundsMax), get(c.hi) + 1e-3);
        }
      }
      for (size_t i = 0; i < m.indices.size(); i += 3) {
        uint32_t a = m.indices[i], b = m.indices[i + 1], d = m.indices[i + 2];
        // Must stop the test on failure, because the lines below index positions and normals with
        // these values.
        ASSERT_LT(std::max({a, b, d}), m.positions.size());
        // The length of this cross product is twice the triangle's area and its direction follows
        // the winding, so it serves both checks below.
        Vec3 face = cross(m.positions[b] - m.positions[a], m.positions[d] - m.positions[a]);
        EXPECT_GT(face.length(), 1e-7f) << "degenerate triangle " << i / 3;
        // The three normals are summed because smooth meshes share vertices, and one vertex normal
        // need not match the face. A negative result would mean a triangle wound inwards.
        EXPECT_GT(dot(face, m.normals[a] + m.normals[b] + m.normals[d]), 0) << "triangle " << i / 3;
      }
      for (auto& n : m.normals) EXPECT_NEAR(n.length(), 1, 1e-4);
    }
}

// Counts vertices to catch duplicates. If each ring repeated its first vertex at the seam, the
// sphere would have 2 * 7 + 2 = 16 instead of 14.
TEST(GeneratedMeshes, RoundMeshesShareTheirSeamAndPoleVertices) {
  // Six segments and three stacks: two rings of six and the two poles.
  EXPECT_EQ(generateMesh(MeshKind::Sphere, nullptr, 6).positions.size(), 14u);
  // The side's top and bottom rings are the caps' edges: 6 + 6 around, each
  // cap one more ring of 6 and a pole.
  EXPECT_EQ(generateMesh(MeshKind::Capsule, nullptr, 6).positions.size(), 26u);
}

TEST(GeneratedMeshes, TerrainFollowsItsHeightField) {
  // Samples are 10 apart, stored along X first and centred on the origin, so the field covers X
  // from -10 to 10 and Z from -5 to 5.
  HeightField f{3, 2, 10, {0, 5, 10, 2, 7, 12}};  // 3 across X, 2 along Z
  EXPECT_FLOAT_EQ(f.heightAt(-10, -5), 0);
  EXPECT_FLOAT_EQ(f.heightAt(10, 5), 12);
  // Halfway between the first two samples, 0 and 5.
  EXPECT_FLOAT_EQ(f.heightAt(-5, -5), 2.5f);
  // The middle of the field, halfway between 5 in the near row and 7 in the far one.
  EXPECT_FLOAT_EQ(f.heightAt(0, 0), 6);
  // Each coordinate is clamped on its own: the largest X and the smallest Z select the third
  // sample, 10.
  EXPECT_FLOAT_EQ(f.heightAt(500, -500), 10);  // beyond the edge: the border
  MeshData m = generateMesh(MeshKind::Terrain, &f);
  // One vertex for each sample; the 2 by 1 cells give two triangles each.
  EXPECT_EQ(m.positions.size(), 6u);
  EXPECT_EQ(m.indices.size(), 2u * 2u * 3u);
  // With a height field the mesh is built in the field's own units and not in a unit cube.
  EXPECT_FLOAT_EQ(m.boundsMax.y, 12);
  EXPECT_FLOAT_EQ(m.boundsMin.x, -10);
  EXPECT_FLOAT_EQ(m.boundsMax.z, 5);
}

TEST(CameraModel, ProjectsAheadIntoTheViewportAndPicksTheMainCamera) {
  Harness h;
  Engine& e = h.engine();
  SceneObject& mapCam = e.createObject("MiniMapCamera");
  Camera& map = mapCam.add<Camera>();
  // Even with a depth of 50, a camera that has a target texture is passed over as the main one.
  map.targetTexture = std::make_shared<RenderTexture>(256, 256);
  map.depth = 50;
  SceneObject& o = e.createObject("Chase");
  o.transform().setPosition({0, 2, -10});
  Camera& cam = o.add<Camera>();
  EXPECT_EQ(Camera::main(e), &cam);  // the minimap draws into its texture, not the window

  // The camera stands at z = -10 looking along +Z, so this point lies 20 straight ahead. It lands
  // in the middle of the viewport, and z returns the distance.
  Vec3 ahead = cam.worldToViewport({0, 2, 10}, 16.0f / 9.0f);
  EXPECT_NEAR(ahead.x, 0.5f, 1e-4);
  EXPECT_NEAR(ahead.y, 0.5f, 1e-4);
  EXPECT_NEAR(ahead.z, 20, 1e-4);
  Vec3 right = cam.worldToViewport({5, 2, 10}, 1);
  EXPECT_GT(right.x, 0.5f);
  Vec3 up = cam.worldToViewport({0, 7, 10}, 1);
  EXPECT_GT(up.y, 0.5f);
  // The far clip maps to the far end of the depth range.
  cam.farClip = 400;
  // 390 is exactly 400 in front of the camera, which is the far clip set above.
  Vec3 ndc = (cam.projectionMatrix(1) * cam.viewMatrix()).transformPoint({0, 2, 390});
  EXPECT_NEAR(ndc.z, 1, 1e-3);

  SceneObject& tagged = e.createObject("Main");
  // The tag takes precedence over the untagged camera, but only while the tagged one is enabled,
  // as the last check shows.
  tagged.setTag("MainCamera");
  Camera& mainCam = tagged.add<Camera>();
  EXPECT_EQ(Camera::main(e), &mainCam);
  mainCam.setEnabled(false);
  EXPECT_EQ(Camera::main(e), &cam);
}

TEST(ParticleModel, EmitsAtItsRateUpToTheCapAndStops) {
  Harness h;
  Engine& e = h.engine();
  SceneObject& o = e.createObject("Exhaust");
  ParticleSystem& ps = o.addWith<ParticleSystem>([](ParticleSystem& p) {
    p.emissionRate = 30;
    p.startLifetime = 10;
    p.maxParticles = 100;
  });
  EXPECT_TRUE(ps.isPlaying());
  h.seconds(1.0);
  EXPECT_NEAR(static_cast<double>(ps.particleCount()), 30, 1);
  // After six seconds 180 particles would have been born. None has reached its lifetime of 10 yet,
  // so the cap alone explains the 100.
  h.seconds(5.0);
  EXPECT_EQ(ps.particleCount(), 100u);  // capped

  ps.stop();
  EXPECT_FALSE(ps.isPlaying());
  // The cap was reached after about 3.3 seconds, so the particles die between 10 and roughly 13.3
  // seconds from the start. At 10.5 some are left; at 16.5 there are none.
  h.seconds(4.5);
  EXPECT_GT(ps.particleCount(), 0u);  // the living ones live out their lifetime
  h.seconds(6.0);
  EXPECT_EQ(ps.particleCount(), 0u);

  ps.play();
  e.setTimeScale(0);  // paused: nothing is born, nothing moves
  h.seconds(1.0);
  EXPECT_EQ(ps.particleCount(), 0u);
  e.setTimeScale(1);
  h.seconds(0.5);
  EXPECT_GT(ps.particleCount(), 0u);
  // With true the living particles are removed at once, unlike the plain stop() above.
  ps.stop(true);
  EXPECT_EQ(ps.particleCount(), 0u);
}

TEST(ParticleModel, LocalParticlesMoveWithTheObjectWorldOnesStayBehind) {
  Harness h;
  Engine& e = h.engine();
  // The explicit reference return type is needed: a deduced one would drop the reference and
  // return by value. With no automatic start, no speed and a point shape, each particle stays
  // exactly where emit() placed it.
  auto make = [&](SimulationSpace space) -> ParticleSystem& {
    return e.createObject("Smoke").addWith<ParticleSystem>([&](ParticleSystem& p) {
      p.playOnAwake = false;
      p.space = space;
      p.shape = ParticleShape::Point;
      p.startSpeed = 0;
      p.startLifetime = 100;
    });
  };
  ParticleSystem& local = make(SimulationSpace::Local);
  ParticleSystem& world = make(SimulationSpace::World);
  local.emit(1);
  world.emit(1);
  // Moving after the emission is what separates the two spaces: the local particle is carried
  // along to x = 10, the world one stays at 0.
  local.transform().setPosition({10, 0, 0});
  world.transform().setPosition({10, 0, 0});
  EXPECT_NEAR(local.worldPosition(local.particles()[0]).x, 10, 1e-4);
  EXPECT_NEAR(world.worldPosition(world.particles()[0]).x, 0, 1e-4);

  // A non-looping burst ends by itself after its duration.
  local.looping = false;
  local.duration = 0.5f;
  local.play();
  h.seconds(1.0);
  EXPECT_FALSE(local.isPlaying());
}

TEST(EnvironmentModel, FogModesAndTheSunFollowsTheDirectionalLight) {
  Harness h;
  Engine& e = h.engine();
  RenderEnvironment& env = RenderEnvironment::of(e);
  env.fogStart = 100;
  env.fogEnd = 300;
  EXPECT_FLOAT_EQ(env.fogAmount(50), 0);
  // Linear fog: (200 - 100) / (300 - 100) = 0.5, held at 0 before the start and at 1 beyond the
  // end.
  EXPECT_FLOAT_EQ(env.fogAmount(200), 0.5f);
  EXPECT_FLOAT_EQ(env.fogAmount(1000), 1);
  env.fogMode = FogMode::Exponential;
  env.fogDensity = 0.01f;
  // Density times distance is 0.01 * 100 = 1, so the amount is 1 - e^-1, about 0.632.
  EXPECT_NEAR(env.fogAmount(100), 1 - std::exp(-1.0f), 1e-5);
  env.fogEnabled = false;
  EXPECT_EQ(env.fogAmount(1000), 0);

  SceneObject& sun = e.createObject("Directional Light");
  // Turning by 90 degrees about X points the forward axis from +Z to -Y.
  sun.transform().setEulerAngles({90, 0, 0});  // straight down
  sun.addWith<Light>([](Light& l) {
    l.intensity = 0.25f;
    l.color = Color{1, 0.5f, 0.2f, 1};
  });
  // The environment copies the sun's values during a frame, so a check made before this one would
  // miss them.
  h.frames(1);
  EXPECT_NEAR(env.sunDirection.y, -1, 1e-4);
  EXPECT_FLOAT_EQ(env.sunIntensity, 0.25f);
  EXPECT_EQ(env.sunColor, (Color{1, 0.5f, 0.2f, 1}));

  // A sun switched off is no longer followed; another one, made before the
  // environment existed in a fresh engine, is found all the same.
  sun.setActive(false);
  SceneObject& lamp = e.createObject("Lamp");
  lamp.addWith<Light>([](Light& l) {
    l.type = LightType::Point;
    l.intensity = 3;
  });
  // A marker value that neither light has. If it survives the frame, neither the inactive sun nor
  // the point lamp was taken as the sun.
  env.sunIntensity = 0.9f;
  h.frames(1);
  EXPECT_FLOAT_EQ(env.sunIntensity, 0.9f);
  // The lamp alone is counted while the sun's object is inactive.
  EXPECT_EQ(env.lights().size(), 1u);

  Harness fresh;
  SceneObject& early = fresh.engine().createObject("Early Sun");
  early.addWith<Light>([](Light& l) { l.intensity = 0.5f; });
  fresh.frames(1);
  // The environment is first requested when the light already exists, so it has to find the light
  // by itself and cannot rely on seeing it created.
  RenderEnvironment& later = RenderEnvironment::of(fresh.engine());
  fresh.frames(1);
  EXPECT_FLOAT_EQ(later.sunIntensity, 0.5f);
}

}  // namespace
