/*
 * Turns the colliders of the loaded scenes into a navigation mesh and hands that mesh to the
 * NavigationWorld. A full build and an update both start with Collect, which takes a sorted
 * snapshot of the colliders' world triangles. The snapshot is kept in sources_ beside the mesh in
 * data_, and the next update compares a fresh one against it to find the regions to rasterise
 * again. The two members therefore have to describe the same state and change together.
 */
#include "engine/navigation/NavMeshSurface.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"

namespace Ember {

void NavMeshSurface::Fields(FieldList<NavMeshSurface>& f) {
  f.Add("layerMask", &NavMeshSurface::layerMask);
  f.Add("walkableLayerMask", &NavMeshSurface::walkableLayerMask);
  f.Add("defaultArea", &NavMeshSurface::defaultArea);
  f.Add("agentRadius", &NavMeshSurface::agentRadius);
  f.Add("agentHeight", &NavMeshSurface::agentHeight);
  f.Add("agentMaxClimb", &NavMeshSurface::agentMaxClimb);
  f.Add("agentMaxSlope", &NavMeshSurface::agentMaxSlope);
  f.Add("cellSize", &NavMeshSurface::cellSize);
  f.Add("cellHeight", &NavMeshSurface::cellHeight);
  f.Add("tileSize", &NavMeshSurface::tileSize);
}

NavMeshBuildSettings NavMeshSurface::BuildSettings() const {
  NavMeshBuildSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.agentMaxClimb = agentMaxClimb;
  s.agentMaxSlope = agentMaxSlope;
  s.cellSize = cellSize;
  s.cellHeight = cellHeight;
  s.tileSize = tileSize;
  return s;
}

void NavMeshSurface::Collect(std::vector<Source>& out) const {
  out.clear();
  int area = defaultArea;
  // A bad area is replaced here, once, so one warning covers the surface instead of one for each
  // collider.
  if (area < 0 || area >= kNavAreaCount) {
    Log::Warningf("navigation surface \"{}\": defaultArea {} is not in 0..{}; using {}", GetGameObject().Path(), area,
                  kNavAreaCount - 1, kNavWalkableArea);
    area = kNavWalkableArea;
  }
  std::vector<Collider*> colliders;
  for (Scene* scene : GetEngine().LoadedScenes())
    for (GameObject* root : scene->RootObjects())
      if (root->IsAlive() && !root->IsDestroying()) root->GetComponentsInChildren(colliders);
  for (Collider* c : colliders) {
    if (!c->IsActiveAndEnabled() || c->isTrigger || c->GetGameObject().IsDestroying()) continue;
    const int layer = c->Layer();
    // The range test comes before the shift because shifting a 32-bit value by a negative count or
    // by 32 or more is undefined. Layer 3, for example, tests bit value 8 of the mask.
    if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
    Source s;
    s.collider = c->CreationIndex();
    s.shape.closed = true;
    s.shape.walkable = (walkableLayerMask & (1u << layer)) != 0;
    s.shape.area = area;
    c->AppendWorldTriangles(s.shape.vertices, s.shape.indices);
    if (s.shape.indices.empty()) continue;  // an empty hull touches nothing
    out.push_back(std::move(s));
  }
  // UpdateNavMesh's merge walk depends on this order; scene traversal alone does not promise it.
  std::sort(out.begin(), out.end(), [](const Source& a, const Source& b) { return a.collider < b.collider; });
}

std::vector<NavBuildShape> NavMeshSurface::ShapesOf(const std::vector<Source>& sources) {
  std::vector<NavBuildShape> shapes;
  shapes.reserve(sources.size());
  for (const Source& s : sources) shapes.push_back(s.shape);
  return shapes;
}

bool NavMeshSurface::BuildNavMesh() {
  std::vector<Source> sources;
  Collect(sources);
  // The result goes into a local first, so a failed build leaves data_ and sources_ untouched and
  // still matching each other.
  std::unique_ptr<NavMeshData> built = NavMeshData::Build(BuildSettings(), ShapesOf(sources));
  if (!built) {
    Log::Warningf("navigation surface \"{}\": no mesh was built from {} colliders", GetGameObject().Path(),
                  sources.size());
    return false;
  }
  data_ = std::move(built);
  sources_ = std::move(sources);
  Publish();
  return true;
}

bool NavMeshSurface::UpdateNavMesh() {
  if (!data_) return BuildNavMesh();
  std::vector<Source> now;
  Collect(now);
  // Both lists are sorted by collider: one walk finds what left, came or changed.
  std::vector<Bounds> changed;
  // With old colliders 2, 5, 7 and new ones 5, 9, the walk reports 2 as gone, compares the two 5s,
  // then reports 7 as gone and 9 as new.
  std::size_t i = 0, j = 0;
  while (i < sources_.size() || j < now.size()) {
    if (j == now.size() || (i < sources_.size() && sources_[i].collider < now[j].collider)) {
      changed.push_back(sources_[i++].shape.WorldBounds());
    } else if (i == sources_.size() || now[j].collider < sources_[i].collider) {
      changed.push_back(now[j++].shape.WorldBounds());
    } else {
      const NavBuildShape& before = sources_[i].shape;
      const NavBuildShape& after = now[j].shape;
      // Vertices are in world space and compared directly, so a moved collider shows up here
      // without looking at its transform. `closed` is left out because Collect sets it on every
      // source.
      if (before.vertices != after.vertices || before.indices != after.indices || before.walkable != after.walkable ||
          before.area != after.area) {
        // Both places are needed: the old one to give back the ground there, the new one to take
        // in the shape.
        changed.push_back(before.WorldBounds());
        changed.push_back(after.WorldBounds());
      }
      ++i;
      ++j;
    }
  }
  sources_ = std::move(now);
  if (changed.empty()) return true;
  // The full list is passed, not just the changed shapes, because a tile is rasterised again from
  // nothing and needs its unchanged neighbours too.
  data_->RebuildTiles(changed, ShapesOf(sources_));
  // Another mesh may be the current one; then the world has nothing to refresh.
  if (NavigationWorld* world = GetEngine().FindModule<NavigationWorld>(); world && world->Mesh() == data_.get())
    world->MeshChanged();
  return true;
}

void NavMeshSurface::RemoveData() {
  // The world must let go of the mesh first, while data_ still holds the pointer that identifies
  // it.
  if (NavigationWorld* world = GetEngine().FindModule<NavigationWorld>(); world && data_) world->ClearMesh(data_.get());
  data_.reset();
  sources_.clear();
}

void NavMeshSurface::Publish() {
  // A mesh built while the surface is disabled stays in data_ and is published by OnEnable.
  if (IsActiveAndEnabled() && data_) GetEngine().GetModule<NavigationWorld>().SetMesh(data_);
}

void NavMeshSurface::OnEnable() { Publish(); }

void NavMeshSurface::OnDisable() {
  // data_ is kept, so enabling the surface again publishes the same mesh without a build.
  if (NavigationWorld* world = GetEngine().FindModule<NavigationWorld>(); world && data_) world->ClearMesh(data_.get());
}

}  // namespace Ember
