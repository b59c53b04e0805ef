/*
 * Turns level shapes into a tiled Detour mesh, answers nearest-point and path queries on it, and
 * carves obstacles out of it. Build sets up the tile cache, the mesh and the query, rasterises
 * every grid tile into layers kept by the cache, then builds mesh tiles from those layers. Adding
 * or removing an obstacle only queues a request with the cache; FlushUpdates carries the queue
 * out, and a filled queue or RebuildTiles does so earlier. Path queries stamp their result with
 * this mesh and its version number.
 */
#include "engine/navigation/NavMeshData.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshTileBuilder.h"

namespace Ember {

// Stops the build if Detour is configured for 64-bit references, which would lose their upper half
// in CalculatePathFrom's std::uint32_t parameter.
static_assert(std::is_same_v<dtPolyRef, std::uint32_t>, "navigation keeps polygon references as 32-bit values");

namespace {

constexpr int kLayersPerTile = 4;  // room for ground plus a few storeys per tile
// Leaves 10 bits for the salt, the fewest that Detour's mesh setup accepts with 32-bit references.
constexpr int kPolyRefBits = 22;   // tile and polygon bits of a 32-bit reference (the rest is salt)
constexpr int kQueryNodes = 8192;  // A* nodes: a path across a 200 m level fits with room to spare
constexpr int kMaxPathPolygons = 4096;
constexpr int kMaxCorners = 1024;
constexpr int kMaxPendingObstacleChanges = 8;  // 8 changes x 8 touched tiles fills the cache's 64-tile queue

struct TileCacheDeleter {
  void operator()(dtTileCache* p) const { dtFreeTileCache(p); }
};
struct NavMeshDeleter {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

// Smallest power of two not below v; 1 for zero or less. NextPow2(400) is 512.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}
// Exact for powers of two, which is what Build passes in: 512 gives 9, and 1 gives 0.
int Log2(int pow2) {
  int b = 0;
  while ((1 << b) < pow2) ++b;
  return b;
}

Vec3 ToVec(const float* f) { return {f[0], f[1], f[2]}; }

// A settings value from outside (authored fields) that makes no sense falls back to the default.
NavMeshBuildSettings Sanitized(const NavMeshBuildSettings& in) {
  NavMeshBuildSettings out = in;
  const NavMeshBuildSettings defaults;
  // Each condition is written as the range that is accepted, so a NaN, which fails every
  // comparison, also falls back to the default.
  auto check = [](const char* field, auto& value, auto fallback, bool ok) {
    if (ok) return;
    Log::Warningf("navigation build: {} {} is out of range; using {}", field, value, fallback);
    value = fallback;
  };
  check("cellSize", out.cellSize, defaults.cellSize, out.cellSize >= 0.05f && out.cellSize <= 5);
  check("cellHeight", out.cellHeight, defaults.cellHeight, out.cellHeight >= 0.02f && out.cellHeight <= 5);
  check("agentRadius", out.agentRadius, defaults.agentRadius, out.agentRadius >= 0 && out.agentRadius <= 50);
  check("agentHeight", out.agentHeight, defaults.agentHeight, out.agentHeight > 0 && out.agentHeight <= 100);
  check("agentMaxClimb", out.agentMaxClimb, defaults.agentMaxClimb, out.agentMaxClimb >= 0 && out.agentMaxClimb <= 50);
  check("agentMaxSlope", out.agentMaxSlope, defaults.agentMaxSlope, out.agentMaxSlope >= 0 && out.agentMaxSlope < 90);
  // A layer is at most 255 cells wide, border included.
  check("tileSize", out.tileSize, defaults.tileSize, out.tileSize >= 16 && out.tileSize <= 192);
  check("maxObstacles", out.maxObstacles, defaults.maxObstacles, out.maxObstacles >= 1 && out.maxObstacles <= 16384);
  return out;
}

// The nearest polygon point to a position among every polygon in a box, measured in 3D (Detour's
// own nearest search prefers polygons straight below a point).
class NearestPolygon : public dtPolyQuery {
 public:
  // Keeps a reference to the query but copies the centre, so only the query has to outlive this
  // object.
  NearestPolygon(const dtNavMeshQuery& query, const float* center) : query_(query) { dtVcopy(center_, center); }
  // Detour may deliver one search in several batches, so the best candidate is kept in members
  // between calls. On equal distances the polygon seen first stays.
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3];
      if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, closest, nullptr))) continue;
      float d = dtVdistSqr(center_, closest);
      if (!best_ || d < bestDistanceSq_) {
        best_ = refs[i];
        bestDistanceSq_ = d;
        dtVcopy(point_, closest);
      }
    }
  }
  // 0 when nothing was found, as no valid reference is 0. Point and Distance then return zeros
  // that mean nothing, so test this first.
  dtPolyRef Best() const { return best_; }
  Vec3 Point() const { return ToVec(point_); }
  float Distance() const { return std::sqrt(bestDistanceSq_); }

 private:
  const dtNavMeshQuery& query_;
  float center_[3];
  float point_[3] = {0, 0, 0};
  float bestDistanceSq_ = 0;
  dtPolyRef best_ = 0;
};

}  // namespace

