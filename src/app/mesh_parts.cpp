/*
 * Turns a height field into terrain chunk meshes at several levels of detail, and cuts large
 * meshes into pieces that can be culled one by one. A chunk is built as a grid of vertices, then
 * its triangles, then skirts along its four edges, each stage indexing into the one before.
 * Normals and tints depend on the whole field and on position rather than on the chunk, so
 * neighbouring chunks match where they meet. Splitting works on finished meshes and relies on
 * their stored bounds.
 */
#include "app/mesh_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>

namespace ov::app {

namespace {

// Gives callers a field with at least one cell and a height for each sample, putting one flat cell
// in place of a field that is too small or short of heights. The substitute is static, so the
// returned reference stays valid.
const HeightField& usable(const HeightField& field) {
  static const HeightField flat{2, 2, 1, {0, 0, 0, 0}};
  bool ok = field.columns >= 2 && field.rows >= 2 &&
            field.heights.size() >= static_cast<size_t>(field.columns) * field.rows;
  return ok ? field : flat;
}

// Smooth value noise over the ground, about one patch per unit.
float groundNoise(float x, float z) {
  auto lattice = [](int i, int j) {
    // The unsigned arithmetic wraps by definition, so negative lattice positions hash as well as
    // positive ones.
    uint32_t h = static_cast<uint32_t>(i) * 374761393u + static_cast<uint32_t>(j) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
  };
  // Floor rather than a plain cast, which rounds towards zero: -0.5 must fall in cell -1 with a
  // fraction of 0.5.
  int i = static_cast<int>(std::floor(x)), j = static_cast<int>(std::floor(z));
  float fx = x - i, fz = z - j;
  // Eases the fraction so that the slope is zero at lattice points and no creases show between
  // cells.
  fx = fx * fx * (3 - 2 * fx);
  fz = fz * fz * (3 - 2 * fz);
  float a = lerp(lattice(i, j), lattice(i + 1, j), fx);
  float b = lerp(lattice(i, j + 1), lattice(i + 1, j + 1), fx);
  return lerp(a, b, fz);
}

Color groundTint(Vec3 p, Vec3 n) {
  // Broad patches of 45 units with finer ones of 9 on top; the weights add up to 1, so the mix
  // stays within 0..1.
  float patch = 0.65f * groundNoise(p.x / 45, p.z / 45) + 0.35f * groundNoise(p.x / 9, p.z / 9);
  Color c = lerp(Color{0.86f, 0.97f, 0.84f, 1}, Color{1.06f, 0.98f, 0.86f, 1}, patch);
  // Level ground gives 0 and a normal with y at or below 2/3 gives 1. At y 0.9 the result is 0.3,
  // a blend of 0.24 below.
  float steep = std::clamp((1 - n.y) * 3, 0.0f, 1.0f);  // slopes show bare, darker earth
  c = lerp(c, Color{0.82f, 0.72f, 0.6f, 1}, steep * 0.8f);
  return {std::min(c.r, 1.0f), std::min(c.g, 1.0f), std::min(c.b, 1.0f), 1};
}

// The sample indices of one chunk side: every step-th, and always the last.
std::vector<int> samples(int first, int last, int step) {
  std::vector<int> s;
  for (int i = first; i < last; i += step) s.push_back(i);
  s.push_back(last);
  return s;
}

}  // namespace

int terrainChunksAcross(const HeightField& field) {
  const HeightField& f = usable(field);
  // There is one cell fewer than columns; the division rounds up so that a partly filled last
  // chunk counts.
  return (f.columns - 1 + kTerrainChunkCells - 1) / kTerrainChunkCells;
}

int terrainChunksDown(const HeightField& field) {
  const HeightField& f = usable(field);
  return (f.rows - 1 + kTerrainChunkCells - 1) / kTerrainChunkCells;
}

MeshData terrainChunk(const HeightField& field, int chunkX, int chunkZ, int level) {
  const HeightField& f = usable(field);
  level = std::clamp(level, 0, kTerrainDetailLevels - 1);
  const int step = 1 << level;
  // Stopping at columns - 2 leaves at least one cell, even for a chunk index beyond the field.
  const int c0 = std::clamp(chunkX * kTerrainChunkCells, 0, f.columns - 2);
  const int r0 = std::clamp(chunkZ * kTerrainChunkCells, 0, f.rows - 2);
  std::vector<int> cols = samples(c0, std::min(c0 + kTerrainChunkCells, f.columns - 1), step);
  std::vector<int> rows = samples(r0, std::min(r0 + kTerrainChunkCells, f.rows - 1), step);
  // Centres the field on the origin.
  const float x0 = -(f.columns - 1) * f.cellSize * 0.5f, z0 = -(f.rows - 1) * f.cellSize * 0.5f;

  MeshData d;
  auto vertex = [&](int c, int r, float drop) {
    // The neighbours are one sample away whatever the step, and may lie outside the chunk, so
    // shared border vertices get equal normals at each level. The clamps keep the reads inside the
    // field.
    float hl = f.at(std::max(c - 1, 0), r), hr = f.at(std::min(c + 1, f.columns - 1), r);
    float hd = f.at(c, std::max(r - 1, 0)), hu = f.at(c, std::min(r + 1, f.rows - 1));
    Vec3 n = Vec3{hl - hr, 2 * f.cellSize, hd - hu}.normalized();
    Vec3 p{x0 + c * f.cellSize, f.at(c, r) - drop, z0 + r * f.cellSize};
    d.positions.push_back(p);
    d.normals.push_back(n);
    d.colors.push_back(groundTint(p, n));
    d.uvs.push_back(Vec2{p.x, p.z});
    return static_cast<uint32_t>(d.positions.size() - 1);
  };
  // Outward faces: cross(b - a, c - a) along the normal (up for the ground).
  auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
    Vec3 face = cross(d.positions[b] - d.positions[a], d.positions[c] - d.positions[a]);
    if (dot(face, d.normals[a] + d.normals[b] + d.normals[c]) < 0) std::swap(b, c);
    d.indices.insert(d.indices.end(), {a, b, c});
  };
  const uint32_t across = static_cast<uint32_t>(cols.size());
  // Row by row, so vertex i of row j has index j * across + i; the triangles and skirts below
  // count on it.
  for (int r : rows)
    for (int c : cols) vertex(c, r, 0);
  for (uint32_t j = 0; j + 1 < rows.size(); ++j)
    for (uint32_t i = 0; i + 1 < across; ++i) {
      uint32_t a = j * across + i, b = a + 1, up = a + across, diag = up + 1;
      triangle(a, b, diag);
      triangle(a, diag, up);
    }
  // Skirts: a strip hanging from each edge, seen from both sides.
  const float drop = f.cellSize * static_cast<float>(step) + 0.5f;
  auto skirt = [&](const std::vector<uint32_t>& edge) {
    for (size_t k = 0; k + 1 < edge.size(); ++k) {
      uint32_t top0 = edge[k], top1 = edge[k + 1];
      Vec3 p0 = d.positions[top0], p1 = d.positions[top1];
      auto low = [&](uint32_t top, Vec3 p) {
        d.positions.push_back({p.x, p.y - drop, p.z});
        d.normals.push_back(d.normals[top]);
        d.colors.push_back(d.colors[top]);
        d.uvs.push_back(d.uvs[top]);
        return static_cast<uint32_t>(d.positions.size() - 1);
      };
      uint32_t low0 = low(top0, p0), low1 = low(top1, p1);
      // Each of the two triangles is added in both windings, bypassing the triangle helper, which
      // would turn them all the same way.
      d.indices.insert(d.indices.end(), {top0, top1, low1, top0, low1, low0, top0, low1, top1, top0, low0, low1});
    }
  };
  std::vector<uint32_t> south, north, west, east;
  const uint32_t last = static_cast<uint32_t>(rows.size() - 1);
  for (uint32_t i = 0; i < across; ++i) {
    south.push_back(i);
    north.push_back(last * across + i);
  }
  for (uint32_t j = 0; j <= last; ++j) {
    west.push_back(j * across);
    east.push_back(j * across + across - 1);
  }
  for (auto* e : {&south, &north, &west, &east}) skirt(*e);
  // Comes last so that the bounds include the skirts.
  d.computeBounds();
  return d;
}

