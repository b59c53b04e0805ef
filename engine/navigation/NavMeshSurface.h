#pragma once
// The level's walkable surface, built at run time from the physics colliders on chosen layers.
//
// BuildNavMesh gathers every enabled, non-trigger collider on an active object of a loaded scene
// whose layer is in `layerMask`, and builds a tiled mesh over their extent. Colliders on
// `walkableLayerMask` give ground where their faces are flat enough; the others are obstacles
// only (their tops are not walkable, so roofs do not become islands). Every collider is a closed
// convex solid, so the ground under a block is removed too.
//
// UpdateNavMesh gathers again and rebuilds only the tiles whose input changed: a building whose
// pieces fell, moved or vanished, a new block, a gone one. Colliders outside the area of the first
// build are not seen. Agents are then anchored again and plan again (NavigationWorld::MeshChanged),
// so one whose ground became an obstacle stands at the nearest point still walkable.
//
// While the surface is enabled its mesh is the navigation world's current one.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshTypes.h"
#include "engine/object/Component.h"

namespace Ember {

template <typename T>
class FieldList;

class NavMeshSurface : public Component {
  EMBER_COMPONENT(NavMeshSurface)
 public:
  static void Fields(FieldList<NavMeshSurface>& f);

  // Authored; read by the next build (the area of an update is that of the build).
  std::uint32_t layerMask = 0xFFFFFFFFu;          // colliders that shape the mesh
  std::uint32_t walkableLayerMask = 0xFFFFFFFFu;  // of those, the ones agents walk on
  int defaultArea = kNavWalkableArea;             // area of the walkable ground
  // How the mesh is voxelised (see NavMeshBuildSettings for the meaning and the defaults' reasons).
  float agentRadius = NavMeshBuildSettings{}.agentRadius;
  float agentHeight = NavMeshBuildSettings{}.agentHeight;
  float agentMaxClimb = NavMeshBuildSettings{}.agentMaxClimb;
  float agentMaxSlope = NavMeshBuildSettings{}.agentMaxSlope;
  float cellSize = NavMeshBuildSettings{}.cellSize;
  float cellHeight = NavMeshBuildSettings{}.cellHeight;
  int tileSize = NavMeshBuildSettings{}.tileSize;

  NavMeshBuildSettings BuildSettings() const;

  // Builds the mesh anew. False (one log line from the build) when nothing walkable was found;
  // the previous mesh, if any, stays.
  bool BuildNavMesh();
  // Rebuilds the tiles whose colliders changed since the last build or update; builds when there
  // is no mesh yet. Returns whether the mesh exists afterwards.
  bool UpdateNavMesh();
  // Drops the mesh.
  void RemoveData();

  bool HasData() const { return data_ != nullptr; }
  NavMeshData* Data() const { return data_.get(); }
  // Colliders that went into the mesh at the last build or update.
  int SourceCount() const { return static_cast<int>(sources_.size()); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Source {
    std::uint64_t collider;  // creation index: stable while the collider lives
    NavBuildShape shape;
  };
  void Collect(std::vector<Source>& out) const;
  static std::vector<NavBuildShape> ShapesOf(const std::vector<Source>& sources);
  void Publish();

  std::shared_ptr<NavMeshData> data_;
  std::vector<Source> sources_;  // sorted by collider
};

}  // namespace Ember