// Members are destroyed in reverse order: the query goes before the mesh it points to, and the
// cache before its allocator. Keep that order when adding fields.
struct NavMeshData::Impl {
  enum class ObstacleKind { Box, Cylinder };
  struct Obstacle {
    ObstacleKind kind;
    // The cache's handle, written by Submit. It changes when RebuildTiles submits the obstacle
    // again, while the ObstacleId given to callers stays the same.
    dtObstacleRef ref = 0;
    Vec3 a;         // box: centre; cylinder: bottom centre (both already grown by the agent radius)
    Vec3 b;         // box: half extents; cylinder: (radius, height, 0)
    float yaw = 0;  // box: radians
    // World box around the grown shape, used by RebuildTiles to find the obstacles lying over
    // replaced tiles.
    Bounds bounds;
  };

  NavMeshBuildSettings settings;
  Bounds area;
  Vec3 levelMin, levelMax;
  int tilesX = 0, tilesZ = 0;
  std::unique_ptr<NavMeshTileBuilder> builder;
  dtTileCacheAlloc alloc;  // declared before the cache, which uses it until it is freed
  std::unique_ptr<dtTileCache, TileCacheDeleter> cache;
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  std::uint64_t version = 1;
  std::unordered_map<ObstacleId, Obstacle> obstacles;
  ObstacleId nextObstacleId = 1;
  // Requests accepted by the cache since the last flush, additions and removals together.
  int pendingChanges = 0;

  float TileWorldSize() const { return static_cast<float>(settings.tileSize) * settings.cellSize; }

  bool AddTileLayers(int tx, int tz, const std::vector<PreparedNavShape>& shapes) {
    std::vector<NavTileLayer> layers;
    if (!builder->Rasterize(tx, tz, shapes, layers)) {
      // Rasterize can fail after producing some layers; they have no other owner yet, so they are
      // freed here.
      for (NavTileLayer& l : layers) dtFree(l.data);
      Log::Warningf("navigation build: tile ({}, {}) failed to rasterise; it stays empty", tx, tz);
      return false;
    }
    for (NavTileLayer& l : layers) {
      // With this flag the cache takes over the layer data and frees it with the tile. When
      // addTile fails, ownership stays here, hence the dtFree below.
      dtStatus status = cache->addTile(l.data, l.size, DT_COMPRESSEDTILE_FREE_DATA, nullptr);
      if (dtStatusFailed(status)) {
        dtFree(l.data);
        Log::Warningf("navigation build: tile ({}, {}) has more layers than the cache holds; some are dropped", tx, tz);
      }
    }
    return true;
  }

  // Submits an obstacle's shape to the cache. The cache takes 64 requests at a time and queues at
  // most 64 tiles to rebuild, dropping any beyond: flush well before either fills.
  bool Submit(Obstacle& ob) {
    // Flushing before the request rather than after it means the newest change is always left in
    // the queue, so callers still have to flush at the end.
    if (pendingChanges >= kMaxPendingObstacleChanges) Flush();
    dtStatus status;
    if (ob.kind == ObstacleKind::Box) {
      const float c[3] = {ob.a.x, ob.a.y, ob.a.z};
      const float h[3] = {ob.b.x, ob.b.y, ob.b.z};
      status = cache->addBoxObstacle(c, h, ob.yaw, &ob.ref);
    } else {
      const float p[3] = {ob.a.x, ob.a.y, ob.a.z};
      status = cache->addObstacle(p, ob.b.x, ob.b.y, &ob.ref);
    }
    if (dtStatusFailed(status)) return false;
    ++pendingChanges;
    return true;
  }

