/*
 * Drives the player's vehicle along a spline track and runs its weapons, hiding and ramming.
 * Set-up fills the speed and the weapon list; move and fire requests then only set flags and
 * timers, which Update turns into shots, reloads and the fade. Fire requests pass through
 * SetIsFiring, which refuses them while the vehicle moves or the magazine is empty. isStartShoot
 * marks the first shot and decides whether driving and stopping change the hiding look and the
 * enemies' alert. InitVehicle has to come before driving, since originalSpeed is 0 until then.
 */
#include "game/battle/PlayerVehicle.h"

#include <cmath>
#include <cstdlib>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldCodec.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "game/battle/BattleRules.h"
#include "game/battle/BattleViews.h"
#include "game/battle/FightManager.h"
#include "game/battle/PlayerWeapon.h"
#include "game/battle/RamTarget.h"
#include "game/battle/UICrosshair.h"
#include "game/battle/UIPlayerInput.h"
#include "game/core/hub/GameManager.h"
#include "game/core/save/DataManager.h"
#include "game/foundation/audio/AudioData.h"
#include "game/foundation/base/StringManager.h"

namespace Vesmark {

namespace {

// A speed within this distance of zero, in either direction, counts as standing, and a standing
// vehicle may fire.
constexpr float kMovingEpsilon = 0.005f;
constexpr float kWheelSpeedPerTrackSpeed = 25;
constexpr float kHitFlashSeconds = 0.1f;
constexpr float kOpenCameraDelay = 0.05f;
// SetIsFiring both queues the switch and looks for a pending one under this name, so the two uses
// must stay the same string.
constexpr const char* kDelaySwitchWeapon = "DelaySwitchWeapon";

// CurWeaponData returns a reference, so the empty record it falls back to has to outlive the call.
const PlayerWeaponData kNoWeapon{};

// An empty or unknown sound name is silent. The playing sound cannot be stopped later through this
// helper, which is why the reload sound is started separately and its handle kept.
void PlayAt(const std::string& sound, Ember::Vec3 position) {
  if (sound.empty()) return;
  if (auto data = AudioData::Find(sound)) data->Play(position);
}

}  // namespace

void PlayerVehicle::Fields(Ember::FieldList<PlayerVehicle>& f) {
  f.Add("weaponSlot", &PlayerVehicle::weaponSlot)
      .Add("iD", &PlayerVehicle::iD)
      .Add("vehicleName", &PlayerVehicle::vehicleName)
      .Add("isHaveDoubleCannon", &PlayerVehicle::isHaveDoubleCannon)
      .Add("enterHideTime", &PlayerVehicle::enterHideTime)
      .Add("audioBulletFlyby", &PlayerVehicle::audioBulletFlyby)
      .Add("virtualCamera", &PlayerVehicle::virtualCamera)
      .Add("cars", &PlayerVehicle::cars)
      .Add("hurtMaterial", &PlayerVehicle::hurtMaterial)
      .Add("defaultMaterial", &PlayerVehicle::defaultMaterial)
      .Add("hideMaterial", &PlayerVehicle::hideMaterial)
      .Add("graduallyHideMaterial", &PlayerVehicle::graduallyHideMaterial)
      .Add("wheelArray", &PlayerVehicle::wheelArray)
      .Add("canShoot", &PlayerVehicle::canShoot);
}

// ---- lookups ------------------------------------------------------------------------------------

FightManager* PlayerVehicle::Fight() const { return FightManager::Current(); }

// May be null, so callers test the result before each use.
UICrosshair* PlayerVehicle::Crosshair() const { return UICrosshair::Instance(); }

IGameHud* PlayerVehicle::Page() const {
  // The HUD page lives under the UI root, which outlives the level: searched for once (the search
  // walks the whole interface, and the magazines ask every frame), kept while it lives.
  if (!hudSearched) {
    // Set before the search, so a miss counts too: a page created after the first call is not
    // picked up.
    hudSearched = true;
    hud = FindGamePage(GetEngine());
    // The Ref tracks components, not interfaces, so the page is cast to its component; the raw
    // pointer is handed out only while that Ref is alive.
    hudAlive = Ember::Ref<Ember::Component>(dynamic_cast<Ember::Component*>(hud));
  }
  return hudAlive ? hud : nullptr;
}

PlayerWeapon* PlayerVehicle::GetPlayerWeapon() {
  // The turret is looked up again whenever the Ref is empty, so a slot filled in later is still
  // found. The result stays null without a slot or a PlayerWeapon on it.
  if (!playerWeapon.Get())
    if (Ember::GameObject* slot = weaponSlot.Get()) playerWeapon = slot->GetComponent<PlayerWeapon>();
  return playerWeapon.Get();
}

// ---- creation and set-up ------------------------------------------------------------------------

void PlayerVehicle::Awake() {
  if (Ember::GameObject* vcam = GetGameObject().Find(kVCamChildName))
    impulseListener = vcam->GetComponent<Ember::ImpulseListener>();
}

void PlayerVehicle::Start() {
  if (Ember::VirtualCamera* cam = virtualCamera.Get()) {
    PlayerWeapon* turret = GetPlayerWeapon();
    // Without a turret the target is null, and the camera's follow and lookAt are cleared rather
    // than left as they were.
    Ember::GameObject* target = turret ? turret->cameraTarget.Get() : nullptr;
    cam->follow = target;
    cam->lookAt = target;
  }
  // Every battle starts hidden, with the alert off.
  EnterHideState();
}

// Prepares the vehicle for a battle. The order matters: the speed comes before the wheels that use
// it, and the weapons are bound before one is selected, because SetCurWeaponIndex stops early on
// an empty list.
void PlayerVehicle::InitVehicle(const PlayerVehicleData& record, Ember::SplinePath* spline) {
  if (!splineFollower.Get()) splineFollower = GetGameObject().GetComponent<Ember::SplineFollower>();
  if (Ember::SplineFollower* follower = splineFollower.Get()) {
    follower->SetPath(spline);
    // The battle manager has turned the vehicle toward the enemy base; the track must not undo it.
    follower->faceDirection = false;
  }
  float base = record.vehicleData ? record.vehicleData->vehicleSpeed : 0;
  // The flat bonus is added before the percentage: base 4, bonus 1 and 100 percent give (4 + 1) *
  // 2 = 10. Without vehicle data the base is 0 and only the bonus counts.
  originalSpeed = (base + record.curSpValue) * (1 + record.curSpPct / 100);
  vehicleSpeed = 0;

  // Wheels listed in the content win; the children are searched only when the list is empty, so a
  // second call does not add them twice.
  if (wheelArray.empty()) {
    std::vector<Vehicle_wheel*> wheels;
    GetGameObject().GetComponentsInChildren(wheels, true);
    for (Vehicle_wheel* wheel : wheels) wheelArray.emplace_back(wheel);
  }
  // The turning rate follows the full track speed, not the current one: an originalSpeed of 10
  // gives 250. Whether the wheels turn at all is set by isRotate.
  for (const auto& ref : wheelArray)
    if (Vehicle_wheel* wheel = ref.Get()) wheel->speed = originalSpeed * kWheelSpeedPerTrackSpeed;

  // Both flags must be cleared first, since StopVehicleMove returns early while either is set.
  isTowardLeft = isTowardRight = false;
  StopVehicleMove();
  BindPlayerWeaponData(record.equipWeaponList);
  SelectThroughHUD(0);

  int withDefinition = 0;
  for (const auto& w : record.equipWeaponList)
    if (w.weaponData) ++withDefinition;
  // Automatic shooting needs an accuracy above 0 and at least two mounted weapons, one for the
  // player and one for the second slot.
  isAutoShoot = record.autoShootAccuracy > 0 && withDefinition > 1;
  // The selection above ran before isAutoShoot was known, so the second weapon is worked out again
  // here. With weapon 0 selected it becomes 1.
  if (isAutoShoot) SetSecondWeaponIndex(GetSecondWeaponID());
  // The weapon is read when the delay ends, so a selection made in between is the one applied.
  Invoke("DelayOpenVehicleCamera", kOpenCameraDelay, [this] { ApplyCurrentWeaponSlot(); });
}

// Rebuilds the battle state of the mounted weapons with full magazines and no running reload. The
// percentages come from the fight's currentVehicleData, not from the caller's record, so that must
// be filled in beforehand; without a fight a default record is used.
void PlayerVehicle::BindPlayerWeaponData(const std::vector<PlayerWeaponData>& weapons) {
  FightManager* fight = Fight();
  PlayerVehicleData none;
  const PlayerVehicleData& copy = fight ? fight->currentVehicleData : none;
  weaponInfoList.clear();
  std::vector<WeaponSlotView> views;
  for (const PlayerWeaponData& record : weapons) {
    if (!record.weaponData) continue;  // an empty slot: weapon indices count mounted weapons only
    WeaponInfo info;
    info.playerWeaponData = record;
    // The capacity is rounded down after the bonus: 10 rounds with 100 percent give 20.
    info.maxAmmo = info.ammoCur =
        TruncateToInt((1 + copy.magazineCapacityPct / 100) * static_cast<float>(record.GetMagazineCapacity()));
    // Speed bonuses divide the time instead of shortening it by a share: 3 s plus 1 s at 100
    // percent gives 4 / 2 = 2 s. The fire interval below works the same way.
    info.reloadTime = (record.weaponData->reloadTime + record.reloadTimeRandom) / (1 + copy.reloadSpPct / 100);
    info.reloadTimer = 0;
    info.fireIntervalTime = record.GetFireInterval() / (1 + copy.shootSpPct / 100);
    info.ammoRest = kAmmoRest;
    info.muzzleIndex = -1;
    weaponInfoList.push_back(info);
    views.push_back({record.weaponID, info.ammoCur, info.ammoRest, info.maxAmmo});
  }
  // A rebind keeps the selected index while it still fits the new list; otherwise the first weapon
  // is taken.
  if (curWeaponIndex >= static_cast<int>(weaponInfoList.size())) curWeaponIndex = 0;
  if (IGameHud* page = Page()) page->BindWeaponSelectUI(views);
  if (UICrosshair* crosshair = Crosshair()) crosshair->InitCrossHair(CurWeaponData());
}

// ---- driving ------------------------------------------------------------------------------------

bool PlayerVehicle::IsMoving() const { return std::fabs(vehicleSpeed) > kMovingEpsilon; }

void PlayerVehicle::ToggleVehicleLeftMove() {
  isTowardLeft = true;
  StartMove(true);
}

void PlayerVehicle::ToggleVehicleRightMove() {
  isTowardRight = true;
  StartMove(false);
}

// Takes over the direction at once, even if the other button is still held, so the latest press
// decides.
void PlayerVehicle::StartMove(bool left) {
  vehicleSpeed = left ? originalSpeed : -originalSpeed;
  if (Ember::SplineFollower* follower = splineFollower.Get()) {
    follower->speed = vehicleSpeed;
    follower->SetFollow(true);
  }
  SetWheelsTurning(true);
  // SetIsFiring checks movement only when it is called, so fire already running has to be ended
  // here as the drive starts.
  SetIsFiring(false);
  GraduallyHide();
  if (UICrosshair* crosshair = Crosshair()) crosshair->SetCrossHairAlpha(true);
}

void PlayerVehicle::StopLeftMove() {
  isTowardLeft = false;
  StopVehicleMove();
}

void PlayerVehicle::StopRightMove() {
  isTowardRight = false;
  StopVehicleMove();
}

// Stops whatever buttons are held: with both flags cleared, StopVehicleMove cannot return early.
void PlayerVehicle::DirectStopMove() {
  isTowardLeft = isTowardRight = false;
  StopVehicleMove();
}

void PlayerVehicle::StopVehicleMove() {
  if (isTowardLeft || isTowardRight) return;  // the other button still drives
  vehicleSpeed = 0;
  if (Ember::SplineFollower* follower = splineFollower.Get()) {
    follower->SetFollow(false);
    follower->speed = 0;
  }
  SetWheelsTurning(false);
  // Coming to a stop after the first shot shows the vehicle, alerts the enemies and cancels a
  // running fade. Before the first shot it stays hidden.
  if (isStartShoot) ExitHideState();
  if (UICrosshair* crosshair = Crosshair()) crosshair->SetCrossHairAlpha(false);
}

void PlayerVehicle::SetWheelsTurning(bool on) {
  for (const auto& ref : wheelArray)
    if (Vehicle_wheel* wheel = ref.Get()) wheel->isRotate = on;
}

// ---- weapons ------------------------------------------------------------------------------------

void PlayerVehicle::SelectThroughHUD(int index) {
  // The HUD's selection passes the index back to SetCurWeaponIndex; without a HUD it is direct.
  if (IGameHud* page = Page())
    page->SetCurWeaponIndex(index);
  else
    SetCurWeaponIndex(index);
}

// Makes a weapon current. The old weapon's reload sound is cut off, and the fire interval is
// cleared so the new weapon need not wait out the old one's. Its magazine and reload are left as
// they were.
void PlayerVehicle::SetCurWeaponIndex(int index) {
  reloadAudioUnit.Stop();
  reloadAudioUnit = {};
  PlayAt(DataManager::PrefabCategory().switchWeaponAudioData, GetTransform().Position());
  curWeaponIndex = index;
  fireIntervalTimer = 0;
  SetSecondWeaponIndex(GetSecondWeaponID());
  if (weaponInfoList.empty()) return;
  ApplyCurrentWeaponSlot();
  const WeaponData* definition = CurWeaponData().weaponData;
  // Before the first shot every weapon is handled as semi-automatic; Fire then takes over the
  // weapon's own mode.
  curShootMode = isStartShoot && definition ? definition->shootMode : ShootMode::半自动射击;
}

void PlayerVehicle::SetSecondWeaponIndex(int index) {
  secondWeaponIndex = index;
  fireIntervalTimer2 = 0;
}

// Returns the first mounted weapon that is not selected: 1 when 0 is selected, otherwise 0. The
// fallback is also 0, so the result alone does not show that a second weapon exists.
int PlayerVehicle::GetSecondWeaponID() const {
  if (!isAutoShoot || weaponInfoList.empty()) return 0;
  for (int i = 0; i < static_cast<int>(weaponInfoList.size()); ++i)
    if (i != curWeaponIndex) return i;
  return 0;
}

const PlayerWeaponData& PlayerVehicle::CurWeaponData() const {
  if (curWeaponIndex < 0 || curWeaponIndex >= static_cast<int>(weaponInfoList.size())) return kNoWeapon;
  return weaponInfoList[static_cast<std::size_t>(curWeaponIndex)].playerWeaponData;
}

PlayerVehicle::WeaponInfo* PlayerVehicle::CurWeaponInfo() {
  if (curWeaponIndex < 0 || curWeaponIndex >= static_cast<int>(weaponInfoList.size())) return nullptr;
  return &weaponInfoList[static_cast<std::size_t>(curWeaponIndex)];
}

// Share of the reload already done: 1 s left of 4 s gives 0.75. No weapon, or no reload time,
// counts as fully loaded.
float PlayerVehicle::GetCurWeaponReloadRate() const {
  if (curWeaponIndex < 0 || curWeaponIndex >= static_cast<int>(weaponInfoList.size())) return 1;
  const WeaponInfo& info = weaponInfoList[static_cast<std::size_t>(curWeaponIndex)];
  return info.reloadTime > 0 ? 1 - info.reloadTimer / info.reloadTime : 1;
}

void PlayerVehicle::ApplyCurrentWeaponSlot() {
  const WeaponData* definition = CurWeaponData().weaponData;
  PlayerWeapon* turret = GetPlayerWeapon();
  if (definition && turret) turret->SwitchWeaponType(definition->weaponSlotType);
}

// Checks the magazine again because it may have been refilled, or another weapon chosen, during
// the delay. Otherwise the first weapon in list order with rounds left is selected, and if all are
// empty the current one is selected anew.
void PlayerVehicle::DelaySwitchWeapon() {
  WeaponInfo* current = CurWeaponInfo();
  if (current && current->ammoCur > 0) return;
  for (int i = 0; i < static_cast<int>(weaponInfoList.size()); ++i) {
    if (weaponInfoList[static_cast<std::size_t>(i)].ammoCur > 0) {
      SelectThroughHUD(i);
      return;
    }
  }
  SelectThroughHUD(curWeaponIndex);
}

// ---- fire requests ------------------------------------------------------------------------------

void PlayerVehicle::SetIsFiring(bool value) {
  // Leaves isFiring as it is, so with canShoot off a request to stop is ignored as well.
  if (!canShoot) return;
  bool firing = value && !IsMoving();  // the main weapons never fire while the vehicle drives
  bool wasFiring = isFiring;
  const WeaponData* definition = CurWeaponData().weaponData;
  // The closing sound belongs to the change from firing to not firing, so repeated stop requests
  // stay silent.
  if (!firing && wasFiring && definition) PlayAt(definition->audioFireEnd, GetTransform().Position());
  isFiring = firing;
  WeaponInfo* current = CurWeaponInfo();
  // This applies to stop requests too. Fire relies on it: its own stop call after the last round
  // is what queues the weapon switch.
  if (current && current->ammoCur <= 0) {
    isFiring = false;
    // One pending switch is enough: every request on an empty magazine would otherwise stack
    // another, and each would select again when it comes due.
    if (!IsInvoking(kDelaySwitchWeapon))
      Invoke(kDelaySwitchWeapon, DataManager::GlobalData().autoSwitchWeaponTime, [this] { DelaySwitchWeapon(); });
  }
  if (!isFiring)
    if (UICrosshair* crosshair = Crosshair()) crosshair->StopExpand();
}

// Pressing starts automatic fire even during a drag; the other modes need a press without one.
void PlayerVehicle::MouseDownFire(bool isDrag) {
  if (curShootMode == ShootMode::自动射击 || !isDrag) SetIsFiring(true);
}

void PlayerVehicle::MouseDragFire(bool isDrag) {
  if (curShootMode == ShootMode::自动射击) return;
  SetIsFiring(!isDrag);
}

// For automatic weapons lifting the finger ends the fire; for the others a lift without a drag is
// itself a request to fire.
void PlayerVehicle::MouseUpFire(bool isDrag) {
  if (curShootMode == ShootMode::自动射击)
    SetIsFiring(false);
  else if (!isDrag)
    SetIsFiring(true);
}

void PlayerVehicle::MouseClickFire(bool isDrag) {
  if (curShootMode == ShootMode::半自动射击 && !isDrag) SetIsFiring(true);
}

void PlayerVehicle::StopFire() { SetIsFiring(false); }

// One trigger pull. It reveals the vehicle and alerts the enemies even when no round leaves, as
// during a reload; only after that are rounds taken and the HUD told.
void PlayerVehicle::Fire() {
  WeaponInfo* current = CurWeaponInfo();
  if (!isStartShoot) {
    isStartShoot = true;
    if (current) curShootMode = current->playerWeaponData.weaponData->shootMode;
    ExitHideState();
    if (IBattleGuide* guide = FindBattleGuide()) {
      guide->ShootOver();
      guide->ClickShootOver();
    }
  }
  if (FightManager* fight = Fight()) fight->SetIsEnemyAlerted(true);
  if (!current || current->reloadTimer > 0) return;
  FightManager* fight = Fight();
  float perShotPct = fight ? fight->currentVehicleData.perBulletNumPct : 0;
  // The bonus is rounded down and capped by what is left: 3 rounds at 50 percent give 4.5, so 4,
  // but only 2 if the magazine holds 2.
  int count =
      std::min(TruncateToInt((1 + perShotPct / 100) * static_cast<float>(current->playerWeaponData.GetBulletPerShot())),
               current->ammoCur);
  const WeaponData& definition = *current->playerWeaponData.weaponData;
  // The rail gun takes its round and plays its sound when its slug fires, not at the pull.
  if (definition.weaponType != WeaponType::轨道炮) {
    current->ammoCur -= count;
    PlayAt(definition.audioFire, GetTransform().Position());
  }
  if (IGameHud* page = Page()) page->UpdateWeaponAmmo(curWeaponIndex, current->ammoCur, current->ammoRest);
  if (current->ammoCur <= 0) {
    // The magazine and reload timer are set before SetIsFiring, which must see the empty magazine
    // to queue the switch.
    current->ammoCur = 0;
    current->reloadTimer = current->reloadTime;
    SetIsFiring(false);
    PlayAt(definition.bulletEmptyAudio, GetTransform().Position());
  }
}

// ---- hiding, hits, revival ----------------------------------------------------------------------

void PlayerVehicle::SetBodyMaterial(const std::string& material, float alpha) {
  for (const auto& ref : cars) {
    if (Ember::MeshRenderer* body = ref.Get()) {
      body->SetMaterial(material);
      // The old overrides are dropped before the alpha is set. At the default alpha of 1 none is
      // set, and the material shows as it is.
      body->ClearPropertyBlock();
      if (alpha < 1) body->SetAlpha(alpha);
    }
  }
}

void PlayerVehicle::EnterHideState() {
  isHideState = true;
  if (FightManager* fight = Fight()) fight->SetIsEnemyAlerted(false);
  SetBodyMaterial(hideMaterial);
}

void PlayerVehicle::ExitHideState() {
  // Before the first shot this only changes the look; ramming therefore raises the alert itself
  // before calling it.
  if (isStartShoot)
    if (FightManager* fight = Fight()) fight->SetIsEnemyAlerted(true);
  isHideState = false;
  isEnterHiding = false;
  enterHideTimer = 0;
  SetBodyMaterial(defaultMaterial);
}

void PlayerVehicle::GraduallyHide() {
  // Skipped when already hidden or fading, so pressing a move button again does not restart the
  // fade.
  if (isHideState || isEnterHiding || !isStartShoot) return;
  isEnterHiding = true;
  enterHideTimer = 0;
  SetBodyMaterial(graduallyHideMaterial);
}

// Reads the flags when the flash ends, not when the hit landed, so a vehicle that finished fading
// in between gets the hidden look.
void PlayerVehicle::RestoreStateMaterial() {
  if (isHideState)
    SetBodyMaterial(hideMaterial);
  else if (isEnterHiding)
    SetBodyMaterial(graduallyHideMaterial, BattleRules::FadeAlpha(enterHideTimer, enterHideTime));
  else
    SetBodyMaterial(defaultMaterial);
}

void PlayerVehicle::HitHurt() {
  if (IGameHud* page = Page()) page->ShowPlayerHitMarker();
  SetBodyMaterial(hurtMaterial);
  // The flash ends in the state's own look: a hidden vehicle must not show itself plain.
  Invoke("HitHurtEnd", kHitFlashSeconds, [this] { RestoreStateMaterial(); });
}

// Clearing isStartShoot brings back the start of a battle: driving and stopping leave the vehicle
// hidden until it fires again. Running reloads are dropped and the magazines filled at once.
void PlayerVehicle::ReviveVehicle() {
  EnterHideState();
  isStartShoot = false;
  fireIntervalTimer = fireIntervalTimer2 = 0;
  for (WeaponInfo& info : weaponInfoList) {
    info.ammoCur = info.maxAmmo;
    info.ammoRest = kAmmoRest;
    info.reloadTimer = 0;
  }
}

// ---- per frame ----------------------------------------------------------------------------------

void PlayerVehicle::Update() {
  float dt = GetEngine().GetTime().DeltaTime();
  // Trigger pulls: one per fire interval while the trigger is held; a semi-automatic weapon pulls
  // once per request.
  if (isFiring && fireIntervalTimer <= 0) {
    if (WeaponInfo* current = CurWeaponInfo()) {
      // The request is withdrawn before the pull, so holding the trigger gives one shot per
      // request.
      if (curShootMode == ShootMode::半自动射击) SetIsFiring(false);
      Fire();
      fireIntervalTimer = current->fireIntervalTime;
    }
  }
  // The timer also runs down in the frame of the shot, and what falls below zero is not carried
  // over. With an interval of 0.1 s and frames of 0.04 s it goes 0.06, 0.02, -0.02, so the next
  // pull comes on the third frame after the shot.
  if (fireIntervalTimer > 0) fireIntervalTimer -= dt;

  if (UICrosshair* crosshair = Crosshair()) {
    WeaponInfo* current = CurWeaponInfo();
    if (current && current->reloadTimer > 0)
      crosshair->UpdateAmmoInfo(true, 0);
    else
      crosshair->UpdateAmmoInfo(false, current ? current->ammoCur : 0);
  }
  UpdateMagazines(dt);
  UpdateFade(dt);
}

// Advances every mounted weapon, selected or not, so a weapon put away goes on reloading. Only the
// selected one makes the reload sound.
void PlayerVehicle::UpdateMagazines(float dt) {
  IGameHud* page = Page();
  UIPlayerInput* input = UIPlayerInput::Instance();
  for (int i = 0; i < static_cast<int>(weaponInfoList.size()); ++i) {
    WeaponInfo& info = weaponInfoList[static_cast<std::size_t>(i)];
    const WeaponData& definition = *info.playerWeaponData.weaponData;
    bool selected = i == curWeaponIndex;
    if (info.reloadTimer > 0) {
      if (selected && !definition.reloadAudio.empty()) {
        // A sound that has run out is released here and started again below, so it repeats for as
        // long as the reload lasts.
        if (reloadAudioUnit && !reloadAudioUnit.IsPlaying()) reloadAudioUnit = {};
        if (!reloadAudioUnit)
          if (auto sound = AudioData::Find(definition.reloadAudio))
            reloadAudioUnit = sound->Play(GetTransform().Position());
      }
      info.reloadTimer -= dt;
      if (info.ammoRest <= 0) {
        if (page) page->SetWeaponAmmoOut(i);
      } else if (page) {
        page->SetWeaponReloadFill(i, info.reloadTime > 0 ? 1 - info.reloadTimer / info.reloadTime : 1);
      }
      // A reload completes only with a reserve left, and it fills the whole magazine without
      // taking anything from the reserve.
      if (info.reloadTimer <= 0 && info.ammoRest > 0) {
        info.reloadTimer = 0;
        info.ammoCur = info.maxAmmo;
        if (page) page->UpdateWeaponAmmo(i, info.ammoCur, info.ammoRest);
        PlayAt(definition.reloadOverAudio, GetTransform().Position());
      }
    } else {
      if (page) page->SetWeaponAmmoFill(i, info.maxAmmo > 0 ? static_cast<float>(info.ammoCur) / info.maxAmmo : 0);
      // A held finger resumes automatic fire after a reload or a stop.
      if (curShootMode == ShootMode::自动射击 && input && input->GetMouseIsPress()) SetIsFiring(true);
      // Reached on the frame after the reload ended, when the timer is no longer above 0.
      if (selected && reloadAudioUnit) {
        reloadAudioUnit.Stop();
        reloadAudioUnit = {};
      }
    }
  }
}

void PlayerVehicle::UpdateFade(float dt) {
  // Once the time is reached, the flag and timer are reset before EnterHideState turns the alert
  // off, so the fade ends exactly once.
  if (!isEnterHiding || enterHideTimer >= enterHideTime) return;
  enterHideTimer += dt;
  SetBodyMaterial(graduallyHideMaterial, BattleRules::FadeAlpha(enterHideTimer, enterHideTime));
  if (enterHideTimer >= enterHideTime) {
    isEnterHiding = false;
    enterHideTimer = 0;
    EnterHideState();
  }
}

// ---- ramming ------------------------------------------------------------------------------------

void PlayerVehicle::OnCollisionEnter(const Ember::Collision& collision) {
  PlayAt(audioBulletFlyby, GetTransform().Position());
  Ember::GameObject* other = collision.gameObject;
  if (!other) return;
  int layer = other->Layer();
  // An enemy shell only explodes; it neither counts as ramming nor gives the vehicle away.
  if (layer == StringManager::bulletEnemyLayerIndex) {
    if (auto* shell = other->GetComponent<IRamExplodes>()) shell->ExplodeOnVehicle();
    return;
  }
  if (layer != StringManager::buildingLayerIndex && layer != StringManager::enemyLayerIndex &&
      layer != StringManager::enemyVehLayerIndex)
    return;
  auto* target = other->GetComponent<IRamTarget>();
  if (!target) return;
  // The direction is dropped and the speed cut to a whole number: -7.8 is passed on as 7.
  target->OnRammedByPlayer(static_cast<int>(std::fabs(vehicleSpeed)), collision.contact.point);
  FightManager* fight = Fight();
  if (fight && !fight->IsEnemyAlerted()) {
    fight->SetIsEnemyAlerted(true);
    ExitHideState();
  }
}

// ---- leads --------------------------------------------------------------------------------------

Ember::Vec3 PlayerVehicle::GetNextVehicleTargetPos(float lerp) const {
  Ember::Vec3 offset = hitTarget.Get() ? hitTarget.Get()->GetTransform().LocalPosition() : Ember::Vec3{};
  Ember::SplineFollower* follower = splineFollower.Get();
  if (!follower || !follower->path.Get()) return GetTransform().Position() + offset;
  // Distance covered in lerp frames at the current speed: 5 * 0.02 s * 10 = 1. A standing vehicle
  // has a follower speed of 0 and so no lead.
  float ahead = std::fabs(follower->speed) * GetEngine().GetTime().DeltaTime() * lerp;
  return follower->LookAhead(ahead) + offset;
}

// Only reports the slower speed while firing; vehicleSpeed and the follower are not changed.
float PlayerVehicle::GetOriginSpeed() const {
  return isFiring ? originalSpeed / BattleRules::kFiringSlowdown : originalSpeed;
}

}  // namespace Vesmark
