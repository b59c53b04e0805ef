/*
 * Turns build shapes into the layers that Detour's tile cache stores, using Recast's voxel
 * pipeline. PrepareNavShapes first checks and flattens the shapes and gives each triangle an area;
 * Rasterize then takes that result for one tile at a time, voxelises it, makes closed shapes
 * solid, filters and erodes the walkable spans, and stores each resulting layer. Areas travel
 * through the layers as index + 1, because 0 means unwalkable there, and the mesh process at the
 * end undoes that shift when polygons are made. The compressor and the mesh process are shared,
 * stateless objects.
 */
#include "engine/navigation/NavMeshTileBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/core/Log.h"

namespace Ember {
namespace {

// Recast reports through its context; only problems reach our log.
class BuildContext : public rcContext {
 public:
  // The base constructor enables timers along with logging; only the log is used.
  BuildContext() : rcContext(true) { enableTimer(false); }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_PROGRESS) return;
    // A negative length would become a huge size_t, hence the clamp to 0.
    Log::Warningf("navigation build: {}", std::string_view(msg, static_cast<std::size_t>(std::max(len, 0))));
  }
};

// Recast objects must go back through Recast's own free functions. Holding them in unique_ptr with
// these deleters lets Rasterize return early at any step without leaking.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetDeleter {
  void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

class PassThroughCompressor : public dtTileCacheCompressor {
 public:
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override {
    // Since nothing shrinks, the output needs as much room as the input; a smaller buffer is
    // refused before the copy could overrun it.
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
  }
};

class AreaFlagsProcess : public dtTileCacheMeshProcess {
 public:
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
    // A stored value of 3 becomes area 2 with flag 1 << 2 = 4. The flags are 16 bits wide, so this
    // scheme has room for areas 0 to 15.
    for (int i = 0; i < params->polyCount; ++i) {
      // Layers hold area + 1; anything else (the cache's own walkable id) is plain walkable.
      int area = polyAreas[i] >= 1 && polyAreas[i] <= kNavAreaCount ? polyAreas[i] - 1 : kNavWalkableArea;
      polyAreas[i] = static_cast<unsigned char>(area);
      polyFlags[i] = static_cast<unsigned short>(1u << area);
    }
  }
};

// Height is ignored because a tile is a full column of the level. Touching edges count as overlap.
bool OverlapsXZ(const Bounds& a, const Bounds& b) {
  Vec3 a0 = a.Min(), a1 = a.Max(), b0 = b.Min(), b1 = b.Max();
  return a0.x <= b1.x && b0.x <= a1.x && a0.z <= b1.z && b0.z <= a1.z;
}

// Where the vertical line through (x, z) enters and leaves a closed shape: the lowest and the
// highest crossing of its triangles. False when the line misses it.
bool VerticalExtent(const PreparedNavShape& shape, float x, float z, float& yMin, float& yMax) {
  // The first crossing sets both outputs, so their incoming values do not matter; on a miss they
  // are left unchanged.
  bool hit = false;
  const float* v = shape.vertices.data();
  for (std::size_t t = 0; t + 2 < shape.indices.size(); t += 3) {
    const float* a = v + 3 * shape.indices[t];
    const float* b = v + 3 * shape.indices[t + 1];
    const float* c = v + 3 * shape.indices[t + 2];
    // Barycentric coordinates of (x, z) in the triangle's projection onto the ground plane.
    float d = (b[2] - c[2]) * (a[0] - c[0]) + (c[0] - b[0]) * (a[2] - c[2]);
    if (std::abs(d) < 1e-9f) continue;  // a wall: parallel to the line
    // For a, b, c at (x, z) = (0, 0), (4, 0), (0, 4) and the point (1, 1), d is 16, u is 0.5 and w
    // is 0.25, leaving 0.25 for c. Corner heights 0, 2, 4 then give y = 1.5. Dividing by the
    // signed d makes the test independent of winding.
    float u = ((b[2] - c[2]) * (x - c[0]) + (c[0] - b[0]) * (z - c[2])) / d;
    float w = ((c[2] - a[2]) * (x - c[0]) + (a[0] - c[0]) * (z - c[2])) / d;
    // Points on an edge count as inside, so a line through an edge shared by two triangles is not
    // lost between them. Counting it twice does no harm to a minimum and maximum.
    if (u < 0 || w < 0 || u + w > 1) continue;
    float y = u * a[1] + w * b[1] + (1 - u - w) * c[1];
    yMin = hit ? std::min(yMin, y) : y;
    yMax = hit ? std::max(yMax, y) : y;
    hit = true;
  }
  return hit;
}