  void Withdraw(const Obstacle& ob) {
    // Removals take up the same queue as additions, so they share the counter and its limit.
    if (pendingChanges >= kMaxPendingObstacleChanges) Flush();
    if (dtStatusSucceed(cache->removeObstacle(ob.ref))) ++pendingChanges;
  }

  bool Flush() {
    bool changed = false;
    // Each update rebuilds one tile; the cap only guards against a cache that never settles.
    for (int i = 0; i < 100000; ++i) {
      bool upToDate = false;
      cache->update(0, mesh.get(), &upToDate);
      if (upToDate) {
        pendingChanges = 0;
        if (changed) ++version;
        return changed;
      }
      changed = true;
    }
    Log::Error("navigation: the tile cache did not settle after 100000 updates");
    pendingChanges = 0;
    ++version;
    return true;
  }

  // Gives inclusive tile indices clamped to the grid. A region wholly outside comes out with the
  // first index above the last, so the caller's loops do nothing.
  void TileRange(const Bounds& region, int& x0, int& x1, int& z0, int& z1) const {
    // A tile reads geometry up to its border beyond its edge, so a change there affects it too.
    const float border = static_cast<float>(builder->BorderCells()) * settings.cellSize;
    // With 16 m tiles, a 1 m border and the level starting at 0, a region from 16.5 to 17 gives
    // floor(15.5 / 16) = 0 and floor(18 / 16) = 1: tile 0 is included though the region lies
    // inside tile 1.
    const float t = TileWorldSize();
    x0 = std::max(0, static_cast<int>(std::floor((region.Min().x - border - levelMin.x) / t)));
    x1 = std::min(tilesX - 1, static_cast<int>(std::floor((region.Max().x + border - levelMin.x) / t)));
    z0 = std::max(0, static_cast<int>(std::floor((region.Min().z - border - levelMin.z) / t)));
    z1 = std::min(tilesZ - 1, static_cast<int>(std::floor((region.Max().z + border - levelMin.z) / t)));
  }
};

