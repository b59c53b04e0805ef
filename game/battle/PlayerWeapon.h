#pragma once
// The turret of the player's vehicle: a yaw pivot and one or more barrels (pitch pivots). It turns
// with the tracked finger's drag, keeps an aim point found by a ray through the crosshair, turns
// toward that point while the vehicle drives, and keeps the barrels' pitch within the limits of
// the selected weapon's slot size. The yaw has no limit.
//
// Guarantees: a barrel's pitch never leaves the current limits; a drag started while driving and
// continued after stopping re-anchors at the first standing frame, so the turret does not jump; an
// aim ray that hits nothing puts the aim point 50 m along the ray.
//
// Content fields: weaponBaseGO, cameraTarget ({"ref"} objects), weaponShootGOArray,
// muzzleArray_Light, muzzleArray_Medium, muzzleArray_Large (lists of {"ref"} objects), rotateLerp.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/core/config/ConfigEnums.h"

namespace Ember {
template <typename T>
class FieldList;
class GameObject;
}  // namespace Ember

namespace Vesmark {

class PlayerVehicle;
class UIPlayerInput;

class PlayerWeapon : public Ember::Component {
  EMBER_COMPONENT(PlayerWeapon)

 public:
  static void Fields(Ember::FieldList<PlayerWeapon>& f);

  Ember::Ref<Ember::GameObject> weaponBaseGO;
  std::vector<Ember::Ref<Ember::GameObject>> weaponShootGOArray;
  Ember::Ref<Ember::GameObject> cameraTarget;
  std::vector<Ember::Ref<Ember::GameObject>> muzzleArray_Light, muzzleArray_Medium, muzzleArray_Large;

  std::optional<Ember::Vec3> mouseTouchDownPosition;
  std::optional<Ember::Vec3> touchDownRotationH, touchDownRotationV;
  bool haveAimPos = false;
  Ember::Vec3 aimPos;
  float rotateLerp = 30;
  bool isPress = false;
  bool haveMovingPos = false;
  Ember::Vec2 curVerticalRotateLimit{-60, 60};
  Ember::Ref<UIPlayerInput> uiPlayerInput;
  bool closeRotateLimit = false;

  void SwitchWeaponType(WeaponSlotType slot);
  void RaycastAimPos();
  // `point` kept within 50 m of the main camera.
  Ember::Vec3 GetAimPos(Ember::Vec3 point) const;
  void ClearHandModeAimPos();
  void SwitchRotateLimit(bool close) { closeRotateLimit = close; }
  static float CorrectAngle(float v);
  float GetRotateSpeed() const;
  void DragScreenAim();
  void AimTarget();
  void ResetMousePos(Ember::Vec3 position);

  void Start() override;
  void Update() override;

 private:
  PlayerVehicle* Vehicle() const;
  float BaseTurnSpeed() const;
  void FaceAboutVertical(Ember::Vec3 point);
  void SetBarrelPitch(float pitch);
  Ember::Vec3 EnemyBaseCenter() const;
};

}  // namespace Vesmark
