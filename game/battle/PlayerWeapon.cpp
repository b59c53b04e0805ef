/*
 * Turns the player's turret: yaw on one base object, one shared pitch on its barrels. While a
 * fight runs, Update lets a held finger drag the turret in the fixed-crosshair mode, and when the
 * vehicle moves with no finger down it eases the yaw toward the kept aim point. A ray through the
 * crosshair refreshes that point when a drag is anchored or ends, and a hit also refreshes
 * rotateLerp, the source of both the drag and the easing speed. Drag angles are measured from the
 * anchor, so it must be set first.
 */
#include "game/battle/PlayerWeapon.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldCodec.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"
#include "game/battle/BattleRules.h"
#include "game/battle/FightManager.h"
#include "game/battle/PlayerVehicle.h"
#include "game/battle/UICrosshair.h"
#include "game/battle/UIPlayerInput.h"
#include "game/core/hub/GameManager.h"
#include "game/core/save/DataManager.h"
#include "game/foundation/base/StringManager.h"

namespace Vesmark {

namespace {

constexpr float kRadToDeg = 57.29577951308232f;

float YawToward(Ember::Vec3 from, Ember::Vec3 to) { return std::atan2(to.x - from.x, to.z - from.z) * kRadToDeg; }

// The signed shortest turn from `a` to `b`, in degrees.
float DeltaAngle(float a, float b) {
  // fmod keeps the sign of its first argument, so d stays between -360 and 360 and one correction
  // is enough. From 350 to 10, d is -340 and becomes 20.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// Where the aim ray passes: the crosshair's screen point, or the middle of the screen before the
// battle page has one.
Ember::Vec2 AimScreenPoint(const Ember::Camera& camera) {
  if (UICrosshair* crosshair = UICrosshair::Instance()) return crosshair->ScreenPos();
  return {camera.PixelWidth() * 0.5f, camera.PixelHeight() * 0.5f};
}

}  // namespace

void PlayerWeapon::Fields(Ember::FieldList<PlayerWeapon>& f) {
  f.Add("weaponBaseGO", &PlayerWeapon::weaponBaseGO)
      .Add("weaponShootGOArray", &PlayerWeapon::weaponShootGOArray)
      .Add("cameraTarget", &PlayerWeapon::cameraTarget)
      .Add("muzzleArray_Light", &PlayerWeapon::muzzleArray_Light)
      .Add("muzzleArray_Medium", &PlayerWeapon::muzzleArray_Medium)
      .Add("muzzleArray_Large", &PlayerWeapon::muzzleArray_Large)
      .Add("rotateLerp", &PlayerWeapon::rotateLerp);
}

PlayerVehicle* PlayerWeapon::Vehicle() const { return GetGameObject().GetComponentInParent<PlayerVehicle>(); }

Ember::Vec3 PlayerWeapon::EnemyBaseCenter() const {
  FightManager* fight = FightManager::Current();
  Ember::GameObject* base = fight ? fight->enemyBaseCenter.Get() : nullptr;
  // Without a fight or a base object the point lies ahead of this object, so the turret faces its
  // owner's way.
  return base ? base->GetTransform().Position() : GetTransform().Position() + GetTransform().Forward();
}

float PlayerWeapon::BaseTurnSpeed() const {
  PlayerVehicle* vehicle = Vehicle();
  if (!vehicle) return rotateLerp;
  return vehicle->IsFiring() ? vehicle->originalSpeed / BattleRules::kFiringSlowdown : vehicle->originalSpeed;
}

// The result works two ways: AimTarget multiplies by it, so larger is quicker, while DragScreenAim
// divides finger travel by it, so larger turns less per pixel. A zero multiplier is skipped to
// avoid dividing by it.
float PlayerWeapon::GetRotateSpeed() const {
  float mul = DataManager::GlobalData().crossHairRotateMul;
  return mul != 0 ? rotateLerp / mul : rotateLerp;
}

float PlayerWeapon::CorrectAngle(float v) { return BattleRules::CorrectAngle(v); }

void PlayerWeapon::Start() {
  FaceAboutVertical(EnemyBaseCenter());
  if (!haveAimPos) ClearHandModeAimPos();
  uiPlayerInput = UIPlayerInput::Instance();
}

void PlayerWeapon::ClearHandModeAimPos() {
  aimPos = EnemyBaseCenter();
  rotateLerp = BaseTurnSpeed();
  haveAimPos = true;
}

void PlayerWeapon::FaceAboutVertical(Ember::Vec3 point) {
  Ember::GameObject* base = weaponBaseGO.Get();
  if (!base) return;
  Ember::Transform& t = base->GetTransform();
  Ember::Vec3 e = t.EulerAngles();
  e.y = YawToward(t.Position(), point);
  t.SetEulerAngles(e);
}

// Gives every barrel the same pitch. The limits are signed, so callers pass the angle through
// CorrectAngle first.
void PlayerWeapon::SetBarrelPitch(float pitch) {
  float clamped = std::clamp(pitch, curVerticalRotateLimit.x, curVerticalRotateLimit.y);
  for (const auto& ref : weaponShootGOArray) {
    if (Ember::GameObject* barrel = ref.Get()) {
      Ember::Vec3 e = barrel->GetTransform().LocalEulerAngles();
      e.x = clamped;
      barrel->GetTransform().SetLocalEulerAngles(e);
    }
  }
}

void PlayerWeapon::SwitchWeaponType(WeaponSlotType slot) {
  const GlobalData& config = DataManager::GlobalData();
  // The close limit overrides the slot and uses the small range. SwitchRotateLimit only stores the
  // flag, so it takes effect at the next call here.
  if (closeRotateLimit || slot == WeaponSlotType::轻型)
    curVerticalRotateLimit = config.smallVerticalRotateLimit;
  else if (slot == WeaponSlotType::中型)
    curVerticalRotateLimit = config.mediumVerticalRotateLimit;
  else
    curVerticalRotateLimit = config.largeVerticalRotateLimit;
  // The new range may be narrower than the old one, so each barrel's present pitch is clamped
  // again at once.
  for (const auto& ref : weaponShootGOArray) {
    if (Ember::GameObject* barrel = ref.Get()) {
      Ember::Vec3 e = barrel->GetTransform().LocalEulerAngles();
      e.x = std::clamp(CorrectAngle(e.x), curVerticalRotateLimit.x, curVerticalRotateLimit.y);
      barrel->GetTransform().SetLocalEulerAngles(e);
    }
  }
}

Ember::Vec3 PlayerWeapon::GetAimPos(Ember::Vec3 point) const {
  Ember::Camera* camera = Ember::Camera::Main();
  if (!camera) return point;
  return BattleRules::ClampAimDistance(camera->GetTransform().Position(), point);
}

void PlayerWeapon::RaycastAimPos() {
  Ember::Camera* camera = Ember::Camera::Main();
  if (!camera) return;
  Ember::Ray ray = camera->ScreenPointToRay(AimScreenPoint(*camera));
  auto hit = Ember::Physics::Raycast(ray.origin, ray.direction, Ember::kInfinity,
                                     DataManager::GlobalData().playerAimLayerMask.bits);
  if (hit) {
    int layer = hit->gameObject ? hit->gameObject->Layer() : -1;
    // The ground and the backstop only say which way; an enemy keeps its real distance.
    bool farSurface = layer == StringManager::groundLayerIndex || layer == StringManager::skyLayerIndex;
    aimPos = farSurface ? GetAimPos(hit->point) : hit->point;
    Ember::GameObject* base = weaponBaseGO.Get();
    Ember::Vec3 pivot = base ? base->GetTransform().Position() : GetTransform().Position();
    // The distance is taken from the turret's pivot, not the camera. A miss leaves rotateLerp at
    // its last value.
    rotateLerp = BattleRules::AimRotateLerp(BaseTurnSpeed(), Ember::Vec3::Distance(pivot, aimPos));
  } else {
    aimPos = camera->GetTransform().Position() + ray.direction * BattleRules::kAimDistance;
  }
  haveAimPos = true;
}

// Makes the present finger position and turret angles the zero of the drag. Only the first
// barrel's pitch is stored, because SetBarrelPitch gives them all one value.
void PlayerWeapon::ResetMousePos(Ember::Vec3 position) {
  RaycastAimPos();
  mouseTouchDownPosition = position;
  if (Ember::GameObject* base = weaponBaseGO.Get()) touchDownRotationH = base->GetTransform().LocalEulerAngles();
  if (!weaponShootGOArray.empty())
    if (Ember::GameObject* barrel = weaponShootGOArray.front().Get())
      touchDownRotationV = barrel->GetTransform().LocalEulerAngles();
}

// Works as a small state machine. haveMovingPos is true while the anchor was taken standing; when
// the vehicle starts or stops during a drag, the flag disagrees with `moving`, and that frame only
// re-anchors. Without this the finger's earlier travel would be applied again from the new
// reference.
void PlayerWeapon::DragScreenAim() {
  UIPlayerInput* input = uiPlayerInput.Get();
  PlayerVehicle* vehicle = Vehicle();
  bool fingerDown = input && input->isPointerDown;
  bool moving = vehicle && vehicle->IsMoving();
  Ember::Vec3 finger =
      input ? Ember::Vec3{input->dragInputInfo.curPos.x, input->dragInputInfo.curPos.y, 0} : Ember::Vec3{};

  if (!isPress && fingerDown) {
    isPress = true;
    ResetMousePos(finger);
    haveMovingPos = !moving;
  }
  if (isPress && fingerDown && mouseTouchDownPosition) {
    Ember::Vec3 delta = finger - *mouseTouchDownPosition;
    float s = GetRotateSpeed();
    Ember::GameObject* base = weaponBaseGO.Get();
    float anchorPitch = touchDownRotationV ? touchDownRotationV->x : 0;
    if (moving) {
      if (haveMovingPos) {
        ResetMousePos(finger);
      } else if (base) {
        // While driving, the yaw is first set back onto the aim point and the whole travel since
        // the anchor is then added, so offsets do not pile up from frame to frame. With s = 30, 60
        // pixels to the right hold the turret 2 degrees past the point.
        FaceAboutVertical(aimPos);
        Ember::Vec3 e = base->GetTransform().LocalEulerAngles();
        e.y += delta.x / s;
        base->GetTransform().SetLocalEulerAngles(e);
        SetBarrelPitch(CorrectAngle(anchorPitch - delta.y / s));
      }
      haveMovingPos = false;
    } else if (haveMovingPos) {
      if (base && touchDownRotationH) {
        Ember::Vec3 e = base->GetTransform().LocalEulerAngles();
        // Standing, the yaw is the anchored angle plus the total travel, so returning the finger
        // to its start returns the turret too.
        e.y = touchDownRotationH->y + delta.x / s;
        base->GetTransform().SetLocalEulerAngles(e);
      }
      SetBarrelPitch(CorrectAngle(anchorPitch - delta.y / s));
    } else {
      ResetMousePos(finger);
      haveMovingPos = true;
    }
  } else if (isPress && !fingerDown) {
    isPress = false;
    mouseTouchDownPosition.reset();
    // The release fixes the point now under the crosshair, which AimTarget then follows if the
    // vehicle drives.
    RaycastAimPos();
  }
}

void PlayerWeapon::AimTarget() {
  Ember::GameObject* base = weaponBaseGO.Get();
  if (!base) return;
  Ember::Transform& t = base->GetTransform();
  Ember::Vec3 target = haveAimPos ? aimPos : EnemyBaseCenter();
  Ember::Vec3 e = t.EulerAngles();
  // The step is the share of the remaining angle covered this frame: 0.02 s at speed 30 gives 0.6,
  // so 24 of 40 degrees. The cap at 1 stops a long frame from overshooting.
  float step = std::clamp(GetEngine().GetTime().DeltaTime() * GetRotateSpeed(), 0.0f, 1.0f);
  e.y += DeltaAngle(e.y, YawToward(t.Position(), target)) * step;
  t.SetEulerAngles(e);
}

void PlayerWeapon::Update() {
  FightManager* fight = FightManager::Current();
  if (!fight || !fight->IsGameStart() || fight->IsGameOver()) return;
  if (DataManager::GlobalData().aimMode == AimModeType::FixedCrosshair) DragScreenAim();
  PlayerVehicle* vehicle = Vehicle();
  UIPlayerInput* input = uiPlayerInput.Get();
  if (vehicle && vehicle->IsMoving() && !(input && input->isPointerDown)) AimTarget();
}

}  // namespace Vesmark