NavMeshData::NavMeshData(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here because Impl is a complete type only in this source, and deleting it needs that.
NavMeshData::~NavMeshData() = default;

// Uses the union of the shapes' world bounds as the area. Shapes without vertices are left out, so
// they cannot stretch it.
std::unique_ptr<NavMeshData> NavMeshData::Build(const NavMeshBuildSettings& settings,
                                                const std::vector<NavBuildShape>& shapes) {
  bool any = false;
  Bounds all;
  for (const NavBuildShape& s : shapes) {
    if (s.vertices.empty()) continue;
    Bounds b = s.WorldBounds();
    // The first shape sets the bounds instead of growing the default ones, so the result covers
    // shapes alone.
    if (!any)
      all = b;
    else
      all.Encapsulate(b);
    any = true;
  }
  if (!any) {
    Log::Warning("navigation build: no input geometry; nothing was built");
    return nullptr;
  }
  return Build(settings, shapes, all);
}

// Returns null after logging when there is no geometry, the grid is too large, a Detour object
// cannot be set up, or no polygon results. The horizontal extent is the area's alone; the height
// range also takes in the shapes.
std::unique_ptr<NavMeshData> NavMeshData::Build(const NavMeshBuildSettings& requested,
                                                const std::vector<NavBuildShape>& shapes, const Bounds& area) {
  auto impl = std::make_unique<Impl>();
  Impl& m = *impl;
  m.settings = Sanitized(requested);
  std::vector<PreparedNavShape> prepared = PrepareNavShapes(shapes, m.settings);
  if (prepared.empty()) {
    Log::Warning("navigation build: no input geometry; nothing was built");
    return nullptr;
  }

  // Height range: the shapes', with headroom for an agent standing on the highest of them.
  float yMin = prepared.front().bounds.Min().y, yMax = prepared.front().bounds.Max().y;
  for (const PreparedNavShape& p : prepared) {
    yMin = std::min(yMin, p.bounds.Min().y);
    yMax = std::max(yMax, p.bounds.Max().y);
  }
  // The grid starts half a cell off a whole multiple of the cell height (see the layer headers).
  const float ch = m.settings.cellHeight;
  // With a cell height of 0.25 and a lowest point at 0 this is (floor(-1 / 0.25) - 0.5) * 0.25 =
  // -1.125. Height 0 then lies 4.5 cells up, in the middle of a cell, where rounding cannot tip it
  // into a neighbour.
  yMin = (std::floor((std::min(yMin, area.Min().y) - 1.0f) / ch) - 0.5f) * ch;
  yMax = std::max(yMax, area.Max().y) + m.settings.agentHeight;
  m.levelMin = {area.Min().x, yMin, area.Min().z};
  m.levelMax = {area.Max().x, yMax, area.Max().z};
  m.area = Bounds::FromMinMax(m.levelMin, m.levelMax);

  const float tileWorld = m.TileWorldSize();
  // Rounded up so a partly covered edge still gets a tile: 100 m over 16 m tiles makes 7. A flat
  // extent gets one.
  m.tilesX = std::max(1, static_cast<int>(std::ceil((m.levelMax.x - m.levelMin.x) / tileWorld)));
  m.tilesZ = std::max(1, static_cast<int>(std::ceil((m.levelMax.z - m.levelMin.z) / tileWorld)));
  // Tile and polygon indices share the reference's 22 bits. A 10 x 10 grid needs 400 layer slots,
  // rounded to 512, so 9 bits; the 13 left allow 8192 polygons per tile.
  const int maxTiles = NextPow2(m.tilesX * m.tilesZ * kLayersPerTile);
  const int tileBits = Log2(maxTiles);
  const int polyBits = kPolyRefBits - tileBits;
  // At least 256 polygons per tile must remain. That caps the slots at 16384, which is 4096 grid
  // tiles at four layers each.
  if (polyBits < 8) {
    Log::Errorf("navigation build: {} x {} tiles of {} m leave too few polygons per tile; raise cellSize or tileSize",
                m.tilesX, m.tilesZ, tileWorld);
    return nullptr;
  }

  m.builder = std::make_unique<NavMeshTileBuilder>(m.settings, m.levelMin, m.levelMax);

  dtTileCacheParams tcp{};
  // Copies three floats starting at x, so Vec3 has to keep x, y and z adjacent and in that order.
  dtVcopy(tcp.orig, &m.levelMin.x);
  tcp.cs = m.settings.cellSize;
  tcp.ch = m.settings.cellHeight;
  tcp.width = m.settings.tileSize;
  tcp.height = m.settings.tileSize;
  // The agent sizes are in world units here, not in cells; the cache converts them itself.
  tcp.walkableHeight = m.settings.agentHeight;
  tcp.walkableRadius = m.settings.agentRadius;
  tcp.walkableClimb = m.settings.agentMaxClimb;
  tcp.maxSimplificationError = 1.3f;
  // The cache gets the plain slot count, while the mesh below gets the power of two that its bit
  // split was worked out from.
  tcp.maxTiles = m.tilesX * m.tilesZ * kLayersPerTile;
  tcp.maxObstacles = m.settings.maxObstacles;
  m.cache.reset(dtAllocTileCache());
  // The cache keeps the pointers it is given, so the allocator is a member of the heap-held Impl
  // and not a local.
  if (!m.cache || dtStatusFailed(m.cache->init(&tcp, &m.alloc, &NavPassThroughCompressor(), &NavAreaFlagsProcess()))) {
    Log::Error("navigation build: the tile cache could not be set up");
    return nullptr;
  }

  dtNavMeshParams np{};
  dtVcopy(np.orig, &m.levelMin.x);
  np.tileWidth = tileWorld;
  np.tileHeight = tileWorld;
  np.maxTiles = maxTiles;
  np.maxPolys = 1 << polyBits;
  m.mesh.reset(dtAllocNavMesh());
  if (!m.mesh || dtStatusFailed(m.mesh->init(&np))) {
    Log::Error("navigation build: the navigation mesh could not be set up");
    return nullptr;
  }
  m.query.reset(dtAllocNavMeshQuery());
  if (!m.query || dtStatusFailed(m.query->init(m.mesh.get(), kQueryNodes))) {
    Log::Error("navigation build: the mesh query could not be set up");
    return nullptr;
  }

  // Layers go into the cache first, since the mesh tiles are built from them. They stay there,
  // which lets a later obstacle change rebuild a tile without rasterising the level again.
  for (int tz = 0; tz < m.tilesZ; ++tz)
    for (int tx = 0; tx < m.tilesX; ++tx) m.AddTileLayers(tx, tz, prepared);
  for (int tz = 0; tz < m.tilesZ; ++tz)
    for (int tx = 0; tx < m.tilesX; ++tx) m.cache->buildNavMeshTilesAt(tx, tz, m.mesh.get());

  std::unique_ptr<NavMeshData> data(new NavMeshData(std::move(impl)));
  if (data->PolygonCount() == 0) {
    Log::Warning("navigation build: the input has no walkable surface; nothing was built");
    return nullptr;
  }
  return data;
}

const NavMeshBuildSettings& NavMeshData::Settings() const { return impl_->settings; }
const Bounds& NavMeshData::Area() const { return impl_->area; }
std::uint64_t NavMeshData::Version() const { return impl_->version; }
// Still owned by this object, like the query below; callers must not free it.
dtNavMesh* NavMeshData::DetourMesh() const { return impl_->mesh.get(); }
dtNavMeshQuery* NavMeshData::DetourQuery() const { return impl_->query.get(); }

void NavMeshData::SetQueryExtents(Vec3 halfExtents) {
  // The floor of 0.01 keeps the search box from collapsing on any axis when a zero or negative
  // extent is given.
  queryExtents_ = {std::max(halfExtents.x, 0.01f), std::max(halfExtents.y, 0.01f), std::max(halfExtents.z, 0.01f)};
}

void NavMeshData::FillFilter(dtQueryFilter& filter, int areaMask) const {
  // A polygon passes when its flags share a bit with the mask: 5 admits areas 0 and 2. Detour's
  // flags are 16 bits wide, so higher mask bits are dropped, and a mask of 0 admits nothing.
  filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xFFFFu));
  filter.setExcludeFlags(0);
}

