#pragma once
// What there is to draw this frame: the enabled renderers, lights and outlines on active objects,
// each list in the order its members were enabled. The window's renderer walks these lists (and
// the cameras of CameraSystem); headless runs and tests read them.
#include <algorithm>
#include <vector>

#include "engine/runtime/Engine.h"

namespace Ember {

class LineRenderer;
class Light;
class MeshRenderer;
class Outline;
class ParticleSystem;

// Members join in OnEnable and leave in OnDisable, which always runs before a component is
// destroyed, so the pointers are live while listed.
template <typename T>
class LiveList {
 public:
  void Add(T& item) {
    if (std::find(items_.begin(), items_.end(), &item) == items_.end()) items_.push_back(&item);
  }
  void Remove(T& item) { std::erase(items_, &item); }
  const std::vector<T*>& Items() const { return items_; }
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<T*> items_;
};

class RenderWorld : public EngineModule {
 public:
  explicit RenderWorld(Engine&) {}

  LiveList<MeshRenderer>& MeshRenderers() { return meshes_; }
  LiveList<LineRenderer>& LineRenderers() { return lines_; }
  LiveList<ParticleSystem>& ParticleSystems() { return particles_; }
  LiveList<Light>& Lights() { return lights_; }
  LiveList<Outline>& Outlines() { return outlines_; }

 private:
  LiveList<MeshRenderer> meshes_;
  LiveList<LineRenderer> lines_;
  LiveList<ParticleSystem> particles_;
  LiveList<Light> lights_;
  LiveList<Outline> outlines_;
};

}  // namespace Ember