std::vector<MeshData> splitForCulling(const MeshData& mesh, float cellSize) {
  Vec3 size = mesh.boundsMax - mesh.boundsMin;
  // The test reads the mesh's stored bounds, so they must be up to date before the call.
  if (cellSize <= 0 || std::max(size.x, size.z) <= cellSize || mesh.indices.size() < 3) {
    MeshData whole = mesh;
    whole.computeBounds();
    return {whole};
  }
  struct Piece {
    MeshData mesh;
    // From an index in the source mesh to the one in this piece, so triangles within a piece share
    // vertices.
    std::unordered_map<uint32_t, uint32_t> remap;
  };
  // An ordered map makes the order of the pieces depend on their cells alone, by x and then z.
  std::map<std::pair<int, int>, Piece> pieces;
  const bool colours = mesh.colors.size() == mesh.positions.size();
  const bool uvs = mesh.uvs.size() == mesh.positions.size();
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t* tri = &mesh.indices[t];
    // A triangle pointing past the vertices is dropped before its piece is created, so no piece is
    // empty, though the result can be.
    if (tri[0] >= mesh.positions.size() || tri[1] >= mesh.positions.size() || tri[2] >= mesh.positions.size()) continue;
    // Triangles are not cut: each goes whole to the cell of its centre, so a piece may reach past
    // its cell.
    Vec3 centre = (mesh.positions[tri[0]] + mesh.positions[tri[1]] + mesh.positions[tri[2]]) * (1.0f / 3);
    std::pair<int, int> cell{static_cast<int>(std::floor((centre.x - mesh.boundsMin.x) / cellSize)),
                             static_cast<int>(std::floor((centre.z - mesh.boundsMin.z) / cellSize))};
    Piece& p = pieces[cell];
    for (int k = 0; k < 3; ++k) {
      // A vertex used by several pieces is copied into each; within a piece, a repeated one
      // returns its earlier index.
      auto [it, added] = p.remap.emplace(tri[k], static_cast<uint32_t>(p.mesh.positions.size()));
      if (added) {
        p.mesh.positions.push_back(mesh.positions[tri[k]]);
        p.mesh.normals.push_back(tri[k] < mesh.normals.size() ? mesh.normals[tri[k]] : Vec3{0, 1, 0});
        if (colours) p.mesh.colors.push_back(mesh.colors[tri[k]]);
        if (uvs) p.mesh.uvs.push_back(mesh.uvs[tri[k]]);
      }
      p.mesh.indices.push_back(it->second);
    }
  }
  std::vector<MeshData> out;
  for (auto& [cell, p] : pieces) {
    p.mesh.computeBounds();
    out.push_back(std::move(p.mesh));
  }
  return out;
}

}  // namespace ov::app
