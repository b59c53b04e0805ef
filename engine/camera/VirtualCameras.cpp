/*
 * Chooses the live virtual camera and copies its pose to the main camera once per frame. Two lists
 * drive it: one of awake cameras, searched by name so that a disabled one can be activated, and
 * one of enabled cameras, which compete to be live. Both hold plain pointers, so each
 * VirtualCamera must report its changes of state. Activation stamps come from one rising counter
 * and settle equal priorities.
 */
#include "engine/camera/VirtualCameras.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/Impulse.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"

namespace Ember {

// With no running engine this returns false without a warning.
bool VirtualCameras::Activate(std::string_view name) {
  Engine* engine = Engine::Current();
  return engine && engine->GetModule<VirtualCameras>().ActivateByName(name);
}

bool VirtualCameras::SetPriority(std::string_view name, int priority) {
  Engine* engine = Engine::Current();
  return engine && engine->GetModule<VirtualCameras>().SetPriorityByName(name, priority);
}

VirtualCamera* VirtualCameras::Live() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetModule<VirtualCameras>().LiveCamera() : nullptr;
}

// When names repeat, the camera that woke first is found.
VirtualCamera* VirtualCameras::Find(std::string_view name) const {
  for (VirtualCamera* c : known_)
    if (c->CameraName() == name) return c;
  return nullptr;
}

bool VirtualCameras::ActivateByName(std::string_view name) {
  VirtualCamera* c = Find(name);
  if (!c) {
    Log::Warningf("virtual camera \"{}\" to activate was not found", name);
    return false;
  }
  c->Activate();
  return true;
}

bool VirtualCameras::SetPriorityByName(std::string_view name, int priority) {
  VirtualCamera* c = Find(name);
  if (!c) {
    Log::Warningf("virtual camera \"{}\" to set priority {} was not found", name, priority);
    return false;
  }
  c->SetPriority(priority);
  return true;
}

// With (priority, stamp) pairs (10, 3), (10, 5) and (20, 1), the last is live; once it is
// disabled, (10, 5) takes over.
VirtualCamera* VirtualCameras::LiveCamera() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : enabled_)
    if (!best || c->priority > best->priority || (c->priority == best->priority && c->activation_ > best->activation_))
      best = c;
  return best;
}

void VirtualCameras::Step() {
  const long long frame = engine_.GetTime().FrameCount();
  // Each enabled virtual camera calls this from LateUpdate. Running it again in the same frame
  // would apply the damping twice, making the smoothing depend on how many cameras exist.
  if (steppedFrame_ == frame) return;
  steppedFrame_ = frame;
  const float dt = engine_.GetTime().DeltaTime();
  // By index over the length at the start: a camera's pose cannot add or remove cameras, but
  // better safe than walking a reallocated list.
  const std::size_t count = enabled_.size();
  for (std::size_t i = 0; i < count && i < enabled_.size(); ++i) {
    VirtualCamera& c = *enabled_[i];
    c.UpdatePose(dt, c.snapNext_);
    c.snapNext_ = false;
  }
  // Chosen after the posing loop, so the pose copied below belongs to this frame.
  VirtualCamera* live = LiveCamera();
  Camera* main = engine_.GetModule<CameraSystem>().Main();
  if (!live || !main) return;
  // The shake goes onto a copy. Written to the virtual camera's own object, it would become the
  // start of the next frame's damping and pull the view off its path.
  Vec3 position = live->GetTransform().Position();
  if (auto* listener = live->GetGameObject().GetComponent<ImpulseListener>(); listener && listener->Enabled())
    position += listener->Offset();
  main->GetTransform().SetPositionAndRotation(position, live->GetTransform().Rotation());
  // This overwrites the main camera's own value, so it stays after a cut to a view whose
  // fieldOfView is 0.
  if (live->fieldOfView > 0) main->fieldOfView = live->fieldOfView;
}

void VirtualCameras::Known(VirtualCamera& camera) {
  if (std::find(known_.begin(), known_.end(), &camera) == known_.end()) known_.push_back(&camera);
}

// Clears both lists, so no pointer to a destroyed camera remains whichever state it was in.
void VirtualCameras::Forget(VirtualCamera& camera) {
  std::erase(known_, &camera);
  std::erase(enabled_, &camera);
}

void VirtualCameras::Enable(VirtualCamera& camera) {
  if (std::find(enabled_.begin(), enabled_.end(), &camera) == enabled_.end()) enabled_.push_back(&camera);
}

void VirtualCameras::Disable(VirtualCamera& camera) { std::erase(enabled_, &camera); }

}  // namespace Ember