// Rasterised triangles are surfaces: a closed block would keep the ground inside it, walkable
// under its roof. Filling the column between its faces makes the block solid.
void FillSolid(rcContext& ctx, rcHeightfield& hf, const PreparedNavShape& shape, int flagMergeThr) {
  Vec3 lo = shape.bounds.Min(), hi = shape.bounds.Max();
  const float cs = hf.cs, ch = hf.ch;
  // The shape may reach past the tile, so its cell range is cut to the field.
  int x0 = std::max(0, static_cast<int>(std::floor((lo.x - hf.bmin[0]) / cs)));
  int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((hi.x - hf.bmin[0]) / cs)));
  int z0 = std::max(0, static_cast<int>(std::floor((lo.z - hf.bmin[2]) / cs)));
  int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((hi.z - hf.bmin[2]) / cs)));
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      // The column is sampled at the cell's centre. A cell the shape only grazes gets no fill and
      // keeps just the spans from its rasterised faces.
      float cx = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * cs;
      float cz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * cs;
      float yMin = 0, yMax = 0;
      if (!VerticalExtent(shape, cx, cz, yMin, yMax)) continue;
      // Rounding down at the bottom and up at the top covers every voxel touched: heights 0.25 to
      // 1.1 above the field's floor with 0.2 cells give spans 1 to 6.
      int smin = static_cast<int>(std::floor((yMin - hf.bmin[1]) / ch));
      int smax = static_cast<int>(std::ceil((yMax - hf.bmin[1]) / ch));
      // Clamping keeps the values within Recast's span range, and comes before the narrowing to
      // unsigned short.
      smin = std::clamp(smin, 0, RC_SPAN_MAX_HEIGHT);
      smax = std::clamp(smax, 0, RC_SPAN_MAX_HEIGHT);
      if (smax <= smin) continue;
      // The fill is unwalkable, but rcAddSpan keeps the larger area id when merged tops lie within
      // flagMergeThr. A walkable roof already in the column thus stays walkable, while ground
      // deeper inside is swallowed.
      rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), RC_NULL_AREA,
                flagMergeThr);
    }
  }
}

}  // namespace

