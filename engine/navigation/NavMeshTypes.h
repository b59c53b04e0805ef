#pragma once
// Values the navigation queries and builds exchange: areas, hits, paths, build settings and the
// shapes a mesh is built from. No Recast or Detour type appears here, so game code can use them.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace Ember {

// Areas are indices 0..15; a mask has bit 1 << area set for each area a query may use.
constexpr int kNavAreaCount = 16;
constexpr int kNavWalkableArea = 0;
constexpr int kNavAllAreas = -1;

struct NavMeshHit {
  Vec3 position;       // the nearest point on the mesh
  float distance = 0;  // from the queried point to `position`
};

enum class NavPathStatus {
  Complete,  // ends at the requested point (projected onto the mesh)
  Partial,   // the requested point is unreachable: ends at the reachable point nearest to it
  Invalid,   // no path: an end is off the mesh, or the mesh is missing
};

// A path over the mesh: its corners from start to end. The polygons it crosses are kept so an
// agent can follow exactly this path (NavMeshAgent::SetPath); they belong to the mesh version it
// was computed on.
class NavPath {
 public:
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<Vec3> corners;

  // Sum of the corner-to-corner segments (0 for an invalid path).
  float Length() const;
  void Clear();

 private:
  friend class NavMeshData;
  friend class NavigationWorld;

  std::vector<std::uint32_t> polygons_;
  std::uint32_t targetPolygon_ = 0;  // the polygon of the requested end (differs from the last one when partial)
  Vec3 target_;                      // the requested end, projected onto the mesh
  const void* mesh_ = nullptr;       // identity of the NavMeshData it came from
  std::uint64_t meshVersion_ = 0;
};

// How a mesh is voxelised. The defaults suit the game's 100-200 m levels and vehicle-sized agents:
// 0.3 m cells keep a 200 m level at about 700 cells a side, and 64-cell tiles (19.2 m) keep a
// rebuild after a change to a few tiles.
struct NavMeshBuildSettings {
  float agentRadius = 0.5f;    // metres the mesh stays away from walls
  float agentHeight = 2.0f;    // clearance an agent needs under an overhang
  float agentMaxClimb = 0.4f;  // step height an agent walks up
  float agentMaxSlope = 45;    // degrees; steeper ground is not walkable
  float cellSize = 0.3f;       // horizontal voxel size (metres)
  float cellHeight = 0.1f;     // vertical voxel size (metres); also the error of the mesh's heights
  int tileSize = 64;           // cells per tile side
  int maxObstacles = 1024;     // temporary obstacles alive at once
};

// One piece of input geometry in world space: a walkable surface (ground, ramps) or an obstacle
// (buildings, walls). Triangles face outward: cross(b - a, c - a) points up for ground seen from
// above, which is the counter-clockwise winding Recast wants in its right-handed frame.
struct NavBuildShape {
  std::vector<Vec3> vertices;
  std::vector<int> indices;  // three per triangle
  // Walkable shapes give ground where their faces are flat enough. Obstacles never do: their
  // tops are marked unwalkable before rasterising (roofs would otherwise become islands agents
  // cannot reach) and, when closed, their inside is filled solid so the ground under them is gone.
  bool walkable = true;
  bool closed = false;  // a closed convex solid: triangles are turned outward from its centre
  int area = kNavWalkableArea;

  Bounds WorldBounds() const;

  // A closed box; the usual level block.
  static NavBuildShape Box(Vec3 center, Vec3 halfExtents, Quat rotation = Quat::Identity(), bool walkable = false);
  // An open quad of ground, corners given in any order around it.
  static NavBuildShape Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, int area = kNavWalkableArea);
};

}  // namespace Ember