std::optional<NavMeshHit> NavMeshData::SamplePosition(Vec3 point, float maxDistance, int areaMask) const {
  // Written as a negated test so that NaN is turned away along with negative distances.
  if (!(maxDistance >= 0)) return std::nullopt;
  dtQueryFilter filter;
  FillFilter(filter, areaMask);
  const float center[3] = {point.x, point.y, point.z};
  const float r = std::min(maxDistance, kMaxSampleDistance);
  const float extents[3] = {r, r, r};
  NearestPolygon nearest(*impl_->query, center);
  impl_->query->queryPolygons(center, extents, &filter, &nearest);
  // The search box is a cube whose corners lie beyond the radius: for 1 m they are about 1.73 m
  // away. The measured distance therefore decides, not the box.
  if (!nearest.Best() || nearest.Distance() > maxDistance) return std::nullopt;
  return NavMeshHit{nearest.Point(), nearest.Distance()};
}

// Unlike SamplePosition this applies no distance limit after the box search, and it also returns
// the polygon, which path planning starts from.
std::optional<NavMeshData::Nearest> NavMeshData::FindNearest(Vec3 point, Vec3 halfExtents, int areaMask) const {
  dtQueryFilter filter;
  FillFilter(filter, areaMask);
  const float center[3] = {point.x, point.y, point.z};
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  NearestPolygon nearest(*impl_->query, center);
  impl_->query->queryPolygons(center, extents, &filter, &nearest);
  if (!nearest.Best()) return std::nullopt;
  return Nearest{nearest.Best(), nearest.Point()};
}

bool NavMeshData::CalculatePath(Vec3 from, Vec3 to, int areaMask, NavPath& path) const {
  auto start = FindNearest(from, queryExtents_, areaMask);
  if (!start) {
    path.Clear();
    // A failed query is stamped too, just as CalculatePathFrom does, so the result names the mesh
    // that was asked.
    path.mesh_ = this;
    path.meshVersion_ = impl_->version;
    return false;
  }
  return CalculatePathFrom(start->polygon, start->point, to, areaMask, path);
}

