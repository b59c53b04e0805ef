/*
 * Poses a virtual camera's object and reports its life cycle to the shared VirtualCameras rig.
 * Awake makes it findable by name, OnEnable lets it compete to be live, and OnDisable and
 * OnDestroy undo these. LateUpdate only triggers the rig, which calls back into UpdatePose for the
 * enabled cameras.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/camera/VirtualCameras.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"

namespace Ember {

namespace {

// Share of the remaining gap closed over dt with a smoothing time of `damping` seconds; the same
// motion whatever the frame rate.
float Catch(float dt, float damping) {
  // Zero damping closes the whole gap and avoids the division. With dt equal to damping the share
  // is 1 - 1/e, about 0.63.
  if (damping <= 0) return 1;
  return 1 - std::exp(-dt / damping);
}

// Normalised linear blend along the shorter arc: close enough to a slerp for the small steps
// of smoothing.
Quat Nlerp(Quat a, Quat b, float t) {
  // q and -q are the same rotation, so a negative dot means b's sign must flip or the blend would
  // take the long way round.
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  float s = dot < 0 ? -1.0f : 1.0f;
  return Quat{a.x + (b.x * s - a.x) * t, a.y + (b.y * s - a.y) * t, a.z + (b.z * s - a.z) * t,
              a.w + (b.w * s - a.w) * t}
      .Normalized();
}

}  // namespace

void VirtualCamera::Fields(FieldList<VirtualCamera>& f) {
  f.Add("name", &VirtualCamera::cameraName);
  f.Add("priority", &VirtualCamera::priority);
  f.Add("follow", &VirtualCamera::follow);
  f.Add("lookAt", &VirtualCamera::lookAt);
  f.Add("followOffset", &VirtualCamera::followOffset);
  f.Add("offsetInTargetSpace", &VirtualCamera::offsetInTargetSpace);
  f.Add("damping", &VirtualCamera::damping);
  f.Add("lookAtDamping", &VirtualCamera::lookAtDamping);
  f.Add("fieldOfView", &VirtualCamera::fieldOfView);
}

const std::string& VirtualCamera::CameraName() const { return cameraName.empty() ? Name() : cameraName; }

// The stamp is taken even when the camera is already enabled, as OnEnable would not run then. If
// enabling does run OnEnable, the later stamp is still the newest.
void VirtualCamera::Activate() {
  activation_ = GetEngine().GetModule<VirtualCameras>().NextActivation();
  if (!Enabled()) SetEnabled(true);
  if (!GetGameObject().ActiveSelf()) GetGameObject().SetActive(true);
}

bool VirtualCamera::IsLive() const { return GetEngine().GetModule<VirtualCameras>().LiveCamera() == this; }

void VirtualCamera::UpdatePose(float dt, bool snap) {
  Transform& t = GetTransform();
  if (GameObject* target = follow.Get()) {
    const Transform& tt = target->GetTransform();
    Vec3 goal = tt.Position() + (offsetInTargetSpace ? tt.Rotation() * followOffset : followOffset);
    t.SetPosition(snap ? goal : Vec3::Lerp(t.Position(), goal, Catch(dt, damping)));
  }
  // Must follow the position step, since the look direction starts from where the camera now
  // stands.
  if (GameObject* target = lookAt.Get()) {
    Vec3 to = target->GetTransform().Position() - t.Position();
    // A target practically at the camera gives no direction to look in, so the rotation is kept.
    if (to.SqrLength() > 1e-10f) {
      Quat goal = Quat::LookRotation(to);
      t.SetRotation(snap ? goal : Nlerp(t.Rotation(), goal, Catch(dt, lookAtDamping)));
    }
  }
}

void VirtualCamera::Awake() { GetEngine().GetModule<VirtualCameras>().Known(*this); }

void VirtualCamera::OnEnable() {
  // Without this, a camera enabled again after its target moved would glide over from its old
  // place.
  snapNext_ = true;
  // A camera switched on competes as the newest among its priority.
  activation_ = GetEngine().GetModule<VirtualCameras>().NextActivation();
  GetEngine().GetModule<VirtualCameras>().Enable(*this);
}

void VirtualCamera::OnDisable() { GetEngine().GetModule<VirtualCameras>().Disable(*this); }

void VirtualCamera::OnDestroy() { GetEngine().GetModule<VirtualCameras>().Forget(*this); }

void VirtualCamera::LateUpdate() { GetEngine().GetModule<VirtualCameras>().Step(); }

}  // namespace Ember
