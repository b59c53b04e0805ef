#pragma once
// A built navigation mesh: tiles over the level, the polygons agents walk on, and the queries on
// them. Built from world-space shapes (NavBuildShape), kept in a tile cache so it can change while
// the game runs:
// - temporary obstacles (upright boxes and cylinders) carve the mesh without rasterising again;
//   the touched tiles are rebuilt from their cached layers at the next FlushUpdates;
// - RebuildTiles rasterises chosen tiles again from new input, for changes an obstacle cannot
//   express (a collider baked into the mesh moved or vanished, a tilted block, new ground).
// Changes are queued and applied by FlushUpdates; queries see the mesh as of the last flush.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/navigation/NavMeshTypes.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace Ember {

class NavMeshData {
 public:
  using ObstacleId = std::uint32_t;

  // Tiles cover the shapes' horizontal extent. Returns none, with one log line, when the
  // settings are unusable or nothing walkable was built.
  static std::unique_ptr<NavMeshData> Build(const NavMeshBuildSettings& settings,
                                            const std::vector<NavBuildShape>& shapes);
  // Tiles cover `area` (its x/z extent; its height is widened to hold the shapes).
  static std::unique_ptr<NavMeshData> Build(const NavMeshBuildSettings& settings,
                                            const std::vector<NavBuildShape>& shapes, const Bounds& area);
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  const NavMeshBuildSettings& Settings() const;
  // The region the tiles cover.
  const Bounds& Area() const;
  // Increases every time the polygons change (a flush that rebuilt tiles, RebuildTiles).
  std::uint64_t Version() const;

  // The nearest point of the mesh on one of `areaMask`'s areas within `maxDistance` of `point`.
  std::optional<NavMeshHit> SamplePosition(Vec3 point, float maxDistance, int areaMask = kNavAllAreas) const;
  // A path between the points nearest to `from` and `to` within QueryExtents(). True for a
  // complete or partial path; false (status Invalid) when an end is not near the mesh.
  bool CalculatePath(Vec3 from, Vec3 to, int areaMask, NavPath& path) const;
  // The same from a known polygon and a point on it (an agent's own place on the mesh).
  bool CalculatePathFrom(std::uint32_t startPolygon, Vec3 startPoint, Vec3 to, int areaMask, NavPath& path) const;
  // The polygon nearest to `point` inside a box, for placing agents and destinations.
  struct Nearest {
    std::uint32_t polygon = 0;
    Vec3 point;
  };
  std::optional<Nearest> FindNearest(Vec3 point, Vec3 halfExtents, int areaMask = kNavAllAreas) const;
  // Farther than this a sample searches no more: it is well beyond any level.
  static constexpr float kMaxSampleDistance = 2000;
  // Half-size of the box in which path ends and destinations are looked for on the mesh.
  Vec3 QueryExtents() const { return queryExtents_; }
  void SetQueryExtents(Vec3 halfExtents);

  // An upright obstacle, real size: the mesh keeps the agent radius away from it. None when the
  // obstacle store is full or the obstacle is outside the tiles.
  std::optional<ObstacleId> AddBoxObstacle(Vec3 center, Vec3 halfExtents, float yawDegrees = 0);
  std::optional<ObstacleId> AddCylinderObstacle(Vec3 bottomCenter, float radius, float height);
  bool RemoveObstacle(ObstacleId id);
  int ObstacleCount() const;

  // Rasterises again every tile that overlaps one of `regions`, from `shapes` (all the baked
  // input of those tiles; temporary obstacles still apply on top). Takes effect at once.
  void RebuildTiles(const std::vector<Bounds>& regions, const std::vector<NavBuildShape>& shapes);
  // Applies queued obstacle changes. Returns whether any polygon changed.
  bool FlushUpdates();

  int TileCount() const;  // tiles that hold polygons
  int PolygonCount() const;

  // For the crowd and the queries in this folder (Detour types stay out of public headers).
  dtNavMesh* DetourMesh() const;
  dtNavMeshQuery* DetourQuery() const;
  void FillFilter(dtQueryFilter& filter, int areaMask) const;

  struct Impl;

 private:
  explicit NavMeshData(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  Vec3 queryExtents_{2, 4, 2};
};

}  // namespace Ember