// Finds a corridor of polygons, then pulls it tight into corners. Every failure return comes
// before the first corner is written, so a failed call leaves the path cleared apart from its mesh
// and version stamp.
bool NavMeshData::CalculatePathFrom(std::uint32_t startPolygon, Vec3 startPoint, Vec3 to, int areaMask,
                                    NavPath& path) const {
  path.Clear();
  path.mesh_ = this;
  path.meshVersion_ = impl_->version;
  auto end = FindNearest(to, queryExtents_, areaMask);
  // The start reference may have been kept from an earlier moment; if its tile was since replaced,
  // the salt no longer matches and the query ends here.
  if (!end || !impl_->mesh->isValidPolyRef(startPolygon)) return false;
  dtQueryFilter filter;
  FillFilter(filter, areaMask);
  std::vector<dtPolyRef> polys(kMaxPathPolygons);
  int count = 0;
  const float s[3] = {startPoint.x, startPoint.y, startPoint.z};
  const float e[3] = {end->point.x, end->point.y, end->point.z};
  dtStatus status =
      impl_->query->findPath(startPolygon, end->polygon, s, e, &filter, polys.data(), &count, kMaxPathPolygons);
  if (dtStatusFailed(status) || count == 0) return false;
  polys.resize(static_cast<std::size_t>(count));

  // Detour still succeeds when the goal is out of reach, ending the corridor at the polygon it
  // found nearest. Comparing the last polygon also catches a corridor cut off at kMaxPathPolygons.
  const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys.back() != end->polygon;
  float goal[3];
  dtVcopy(goal, e);
  // The wanted point is not on the last polygon of a partial corridor, so the path ends at that
  // polygon's closest point to it.
  if (partial) impl_->query->closestPointOnPoly(polys.back(), e, goal, nullptr);

  std::vector<float> corners(kMaxCorners * 3);
  int cornerCount = 0;
  status = impl_->query->findStraightPath(s, goal, polys.data(), count, corners.data(), nullptr, nullptr, &cornerCount,
                                          kMaxCorners, 0);
  if (dtStatusFailed(status) || cornerCount == 0) return false;
  path.corners.reserve(static_cast<std::size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) path.corners.push_back(ToVec(&corners[static_cast<std::size_t>(3 * i)]));
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  path.polygons_.assign(polys.begin(), polys.end());
  // The polygon and point that were asked for, even when the path is partial and stops short of
  // them.
  path.targetPolygon_ = end->polygon;
  path.target_ = end->point;
  return true;
}

// Queues a box to be carved out; the id is empty if the cache refuses it. Negative half extents
// count as positive.
std::optional<NavMeshData::ObstacleId> NavMeshData::AddBoxObstacle(Vec3 center, Vec3 halfExtents, float yawDegrees) {
  Impl& m = *impl_;
  const float r = m.settings.agentRadius;
  // Reach below the base by a step so the ground the box stands on is caught within its height.
  const float bottom = center.y - std::abs(halfExtents.y) - m.settings.agentMaxClimb;
  // With centre height 1, half height 1 and a climb of 0.4 the box runs from -0.4 to 2, stored as
  // centre 0.8 and half height 1.2.
  const float top = center.y + std::abs(halfExtents.y);
  Impl::Obstacle ob;
  ob.kind = Impl::ObstacleKind::Box;
  ob.a = {center.x, (bottom + top) * 0.5f, center.z};
  // The mesh describes where an agent's centre may go, so the sides grow by the agent radius: a
  // half width of 1 with radius 0.5 blocks 1.5.
  ob.b = {std::abs(halfExtents.x) + r, (top - bottom) * 0.5f, std::abs(halfExtents.z) + r};
  ob.yaw = yawDegrees * kDeg2Rad;
  // Radius of the circle around the footprint, so the bounds hold at any yaw: half extents 3 and 4
  // reach 5.
  const float reach = std::sqrt(ob.b.x * ob.b.x + ob.b.z * ob.b.z);
  ob.bounds = Bounds{ob.a, {reach, ob.b.y, reach}};
  if (!m.Submit(ob)) return std::nullopt;
  // Ids count up from 1 and are not reused after a removal. A refused obstacle uses none up.
  ObstacleId id = m.nextObstacleId++;
  m.obstacles.emplace(id, ob);
  return id;
}

std::optional<NavMeshData::ObstacleId> NavMeshData::AddCylinderObstacle(Vec3 bottomCenter, float radius, float height) {
  Impl& m = *impl_;
  Impl::Obstacle ob;
  ob.kind = Impl::ObstacleKind::Cylinder;
  ob.a = {bottomCenter.x, bottomCenter.y - m.settings.agentMaxClimb, bottomCenter.z};
  // The base sinks by the climb and the height grows by the same amount, so the top stays put:
  // base 0, height 2 and climb 0.4 give -0.4 to 2.
  ob.b = {std::abs(radius) + m.settings.agentRadius, std::abs(height) + m.settings.agentMaxClimb, 0};
  ob.bounds = Bounds{{ob.a.x, ob.a.y + ob.b.y * 0.5f, ob.a.z}, {ob.b.x, ob.b.y * 0.5f, ob.b.x}};
  if (!m.Submit(ob)) return std::nullopt;
  ObstacleId id = m.nextObstacleId++;
  m.obstacles.emplace(id, ob);
  return id;
}