std::vector<PreparedNavShape> PrepareNavShapes(const std::vector<NavBuildShape>& shapes,
                                               const NavMeshBuildSettings& settings) {
  // Slope is compared as a cosine, because the y of a unit normal is the cosine of its tilt. A 45
  // degree limit gives about 0.707, so a normal with y = 0.8 passes.
  const float walkableCos = std::cos(settings.agentMaxSlope * kDeg2Rad);
  std::vector<PreparedNavShape> out;
  out.reserve(shapes.size());
  for (std::size_t s = 0; s < shapes.size(); ++s) {
    const NavBuildShape& shape = shapes[s];
    const int vertexCount = static_cast<int>(shape.vertices.size());
    // An index out of range would read outside the vertex array here and in Recast, so the whole
    // shape is dropped and the others go on.
    if (shape.indices.size() % 3 != 0 ||
        std::any_of(shape.indices.begin(), shape.indices.end(), [&](int i) { return i < 0 || i >= vertexCount; })) {
      Log::Warningf("navigation build: shape {} has {} indices for {} vertices; it is left out", s,
                    shape.indices.size(), vertexCount);
      continue;
    }
    if (shape.indices.empty()) continue;
    int area = shape.area;
    if (area < 0 || area >= kNavAreaCount) {
      Log::Warningf("navigation build: shape {} area {} is not in 0..{}; using {}", s, area, kNavAreaCount - 1,
                    kNavWalkableArea);
      area = kNavWalkableArea;
    }
    PreparedNavShape p;
    p.bounds = shape.WorldBounds();
    p.fillSolid = shape.closed;
    p.vertices.reserve(shape.vertices.size() * 3);
    for (Vec3 v : shape.vertices) p.vertices.insert(p.vertices.end(), {v.x, v.y, v.z});
    // The vertex average lies inside a convex solid, which makes it the reference for telling
    // outward faces from inward ones.
    Vec3 centroid;
    for (Vec3 v : shape.vertices) centroid += v;
    centroid = centroid / static_cast<float>(std::max(vertexCount, 1));

    p.indices = shape.indices;
    p.areas.resize(shape.indices.size() / 3);
    for (std::size_t t = 0; t < p.areas.size(); ++t) {
      int& ia = p.indices[3 * t];
      int& ib = p.indices[3 * t + 1];
      int& ic = p.indices[3 * t + 2];
      Vec3 a = shape.vertices[static_cast<std::size_t>(ia)];
      Vec3 b = shape.vertices[static_cast<std::size_t>(ib)];
      Vec3 c = shape.vertices[static_cast<std::size_t>(ic)];
      Vec3 n = Vec3::Cross(b - a, c - a);
      // A normal pointing towards the centroid means the face is wound inwards. Swapping two
      // corners turns it, so a top face counts as up and an underside does not, whatever winding
      // came in. Open shapes keep their winding, and their triangles are walkable only if they
      // already face up.
      if (shape.closed && Vec3::Dot(n, (a + b + c) / 3.0f - centroid) < 0) {
        std::swap(ib, ic);
        n = -n;
      }
      bool flatEnough = n.Normalized().y > walkableCos;
      p.areas[t] = shape.walkable && flatEnough ? static_cast<unsigned char>(area + 1) : RC_NULL_AREA;
    }
    out.push_back(std::move(p));
  }
  return out;
}

NavMeshTileBuilder::NavMeshTileBuilder(const NavMeshBuildSettings& settings, Vec3 levelMin, Vec3 levelMax)
    : settings_(settings), levelMin_(levelMin), levelMax_(levelMax) {
  // The agent radius in whole cells, rounded up, plus three cells of margin: radius 0.5 with 0.2
  // cells gives 3 + 3 = 6.
  borderCells_ = static_cast<int>(std::ceil(settings_.agentRadius / settings_.cellSize)) + 3;
}

// With 32 cells of 0.25 and a border of 6, a tile is 8 wide and tile 1 reads from 6.5 to 17.5 past
// levelMin. Height spans the whole level, so all tiles share one vertical origin.
Bounds NavMeshTileBuilder::TileInputBounds(int tx, int tz) const {
  const float tileWorld = static_cast<float>(settings_.tileSize) * settings_.cellSize;
  const float border = static_cast<float>(borderCells_) * settings_.cellSize;
  Vec3 lo{levelMin_.x + static_cast<float>(tx) * tileWorld - border, levelMin_.y,
          levelMin_.z + static_cast<float>(tz) * tileWorld - border};
  Vec3 hi{levelMin_.x + static_cast<float>(tx + 1) * tileWorld + border, levelMax_.y,
          levelMin_.z + static_cast<float>(tz + 1) * tileWorld + border};
  return Bounds::FromMinMax(lo, hi);
}

