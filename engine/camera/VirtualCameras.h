#pragma once
// The rig that picks the live virtual camera and puts the main camera where it says. The first
// VirtualCamera LateUpdate of a frame steps the rig once: every enabled virtual camera poses its
// object, then the live one's pose (plus its ImpulseListener's shake) goes onto the main camera.
// LateUpdate is the point where everything the cameras follow has moved for the frame.
//
// The static helpers act on the running engine, for game code that switches views by name.
#include <string_view>
#include <vector>

#include "engine/runtime/Engine.h"

namespace Ember {

class VirtualCamera;

class VirtualCameras : public EngineModule {
 public:
  explicit VirtualCameras(Engine& engine) : engine_(engine) {}

  // Makes the named camera the most recently activated one (enabling it if needed). False, with
  // a warning, when no awake virtual camera has that name.
  static bool Activate(std::string_view name);
  static bool SetPriority(std::string_view name, int priority);
  static VirtualCamera* Live();

  // The same on this engine.
  bool ActivateByName(std::string_view name);
  bool SetPriorityByName(std::string_view name, int priority);
  VirtualCamera* LiveCamera() const;
  VirtualCamera* Find(std::string_view name) const;
  // Enabled virtual cameras on active objects, in the order they were enabled.
  const std::vector<VirtualCamera*>& Enabled() const { return enabled_; }

  // Runs the rig for the current frame if it has not run yet (see the header comment).
  void Step();

  // Bookkeeping, called by VirtualCamera.
  void Known(VirtualCamera& camera);
  void Forget(VirtualCamera& camera);
  void Enable(VirtualCamera& camera);
  void Disable(VirtualCamera& camera);
  long long NextActivation() { return ++activations_; }

 private:
  Engine& engine_;
  std::vector<VirtualCamera*> known_;    // awake, until destroyed
  std::vector<VirtualCamera*> enabled_;  // enabled on active objects
  long long activations_ = 0;
  long long steppedFrame_ = -1;
};

}  // namespace Ember
