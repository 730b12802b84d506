// The CPU side of drawing a big world: generated surface textures, terrain
// chunks with their levels of detail, big meshes cut into cells, and the
// quality levels.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "app/mesh_parts.h"
#include "app/surface_textures.h"
#include "platform/engine.h"

using namespace ov;
using namespace ov::app;

namespace {

constexpr int kSize = 64;

struct Rgb {
  float r = 0, g = 0, b = 0;
};

// Texels are RGBA bytes stored row by row, so at (1, 2) the offset is (2 * 64 + 1) * 4 = 516.
// Alpha is dropped, and the image must be kSize wide.
Rgb texel(const std::vector<uint8_t>& px, int x, int y) {
  const uint8_t* p = &px[(static_cast<size_t>(y) * kSize + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

Rgb mean(const std::vector<uint8_t>& px) {
  Rgb m;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      Rgb t = texel(px, x, y);
      m.r += t.r;
      m.g += t.g;
      m.b += t.b;
    }
  float n = kSize * kSize;
  return {m.r / n, m.g / n, m.b / n};
}

float step(const Rgb& a, const Rgb& b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

TEST(SurfaceTextures, EachTilesSeamlesslyAndReadsAsItsSurface) {
  std::map<SurfaceTexture, Rgb> means;
  for (int k = 0; k < kSurfaceTextureCount; ++k) {
    auto kind = static_cast<SurfaceTexture>(k);
    SCOPED_TRACE("texture " + std::to_string(k));
    std::vector<uint8_t> px = surfaceTexturePixels(kind, kSize);
    ASSERT_EQ(px.size(), static_cast<size_t>(kSize * kSize * 4));
    means[kind] = mean(px);
    // Across the wrap the colour changes no more than between neighbours inside.
    float inside = 0, wrap = 0;
    for (int y = 0; y < kSize; ++y) {
      // Two neighbouring columns in the middle give the texture's own roughness; the last column
      // against the first gives the step a viewer sees where tiles meet.
      inside += step(texel(px, kSize / 2, y), texel(px, kSize / 2 + 1, y));
      wrap += step(texel(px, kSize - 1, y), texel(px, 0, y));
    }
    for (int x = 0; x < kSize; ++x) {
      inside += step(texel(px, x, kSize / 2), texel(px, x, kSize / 2 + 1));
      wrap += step(texel(px, x, kSize - 1), texel(px, x, 0));
    }
    // Rough textures are allowed rougher joins, as the limit grows with their inner steps. The
    // added 0.5 is spread over 128 pairs and leaves room for a flat texture, whose inner sum is 0.
    EXPECT_LE(wrap, inside * 2.5f + 0.5f) << "a seam where the texture repeats";
  }
  Rgb none = means[SurfaceTexture::None];
  EXPECT_FLOAT_EQ(none.r + none.g + none.b, 3);
  EXPECT_GT(means[SurfaceTexture::Grass].g, means[SurfaceTexture::Grass].r + 0.1f);
  EXPECT_GT(means[SurfaceTexture::Water].b, means[SurfaceTexture::Water].r + 0.1f);
  EXPECT_GT(means[SurfaceTexture::Dirt].r, means[SurfaceTexture::Dirt].b + 0.1f);
  EXPECT_GT(means[SurfaceTexture::Brick].r, means[SurfaceTexture::Brick].g + 0.1f);
  EXPECT_LT(means[SurfaceTexture::Asphalt].g, means[SurfaceTexture::Concrete].g - 0.2f);  // dark road, pale slabs
}

TEST(SurfaceTextures, LaneMarkingsRunAlongTheRoadsEdgesAndDashedDownTheMiddle) {
  std::vector<uint8_t> px = surfaceTexturePixels(SurfaceTexture::AsphaltLaneMarkings, 256);
  auto brightness = [&](float u, float v) {
    // Takes the texel that holds the point: u = 0.048 falls in column 12 (12.288) and 0.952 in
    // column 243, which mirror each other as 12 + 243 = 255. Both coordinates must stay below 1 to
    // remain inside the image.
    const uint8_t* p = &px[(static_cast<size_t>(v * 256) * 256 + static_cast<size_t>(u * 256)) * 4];
    return (p[0] + p[1] + p[2]) / (3 * 255.0f);
  };
  EXPECT_GT(brightness(0.5f, 0.25f), 0.75f) << "the centre dash";
  EXPECT_LT(brightness(0.5f, 0.75f), 0.5f) << "the gap between dashes";
  for (float v : {0.1f, 0.6f, 0.9f}) {
    EXPECT_GT(brightness(0.048f, v), 0.75f) << "left edge line";
    EXPECT_GT(brightness(0.952f, v), 0.75f) << "right edge line";
    EXPECT_LT(brightness(0.25f, v), 0.5f) << "the lane itself";
  }
}

HeightField hills(int columns, int rows, float cell) {
  HeightField f{columns, rows, cell, {}};
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) f.heights.push_back(8 * std::sin(c * 0.21f) * std::cos(r * 0.17f) + 0.05f * c);
  return f;
}

TEST(TerrainChunks, CoverTheFieldMeetOnSharedEdgesAndCoarsenByLevel) {
  // 100 x 70 samples: a partial chunk at the end of each direction.
  HeightField f = hills(100, 70, 4);
  ASSERT_EQ(terrainChunksAcross(f), 4);  // 99 cells
  ASSERT_EQ(terrainChunksDown(f), 3);    // 69 cells
  // The field is centred on the origin: 99 cells of 4 units run from x = -198 to 198, and 69 cells
  // from z = -138 to 138.
  float x0 = -99 * 4 * 0.5f, z0 = -69 * 4 * 0.5f;
  size_t previousTriangles = 0;
  for (int level = 0; level < kTerrainDetailLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    size_t triangles = 0;
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (int cz = 0; cz < 3; ++cz)
      for (int cx = 0; cx < 4; ++cx) {
        MeshData m = terrainChunk(f, cx, cz, level);
        ASSERT_EQ(m.colors.size(), m.positions.size());
        ASSERT_EQ(m.uvs.size(), m.positions.size());
        triangles += m.indices.size() / 3;
        minX = std::min(minX, m.boundsMin.x);
        maxX = std::max(maxX, m.boundsMax.x);
        minZ = std::min(minZ, m.boundsMin.z);
        maxZ = std::max(maxZ, m.boundsMax.z);
        // Surface vertices (not the skirts) lie on the field, and every
        // chunk keeps its shared border samples at every level.
        int onField = 0;
        for (const Vec3& p : m.positions) {
          // Turns the position back into the nearest sample. Skirt vertices hang off the surface
          // and fail the height test, hence a count above zero is asked for and not a match for
          // every vertex.
          int c = static_cast<int>(std::lround((p.x - x0) / 4)), r = static_cast<int>(std::lround((p.z - z0) / 4));
          if (std::fabs(p.y - f.at(c, r)) < 1e-3f) ++onField;
        }
        EXPECT_GT(onField, 0);
        // The last chunk in each direction is partial, so its far edge stops at cell 99 or 69 and
        // not at a whole multiple of the chunk size.
        int c1 = std::min((cx + 1) * kTerrainChunkCells, 99), r1 = std::min((cz + 1) * kTerrainChunkCells, 69);
        bool corner = false;
        for (const Vec3& p : m.positions)
          corner |= std::fabs(p.x - (x0 + c1 * 4)) < 1e-3f && std::fabs(p.z - (z0 + r1 * 4)) < 1e-3f &&
                    std::fabs(p.y - f.at(c1, r1)) < 1e-3f;
        EXPECT_TRUE(corner) << "chunk " << cx << "," << cz << " misses its far corner";
        // Surface faces point up (outward); skirts are upright.
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
          const Vec3 &a = m.positions[m.indices[t]], &b = m.positions[m.indices[t + 1]], &c = m.positions[m.indices[t + 2]];
          Vec3 face = cross(b - a, c - a);
          // Skirts are told from surface by slope: a normal within 60 degrees of vertical has |y|
          // over half its length. Only such faces have a clear up side, and their winding must
          // give a positive y.
          if (std::fabs(face.y) > 0.5f * face.length()) {
            ASSERT_GT(face.y, 0);
          }
        }
      }
    EXPECT_NEAR(minX, x0, 1e-3);
    EXPECT_NEAR(maxX, -x0, 1e-3);
    EXPECT_NEAR(minZ, z0, 1e-3);
    EXPECT_NEAR(maxZ, -z0, 1e-3);
    if (level > 0) {
      // Half the cells along both sides would leave a quarter of the surface triangles; the skirts
      // shrink more slowly, so less than half is all that is asked.
      EXPECT_LT(triangles * 2, previousTriangles) << "a coarser level halves the detail along each side";
    }
    previousTriangles = triangles;
  }
}

TEST(MeshSplitting, BigMeshesFallIntoCellsAndKeepEveryTriangle) {
  // A strip of quads 1 km long (a road), with colours and uvs.
  MeshData road;
  for (int i = 0; i <= 100; ++i)
    for (float x : {-4.0f, 4.0f}) {
      road.positions.push_back({x, 0, i * 10.0f});
      road.normals.push_back({0, 1, 0});
      road.colors.push_back(Color{1, 0.5f, 0.25f, 1});
      // v repeats z, which later shows whether a vertex kept its own uv when the pieces were
      // renumbered.
      road.uvs.push_back({x, i * 10.0f});
    }
  for (uint32_t i = 0; i < 100; ++i) {
    uint32_t a = i * 2;
    // Quad i joins vertices 2i to 2i + 3, two from each end, as (a, a+3, a+1) and (a, a+2, a+3);
    // both wind so that the face points up.
    road.indices.insert(road.indices.end(), {a, a + 3, a + 1, a, a + 2, a + 3});
  }
  road.computeBounds();
  auto pieces = splitForCulling(road, 128);
  EXPECT_GE(pieces.size(), 7u);
  size_t triangles = 0;
  for (const MeshData& p : pieces) {
    triangles += p.indices.size() / 3;
    EXPECT_LE(p.boundsMax.z - p.boundsMin.z, 128 + 2 * 10 + 1e-3f);  // a cell and a triangle over each side
    ASSERT_EQ(p.colors.size(), p.positions.size());
    ASSERT_EQ(p.uvs.size(), p.positions.size());
    for (uint32_t i : p.indices) ASSERT_LT(i, p.positions.size());
    for (size_t k = 0; k < p.positions.size(); ++k) EXPECT_FLOAT_EQ(p.uvs[k].y, p.positions[k].z);
  }
  EXPECT_EQ(triangles, 200u);

  // Keeps the first quad alone: its six indices refer to vertices 0 to 3. The bounds have to be
  // computed again, or they would still span the whole kilometre. A mesh this small comes back in
  // one piece with its index order untouched.
  MeshData small = road;
  small.positions.resize(4);
  small.normals.resize(4);
  small.colors.resize(4);
  small.uvs.resize(4);
  small.indices.resize(6);
  small.computeBounds();
  auto whole = splitForCulling(small, 128);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].indices, small.indices);
}

TEST(QualityLevels, FinerLevelsDrawMore) {
  QualitySettings q;
  // Each preset is compared with the one below it. Particle density may stay level between two
  // presets; the other three values must rise.
  for (int i = 1; i < QualitySettings::kLevels; ++i) {
    q.presetIndex = i - 1;
    QualityDetail lower = q.detail();
    q.presetIndex = i;
    QualityDetail higher = q.detail();
    EXPECT_GT(higher.drawDistanceScale, lower.drawDistanceScale);
    EXPECT_GT(higher.lodBias, lower.lodBias);
    EXPECT_GT(higher.shadowDistance, lower.shadowDistance);
    EXPECT_GE(higher.particleDensity, lower.particleDensity);
  }
  q.presetIndex = 0;
  EXPECT_LT(q.detail().particleDensity, 1);
}

}  // namespace