// False for an id that is unknown or already removed. Otherwise the removal is queued, and the
// record goes at once.
bool NavMeshData::RemoveObstacle(ObstacleId id) {
  auto it = impl_->obstacles.find(id);
  if (it == impl_->obstacles.end()) return false;
  impl_->Withdraw(it->second);
  impl_->obstacles.erase(it);
  return true;
}

int NavMeshData::ObstacleCount() const { return static_cast<int>(impl_->obstacles.size()); }

bool NavMeshData::FlushUpdates() { return impl_->Flush(); }

// Replaces the tiles that the changed regions touch, using the shapes as they are now. The shapes
// must be the full set, not just the changed ones, because each tile is rasterised from nothing.
void NavMeshData::RebuildTiles(const std::vector<Bounds>& regions, const std::vector<NavBuildShape>& shapes) {
  Impl& m = *impl_;
  if (regions.empty()) return;
  // Requests already queued refer to the present tiles, so they are carried out before any of
  // those are removed.
  m.Flush();
  std::vector<PreparedNavShape> prepared = PrepareNavShapes(shapes, m.settings);
  // One mark per grid tile, row by row, so overlapping regions rebuild a shared tile once.
  std::vector<char> marked(static_cast<std::size_t>(m.tilesX * m.tilesZ), 0);
  for (const Bounds& region : regions) {
    int x0, x1, z0, z1;
    m.TileRange(region, x0, x1, z0, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) marked[static_cast<std::size_t>(z * m.tilesX + x)] = 1;
  }
  std::vector<Bounds> rebuilt;
  for (int tz = 0; tz < m.tilesZ; ++tz) {
    for (int tx = 0; tx < m.tilesX; ++tx) {
      if (!marked[static_cast<std::size_t>(tz * m.tilesX + tx)]) continue;
      dtCompressedTileRef refs[32];
      int n = m.cache->getTilesAt(tx, tz, refs, 32);
      for (int i = 0; i < n; ++i) m.cache->removeTile(refs[i], nullptr, nullptr);
      const dtMeshTile* meshTiles[32];
      int nm = m.mesh->getTilesAt(tx, tz, meshTiles, 32);
      std::vector<dtTileRef> meshRefs;
      // References are collected while the tiles are in place: removing a tile changes its salt,
      // and with it the reference its slot would give.
      for (int i = 0; i < nm; ++i) meshRefs.push_back(m.mesh->getTileRef(meshTiles[i]));
      for (dtTileRef ref : meshRefs) m.mesh->removeTile(ref, nullptr, nullptr);
      m.AddTileLayers(tx, tz, prepared);
      m.cache->buildNavMeshTilesAt(tx, tz, m.mesh.get());
      Bounds tileBounds = m.builder->TileInputBounds(tx, tz);
      rebuilt.push_back(tileBounds);
    }
  }
  // Obstacles remember the cache tiles they carved; the replaced tiles are new to them, so the
  // obstacles over them are submitted again.
  for (auto& [id, ob] : m.obstacles) {
    // A named copy, since before C++20 a lambda cannot capture a structured binding such as ob.
    const Bounds obstacleBounds = ob.bounds;
    bool over =
        std::any_of(rebuilt.begin(), rebuilt.end(), [&](const Bounds& b) { return b.Intersects(obstacleBounds); });
    if (!over) continue;
    // The old carving is withdrawn before the new request, as Submit overwrites the handle that
    // the removal needs.
    m.Withdraw(ob);
    if (!m.Submit(ob)) Log::Warningf("navigation: obstacle {} could not be placed again after a tile rebuild", id);
  }
  m.Flush();
  // The tiles replaced above did not pass through Flush, so the version is raised here.
  ++m.version;
}

// Counts mesh tiles with polygons, not grid squares: two walkable layers at one grid position
// count twice.
int NavMeshData::TileCount() const {
  int count = 0;
  const dtNavMesh& mesh = *impl_->mesh;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    // getMaxTiles gives the number of slots, and an unused slot has no header, hence the test
    // before reading it.
    if (tile && tile->header && tile->header->polyCount > 0) ++count;
  }
  return count;
}

// Sum over all occupied slots; Build uses a result of 0 to reject input without walkable ground.
int NavMeshData::PolygonCount() const {
  int count = 0;
  const dtNavMesh& mesh = *impl_->mesh;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

}  // namespace Ember