bool NavMeshTileBuilder::Rasterize(int tx, int tz, const std::vector<PreparedNavShape>& shapes,
                                   std::vector<NavTileLayer>& out) const {
  BuildContext ctx;
  // Each limit is rounded to the strict side. With 0.2 cells, a height of 1.9 needs 10 cells of
  // headroom, while a climb of 0.5 allows only 2.
  const int walkableHeight = static_cast<int>(std::ceil(settings_.agentHeight / settings_.cellHeight));
  const int walkableClimb = static_cast<int>(std::floor(settings_.agentMaxClimb / settings_.cellHeight));
  const int walkableRadius = static_cast<int>(std::ceil(settings_.agentRadius / settings_.cellSize));
  // This must cover the same width as TileInputBounds, so both use borderCells_ on either side.
  const int size = settings_.tileSize + 2 * borderCells_;

  Bounds input = TileInputBounds(tx, tz);
  Vec3 lo = input.Min(), hi = input.Max();
  const float bmin[3] = {lo.x, lo.y, lo.z};
  const float bmax[3] = {hi.x, hi.y, hi.z};

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, size, size, bmin, bmax, settings_.cellSize, settings_.cellHeight))
    return false;

  bool any = false;
  for (const PreparedNavShape& shape : shapes) {
    if (!OverlapsXZ(shape.bounds, input)) continue;
    any = true;
    if (!rcRasterizeTriangles(&ctx, shape.vertices.data(), static_cast<int>(shape.vertices.size() / 3),
                              shape.indices.data(), shape.areas.data(), static_cast<int>(shape.areas.size()), *hf,
                              walkableClimb))
      return false;
  }
  if (!any) return true;  // nothing here: the tile stays empty
  // Filling waits until the surfaces of all shapes are in. A walkable surface added inside an
  // already filled block would merge into its span and pass its area id on to the block's top.
  for (const PreparedNavShape& shape : shapes)
    if (shape.fillSolid && OverlapsXZ(shape.bounds, input)) FillSolid(ctx, *hf, shape, walkableClimb);

  // Curbs lower than a step stay walkable, ledges and spans too low to stand in do not.
  rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *hf);
  // The pass above can turn spans walkable, so the two that only take walkability away run after
  // it.
  rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *hf);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *hf, *chf)) return false;
  // The compact field holds its own copy of the data, so the larger structure is released before
  // the next allocations.
  hf.reset();
  // Keeps agent centres a radius away from walls and drops. The outer rim of the field is eroded
  // as well, and the border takes that loss instead of the tile.
  if (!rcErodeWalkableArea(&ctx, walkableRadius, *chf)) return false;

  std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> lset(rcAllocHeightfieldLayerSet());
  // Passing the border size here leaves the border cells out of the layers.
  if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, borderCells_, walkableHeight, *lset)) return false;

  for (int i = 0; i < lset->nlayers; ++i) {
    const rcHeightfieldLayer& layer = lset->layers[i];
    dtTileCacheLayerHeader header{};
    header.magic = DT_TILECACHE_MAGIC;
    header.version = DT_TILECACHE_VERSION;
    header.tx = tx;
    // The tile cache's second grid axis is called y but runs along world z.
    header.ty = tz;
    header.tlayer = i;
    std::copy(layer.bmin, layer.bmin + 3, header.bmin);
    std::copy(layer.bmax, layer.bmax + 3, header.bmax);
    // A voxel's top lies up to a cell above the surface it came from. The level's grid puts
    // surfaces at whole multiples of the cell height mid-cell, so reading the layer half a cell
    // lower gives those surfaces back at their true height.
    header.bmin[1] -= 0.5f * settings_.cellHeight;
    header.bmax[1] -= 0.5f * settings_.cellHeight;
    // Sizes and cell limits are single bytes in the header, so a tile cannot be wider than 255
    // cells.
    header.width = static_cast<unsigned char>(layer.width);
    header.height = static_cast<unsigned char>(layer.height);
    header.minx = static_cast<unsigned char>(layer.minx);
    header.maxx = static_cast<unsigned char>(layer.maxx);
    header.miny = static_cast<unsigned char>(layer.miny);
    header.maxy = static_cast<unsigned char>(layer.maxy);
    header.hmin = static_cast<unsigned short>(layer.hmin);
    header.hmax = static_cast<unsigned short>(layer.hmax);
    NavTileLayer built;
    dtStatus status = dtBuildTileCacheLayer(&NavPassThroughCompressor(), &header, layer.heights, layer.areas,
                                            layer.cons, &built.data, &built.size);
    if (dtStatusFailed(status)) {
      Log::Warningf("navigation build: tile ({}, {}) layer {} could not be stored", tx, tz, i);
      // Only this layer is lost; the remaining ones are still stored and the call still returns
      // true.
      continue;
    }
    // The buffer's pointer is copied out, so whoever receives `out` is now responsible for it.
    out.push_back(built);
  }
  return true;
}

dtTileCacheCompressor& NavPassThroughCompressor() {
  static PassThroughCompressor compressor;
  return compressor;
}

dtTileCacheMeshProcess& NavAreaFlagsProcess() {
  static AreaFlagsProcess process;
  return process;
}

}  // namespace Ember
