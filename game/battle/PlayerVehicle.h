#pragma once
// The player's vehicle in battle: it drives back and forth on the level's track while a move
// button is held, hides from the enemies and fades back into hiding, holds the battle state of
// every mounted weapon (magazine, reload, fire interval), selects the weapon the player fires and
// the automatic second weapon, rams what it drives into, flashes when hit and restores itself on
// a revival. The battle manager makes it from the vehicle's template and initialises it.
//
// Guarantees: the main weapons never fire while the vehicle moves; before its first shot the
// vehicle stays hidden however it drives; a hit flash ends in the look of the state the vehicle is
// in (hidden, fading or plain); at most one delayed weapon switch is pending.
//
// Content fields: weaponSlot ({"ref"} the object with the PlayerWeapon), iD, vehicleName,
// isHaveDoubleCannon, enterHideTime, audioBulletFlyby, virtualCamera ({"ref"}), cars (list of
// {"ref"} MeshRenderers), hurtMaterial, defaultMaterial, hideMaterial, graduallyHideMaterial,
// wheelArray (list of {"ref"} Vehicle_wheels; empty: every wheel among the children), canShoot.
#include <string>
#include <vector>

#include "engine/camera/Impulse.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "engine/track/SplineFollower.h"
#include "engine/track/SplinePath.h"
#include "game/battle/Vehicle_wheel.h"
#include "game/core/config/ConfigEnums.h"
#include "game/core/save/PlayerVehicleData.h"
#include "game/core/save/PlayerWeaponData.h"
#include "game/foundation/audio/AudioUnit.h"

namespace Ember {
template <typename T>
class FieldList;
class GameObject;
}  // namespace Ember

namespace Vesmark {

class FightManager;
class PlayerWeapon;
class UICrosshair;
class IGameHud;

class PlayerVehicle : public Ember::Component {
  EMBER_COMPONENT(PlayerVehicle)

 public:
  static void Fields(Ember::FieldList<PlayerVehicle>& f);

  // The reserve every weapon shows; it is never used up.
  static constexpr int kAmmoRest = 999;
  static constexpr const char* kVCamChildName = "VCam";

  class WeaponInfo {
   public:
    PlayerWeaponData playerWeaponData;
    int maxAmmo = 0;
    int ammoCur = 0;
    int ammoRest = kAmmoRest;
    float reloadTime = 0;
    float reloadTimer = 0;  // left of the running reload; 0 when not reloading
    int muzzleIndex = -1;
    float fireIntervalTime = 0;
  };

  // ---- settings ----
  Ember::Ref<Ember::GameObject> weaponSlot;
  int iD = 0;
  std::string vehicleName;
  bool isHaveDoubleCannon = false;
  float enterHideTime = 1.5f;
  std::string audioBulletFlyby;
  Ember::Ref<Ember::VirtualCamera> virtualCamera;
  std::vector<Ember::Ref<Ember::MeshRenderer>> cars;
  std::string hurtMaterial, defaultMaterial, hideMaterial, graduallyHideMaterial;
  std::vector<Ember::Ref<Vehicle_wheel>> wheelArray;
  bool canShoot = true;

  // ---- state ----
  float vehicleSpeed = 0;  // + driving left, - driving right
  float originalSpeed = 0;
  bool isTowardLeft = false, isTowardRight = false;
  Ember::Ref<Ember::SplineFollower> splineFollower;
  Ember::Ref<Ember::GameObject> hitTarget;
  Ember::Ref<Ember::ImpulseListener> impulseListener;
  std::vector<WeaponInfo> weaponInfoList;
  bool isAutoShoot = false;
  ShootMode curShootMode = ShootMode::半自动射击;
  bool isStartShoot = false;
  bool isHideState = false;
  bool isEnterHiding = false;
  float enterHideTimer = 0;
  AudioUnitHandle reloadAudioUnit;
  bool isFiring = false;
  float fireIntervalTimer = 0, fireIntervalTimer2 = 0;

  // ---- set-up ----
  void InitVehicle(const PlayerVehicleData& record, Ember::SplinePath* spline);
  void BindPlayerWeaponData(const std::vector<PlayerWeaponData>& weapons);

  // ---- driving ----
  void ToggleVehicleLeftMove();
  void ToggleVehicleRightMove();
  void StopLeftMove();
  void StopRightMove();
  void DirectStopMove();
  bool IsMoving() const;

  // ---- weapons ----
  int CurWeaponIndex() const { return curWeaponIndex; }
  void SetCurWeaponIndex(int index);
  int SecondWeaponIndex() const { return secondWeaponIndex; }
  void SetSecondWeaponIndex(int index);
  int GetSecondWeaponID() const;
  // The selected weapon's record; an empty record without weapons.
  const PlayerWeaponData& CurWeaponData() const;
  WeaponInfo* CurWeaponInfo();
  PlayerWeapon* GetPlayerWeapon();
  float GetCurWeaponReloadRate() const;
  // The turret takes the selected weapon's slot size.
  void ApplyCurrentWeaponSlot();
  void DelaySwitchWeapon();

  // ---- fire requests and trigger pulls (the touch surface's, the HUD's, the battle's) ----
  bool IsFiring() const { return isFiring; }
  void SetIsFiring(bool value);
  void MouseDownFire(bool isDrag);
  void MouseDragFire(bool isDrag);
  void MouseUpFire(bool isDrag);
  void MouseClickFire(bool isDrag);
  void StopFire();
  void Fire();

  // ---- hiding, hits, revival ----
  void EnterHideState();
  void ExitHideState();
  void GraduallyHide();
  void HitHurt();
  void ReviveVehicle();

  Ember::Vec3 GetNextVehicleTargetPos(float lerp) const;
  float GetOriginSpeed() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Ember::Collision& collision) override;

 private:
  void StopVehicleMove();
  void StartMove(bool left);
  void SetWheelsTurning(bool on);
  void SetBodyMaterial(const std::string& material, float alpha = 1);
  // The look of the state the vehicle is in now: hidden, fading (at its current alpha) or plain.
  void RestoreStateMaterial();
  void SelectThroughHUD(int index);
  void UpdateMagazines(float dt);
  void UpdateFade(float dt);
  FightManager* Fight() const;
  UICrosshair* Crosshair() const;
  IGameHud* Page() const;
  mutable bool hudSearched = false;
  mutable IGameHud* hud = nullptr;
  mutable Ember::Ref<Ember::Component> hudAlive;

  int curWeaponIndex = 0;
  int secondWeaponIndex = 0;
  Ember::Ref<PlayerWeapon> playerWeapon;
};

}  // namespace Vesmark
