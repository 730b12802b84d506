#pragma once
// Cutting big meshes into pieces the renderer culls and details one by one:
// a terrain into square chunks, each at several levels of detail, and a big
// content mesh (a road network, a field) into cells of a grid. CPU only.
#include <vector>

#include "platform/render.h"

namespace ov::app {

constexpr int kTerrainChunkCells = 32;          // cells along a chunk's side at full detail
constexpr int kTerrainDetailLevels = 5;         // every 1st, 2nd, 4th, 8th, 16th sample

// The chunk grid of a height field: chunks along X and along Z.
int terrainChunksAcross(const HeightField& field);
int terrainChunksDown(const HeightField& field);

// One chunk of a terrain (local space of the terrain object, centred like
// generateMesh's terrain) at a detail level (0 full). Every 2^level-th sample
// is used, plus the chunk's last row and column, so neighbouring chunks meet
// on their shared edge; a skirt hangs below each edge so that a chunk next to
// a coarser one shows no gap. Vertex colours vary the ground a little (patches
// and darker slopes), uvs are metres in X and Z.
MeshData terrainChunk(const HeightField& field, int chunkX, int chunkZ, int level);

// A mesh larger than `cellSize` across split into pieces by the grid cell of
// each triangle's centre (vertices copied with their colours and uvs); a
// smaller mesh comes back whole. Bounds are computed for every piece.
std::vector<MeshData> splitForCulling(const MeshData& mesh, float cellSize);

}  // namespace ov::app
