#pragma once
// Rasterising the input of one tile into the layers the tile cache keeps. Used by NavMeshData
// only; Recast types stay in the .cpp.
#include <vector>

#include "engine/navigation/NavMeshTypes.h"

struct dtTileCacheCompressor;
struct dtTileCacheMeshProcess;

namespace Ember {

// A build shape flattened the way Recast reads it, with a Recast area per triangle.
struct PreparedNavShape {
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<int> indices;
  std::vector<unsigned char> areas;  // per triangle: 0 unwalkable, area + 1 walkable
  Bounds bounds;
  bool fillSolid = false;  // closed: the inside becomes solid, unwalkable voxels
};

std::vector<PreparedNavShape> PrepareNavShapes(const std::vector<NavBuildShape>& shapes,
                                               const NavMeshBuildSettings& settings);

// Compressed layers of one tile, allocated with dtAlloc: the tile cache takes and frees them.
struct NavTileLayer {
  unsigned char* data = nullptr;
  int size = 0;
};

class NavMeshTileBuilder {
 public:
  // `levelMin` and `levelMax` bound the whole tiled region.
  NavMeshTileBuilder(const NavMeshBuildSettings& settings, Vec3 levelMin, Vec3 levelMax);

  // Appends the layers of tile (tx, tz). False (and a log line) when Recast fails.
  bool Rasterize(int tx, int tz, const std::vector<PreparedNavShape>& shapes, std::vector<NavTileLayer>& out) const;

  // The world region tile (tx, tz) reads geometry from: the tile plus the border Recast needs to
  // erode correctly across tile edges.
  Bounds TileInputBounds(int tx, int tz) const;
  int BorderCells() const { return borderCells_; }

 private:
  NavMeshBuildSettings settings_;
  Vec3 levelMin_;
  Vec3 levelMax_;
  int borderCells_ = 0;
};

// Keeps layers as they are: a level's layers are a few megabytes at most, and the cache never
// leaves memory, so compression would only cost time.
dtTileCacheCompressor& NavPassThroughCompressor();
// Turns our area indices (stored as index + 1, since 0 means unwalkable in the layers) back
// into Detour areas, and sets the polygon flags queries filter on: bit 1 << area.
dtTileCacheMeshProcess& NavAreaFlagsProcess();

}  // namespace Ember
