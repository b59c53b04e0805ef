#pragma once
// The cameras of an engine and the size of the screen they draw to. Headless runs have no window,
// so the screen is a fixed virtual one (portrait 1080 x 1920 unless set); the window backend sets
// the real size when it opens and whenever it changes.
#include <vector>

#include "engine/runtime/Engine.h"

namespace Ember {

class Camera;

class CameraSystem : public EngineModule {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  explicit CameraSystem(Engine& engine) : engine_(engine) {}

  int ScreenWidth() const { return width_; }
  int ScreenHeight() const { return height_; }
  // Sizes below one pixel are raised to one.
  void SetScreenSize(int width, int height);

  // Enabled cameras on active objects, in the order they were enabled.
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  // The enabled camera tagged "MainCamera", else the first enabled base camera, else none (an
  // overlay such as the UI camera never stands in for the main camera).
  Camera* Main() const;
  // Enabled cameras by depth (lower first), ties in enable order.
  std::vector<Camera*> ByDepth() const;
  // The order a renderer draws in: each enabled base camera by depth, followed at once by its
  // stacked cameras. A camera in the stack of an enabled base camera is drawn there only (once,
  // for the first base that stacks it); an overlay camera in no stack is not drawn.
  std::vector<Camera*> DrawOrder() const;
  // The same into `order`, reusing its storage and this system's own, so a renderer asking every
  // frame allocates nothing once the lists have grown.
  void DrawOrder(std::vector<Camera*>& order) const;

  // Called by Camera from OnEnable and OnDisable.
  void Add(Camera& camera);
  void Remove(Camera& camera);

  Engine& GetEngine() const { return engine_; }

 private:
  Engine& engine_;
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  std::vector<Camera*> cameras_;
  void SortByDepth(std::vector<Camera*>& sorted) const;

  mutable std::vector<Camera*> sorted_, stacked_;  // DrawOrder's working lists
};

}  // namespace Ember
