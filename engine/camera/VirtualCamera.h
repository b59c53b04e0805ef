#pragma once
// A camera placement the main camera can take on: where to stand (following a target at an
// offset, smoothed by damping) and what to look at. Any number may exist; the live one drives the
// main camera every LateUpdate, so gameplay switches views by activating cameras instead of
// moving the camera itself. Switching is a cut.
//
// Which one is live: among the enabled virtual cameras on active objects, the highest priority;
// among equal priorities, the most recently activated. Enabling the component, activating its
// object and calling Activate each count as an activation; changing a priority does not. So a
// scene that activates one camera by name and deactivates the rest (the usual way) always gets
// the one it named, whatever the priorities, and priorities are there for a view that must win
// over everything (a cut-scene camera).
//
// Every enabled virtual camera keeps its own object posed every frame, live or not, so a camera
// that becomes live is already where it should be. Without a follow target the object stays where
// it is placed; without a look-at target it keeps its own rotation.
//
// Content fields: name (empty: the object's name), priority, follow and lookAt ({"ref": ...}),
// followOffset, offsetInTargetSpace (the offset turns with the target), damping and lookAtDamping
// (seconds to close most of the gap; 0 is rigid), fieldOfView (0 leaves the main camera's).
#include <string>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Ember {

template <typename T>
class FieldList;
class GameObject;

class VirtualCamera : public Component {
  EMBER_COMPONENT(VirtualCamera)

 public:
  static void Fields(FieldList<VirtualCamera>& f);

  std::string cameraName;
  int priority = 10;
  Ref<GameObject> follow;
  Ref<GameObject> lookAt;
  Vec3 followOffset{0, 5, -10};
  bool offsetInTargetSpace = false;
  float damping = 0;
  float lookAtDamping = 0;
  float fieldOfView = 0;

  // The name Activate and SetPriority know it by.
  const std::string& CameraName() const;
  int Priority() const { return priority; }
  void SetPriority(int value) { priority = value; }
  // Makes it the most recently activated camera (enabling it and its object if needed).
  void Activate();
  bool IsLive() const;

  // Poses the object for this frame: `dt` seconds of smoothing, or straight to the goal.
  void UpdatePose(float dt, bool snap);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  friend class VirtualCameras;
  long long activation_ = 0;  // stamp of the last activation; higher is more recent
  bool snapNext_ = true;      // the first pose after enabling is taken without damping
};

}  // namespace Ember
