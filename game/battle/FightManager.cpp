/*
 * Runs a battle from setup to victory or defeat. Awake registers the manager and prepares
 * navigation; Start copies the vehicle data, reads the level type, puts the vehicle on its track
 * and sums the enemy multipliers. From then on the setters carry the logic: TakeDamage leads to
 * SetCurrentVehicleHp, which can lose the battle, while the kill and destroy counts lead to
 * CheckLevelPassed, which can win it. Both ends go through SetIsGameOver before the level flow is
 * called. Update only drives the navigation and camera-shake timers.
 */
#include "game/battle/FightManager.h"

#include <charconv>
#include <string>

#include "engine/camera/Impulse.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/InputField.h"
#include "game/armament/EquipmentManager.h"
#include "game/battle/BattleRules.h"
#include "game/battle/BattleViews.h"
#include "game/battle/PlayerVehicle.h"
#include "game/battle/PlayerWeapon.h"
#include "game/core/hub/GameManager.h"
#include "game/core/save/DataManager.h"
#include "game/core/ui-root/UIGame.h"
#include "game/foundation/audio/AudioData.h"
#include "game/foundation/base/StringManager.h"
#include "game/foundation/sdk/SDKManager.h"

namespace Vesmark {

namespace {

constexpr float kStrengthenDelay = 0.2f;
constexpr float kFirstNavUpdateDelay = 0.5f;
constexpr float kNavNoticeDelay = 0.1f;

// Null without a hub or a level manager, so callers test the result and fall back to their
// defaults.
ILevelManager* Levels() {
  GameManager* hub = GameManager::Instance();
  return hub ? hub->levelManager.Get() : nullptr;
}

std::string PointId(int id) { return std::to_string(id); }

// A level scene loaded without the start scene (a designer's look at it) has no owned vehicle to
// copy: it fights with the catalogue's first vehicle as a new player gets it, without rolls.
PlayerVehicleData StandInVehicle() {
  const GlobalData& config = DataManager::GlobalData();
  const VehicleData* definition = config.FindVehicle(config.initialVehicle.vehicleId);
  // The default record returned here is caught later by GenerateVehicle, which tests vehicleData
  // before using it.
  if (!definition) return {};
  Ember::Log::Info("FightManager: no equipment manager in this run; the battle uses vehicle " +
                   std::to_string(definition->vehicleId) + " (GlobalData.initialVehicle) with its default weapons");
  PlayerVehicleData v;
  v.vehicleDataId = definition->vehicleId;
  v.vehicleData = definition;
  v.weaponSlotList = definition->weaponSlotList;
  v.curHp = definition->vehicleHp;
  for (int id : definition->defaultWeaponDataIdList) {
    const WeaponData* w = config.FindWeapon(id);
    // An id missing from the catalogue is skipped and leaves no gap, so the weapons after it move
    // up one place in equipWeaponList.
    if (!w) continue;
    PlayerWeaponData record;
    record.weaponID = w->weaponId;
    record.weaponData = w;
    // Every upgrade line of the definition starts at level 1.
    for (const UpgradeWeaponItem& line : w->upgradeWeaponItemList)
      record.upgradeItemLvList.push_back({line.upgradeItemType, 1});
    v.equipWeaponList.push_back(record);
  }
  return v;
}

}  // namespace

// The strings are the keys that level content uses, so renaming one means changing the content
// with it, while the member behind it can be renamed freely.
void FightManager::Fields(Ember::FieldList<FightManager>& f) {
  f.Add("targetArea", &FightManager::targetArea)
      .Add("navMeshSurface", &FightManager::navMeshSurface)
      .Add("navRefreshInterval", &FightManager::navRefreshInterval)
      .Add("enemyBaseRadius", &FightManager::enemyBaseRadius)
      .Add("enemyBaseCenter", &FightManager::enemyBaseCenter)
      .Add("playerVehicleSpline", &FightManager::playerVehicleSpline)
      .Add("audioBGM", &FightManager::audioBGM)
      .Add("maxImpulseCount", &FightManager::maxImpulseCount)
      .Add("impulseReduceTime", &FightManager::impulseReduceTime)
      .Add("impulseAmplitude", &FightManager::impulseAmplitude)
      .Add("fragmentMaxCount", &FightManager::fragmentMaxCount)
      .Add("fragmentPoolCapacity", &FightManager::fragmentPoolCapacity)
      .Add("particlePoolCapacity", &FightManager::particlePoolCapacity)
      .Add("enemyHpMul", &FightManager::enemyHpMul)
      .Add("enemyAtkMul", &FightManager::enemyAtkMul)
      .Add("enemyASMul", &FightManager::enemyASMul);
}

// ---- creation and the battle start --------------------------------------------------------------

void FightManager::Awake() {
  current = this;
  if (GameManager* hub = GameManager::Instance()) hub->fightManager.Set(this, this);
  // This first call builds the mesh if the surface has no data yet. Start schedules another pass
  // for after the vehicle has been created.
  UpdateNavMesh();
  if (Ember::GameObject* child = GetGameObject().Find(kExplosiveAreaName)) explosiveArea = child;
}

// The order matters: the battle copy must exist before GenerateVehicle and GameStartDoPoint read
// it, and levelType must be set before the IsEndless tests here and in GenerateVehicle.
void FightManager::Start() {
  SetIsGameStart(true);
  // The battle copy: a value copy, whose lists are the copy's own, so nothing done in battle
  // reaches the owned vehicle.
  GameManager* hub = GameManager::Instance();
  auto* equipment = hub ? dynamic_cast<EquipmentManager*>(hub->equipmentManager.Get()) : nullptr;
  if (equipment)
    currentVehicleData = equipment->GetCurrentVehicleData();
  else
    currentVehicleData = StandInVehicle();
  // Without a level manager levelType keeps its initial value, the main-line type, so the battle
  // is not endless and can be won by the counts.
  if (ILevelManager* levels = Levels()) levelType = levels->CurLevelType();

  IGameHud* page = FindGamePage(GetEngine());
  if (page) page->InitGamePageUI();
  if (!audioBGM.empty())
    if (auto bgm = AudioData::Find(audioBGM)) bgm->Play(GetTransform().Position());
  if (IBattleFlow* flow = FindBattleFlow()) flow->EnterGameSceneSetting();
  GenerateVehicle();
  if (page)
    page->UpdateGamePageUI(currentVehicleData.curHp, currentVehicleData.GetVehicleMaxHp(),
                           currentVehicleData.immuneBombCount);
  // Matches the initial unalerted state by setting the same layer pair as
  // SetIsEnemyAlerted(false), but without publishing an alert event.
  IgnoreEnemyPhysic(true);

  // The sum starts from the content's own multipliers, and percentages add up rather than
  // compound: enemyHpMul 1 with entries of 50 and 20 ends at 1.7, not 1.8. The results go back
  // into the same fields, so this must run only once per battle.
  BattleRules::EnemyMultipliers m{enemyHpMul, enemyAtkMul, enemyASMul};
  if (ILevelManager* levels = Levels()) {
    if (const std::vector<LevelDifficulty>* list = levels->GetCurLvDifficultyList())
      BattleRules::AddDifficulty(m, *list);
  }
  enemyHpMul = m.hp;
  enemyAtkMul = m.atk;
  enemyASMul = m.as;

  // The endless spawner comes with the endless mode; other levels strengthen their enemies once.
  if (!IsEndless()) Invoke("DelayNoticeEnemyStrengthen", kStrengthenDelay, [this] { DelayNoticeEnemyStrengthen(); });
  GameStartDoPoint();

  // The registry is rebuilt from the direct children of targetArea; an enemy added earlier through
  // AddEnemy stays only if it is one of them.
  enemyList.clear();
  if (Ember::GameObject* area = targetArea.Get())
    for (int i = 0; i < area->ChildCount(); ++i) enemyList.emplace_back(area->Child(i));

  if (UIGame* ui = UIGame::Instance())
    if (Ember::InputField* field = ui->switchWeaponIF.Get())
      field->onEndEdit.AddListener(*this, [this](const std::string& text) { OnClickSwitchWeapon(text); });
  Invoke("UpdateNavMesh", kFirstNavUpdateDelay, [this] { UpdateNavMesh(); });
}

// Either early return leaves the battle without a player vehicle, which is why the other methods
// test PlayerVehicleGO() before using it.
void FightManager::GenerateVehicle() {
  const VehicleData* definition = currentVehicleData.vehicleData;
  if (!definition) {
    Ember::Log::Warning("FightManager: the battle has no vehicle in use to put on the track");
    return;
  }
  Ember::GameObject* object = GetEngine().GetResources().Instantiate(definition->vehiclePrefab, PlayerArea());
  auto* vehicle = object ? object->GetComponent<PlayerVehicle>() : nullptr;
  if (!vehicle) {
    Ember::Log::Warning("FightManager: template \"" + definition->vehiclePrefab + "\" of vehicle " +
                        std::to_string(definition->vehicleId) + " has no PlayerVehicle");
    return;
  }
  // Must come before ApplyShakeGain below, which reaches the shake listener through this
  // reference.
  SetPlayerVehicleGO(vehicle);
  Ember::SplinePath* track = playerVehicleSpline.Get();
  vehicle->InitVehicle(currentVehicleData, track);
  // The position has to be set before the facing is worked out, because toBase is measured from
  // it.
  if (track && track->ControlPointCount() > 0) object->GetTransform().SetPosition(track->ControlPoint(0));
  if (Ember::GameObject* base = enemyBaseCenter.Get()) {
    Ember::Vec3 toBase = base->GetTransform().Position() - object->GetTransform().Position();
    // A vehicle practically on the base centre has no usable direction; right stays zero and the
    // rotation is left alone. Otherwise a base along +X gives a forward of +Z, and a height
    // difference drops out because the cross product with the up axis is horizontal.
    Ember::Vec3 right = toBase.Length() > 1e-5f ? toBase.Normalized() : Ember::Vec3{};
    // The vehicle's right side faces the base: forward is the right axis turned a quarter left.
    if (right.Length() > 0)
      object->GetTransform().SetRotation(Ember::Quat::LookRotation(Ember::Vec3::Cross(right, Ember::Vec3::Up())));
  }
  // No shake has been counted yet, so the listener starts at the full amplitude.
  ApplyShakeGain(impulseAmplitude);
  if (IsEndless())
    if (PlayerWeapon* turret = vehicle->GetPlayerWeapon()) turret->closeRotateLimit = true;
}

void FightManager::OnDestroy() {
  GameManager* hub = GameManager::Instance();
  // The slot is emptied only while it still points here, so a manager that has registered since
  // then is not wiped out by the old one going away.
  if (hub && hub->fightManager.Get() == this) hub->fightManager.Set(nullptr, nullptr);
}

// ---- properties ---------------------------------------------------------------------------------

void FightManager::SetIsEnemyAlerted(bool value) {
  // The flag is written before the event goes out, so a subscriber reading IsEnemyAlerted() sees
  // the new value. The layer collision follows after the subscribers: on while alerted, ignored
  // otherwise.
  isEnemyAlerted = value;
  event_EnemyAlerted.OnNext(value);
  Ember::Physics::IgnoreLayerCollision(StringManager::enemyLayerIndex, StringManager::enemyVehLayerIndex, !value);
}

// Setting true also drops the alert and stops the firing; setting false only clears the flag and
// restores neither.
void FightManager::SetIsGameOver(bool value) {
  isGameOver = value;
  if (!value) return;
  SetIsEnemyAlerted(false);
  if (PlayerVehicle* vehicle = PlayerVehicleGO()) vehicle->SetIsFiring(false);
}

void FightManager::SetIsGamePaused(bool value) {
  isGamePaused = value;
  // Resuming sets the time scale to 1, whatever it was before the pause.
  GetEngine().GetTime().SetTimeScale(value ? 0.0f : 1.0f);
}

void FightManager::SetCurrentVehicleHp(int value) {
  if (isGameOver) return;
  PlayerVehicle* vehicle = PlayerVehicleGO();
  // The hit sound depends on the requested value, so an immortal player still hears hits that cost
  // nothing. Healing and revival are silent.
  if (value < currentVehicleData.curHp) {
    const std::string& sound = DataManager::PrefabCategory().playerHitUIAudioData;
    if (!sound.empty())
      if (auto hit = AudioData::Find(sound))
        hit->Play(vehicle ? vehicle->GetTransform().Position() : GetTransform().Position());
  }
  int maxHp = currentVehicleData.GetVehicleMaxHp();
  currentVehicleData.curHp = DataManager::GlobalData().playerImmortal ? maxHp : value;
  if (currentVehicleData.curHp <= 0) {
    // Game over is set and the hit points are put at 0 before LevelFail, so the flow finds a
    // finished battle. With 30 left, a loss of 45 asks for -15 and stores 0; later writes return
    // at the top until Revive clears the flag.
    SetIsGameOver(true);
    currentVehicleData.curHp = 0;
    if (IBattleFlow* flow = FindBattleFlow()) flow->LevelFail();
  }
  if (IGameHud* page = FindGamePage(GetEngine())) page->UpdateVehicleHpBarUI(currentVehicleData.curHp, maxHp);
}

// Changing the total does not run the victory test. Both counts start at 0 and would match, so
// testing here could end a battle before a kill.
void FightManager::SetEnemyCount(int value) {
  enemyCount = value;
  if (IGameHud* page = FindGamePage(GetEngine())) page->SetEnemyKillCount(enemyKillCount);
}

void FightManager::SetEnemyKillCount(int value) {
  enemyKillCount = value;
  if (IGameHud* page = FindGamePage(GetEngine())) page->SetEnemyKillCount(value);
  // Endless battles skip the test, so they never end by the counts, only when the hit points run
  // out.
  if (!IsEndless()) CheckLevelPassed();
}

void FightManager::SetVehicleDestroyCount(int value) {
  vehicleDestroyCount = value;
  if (IGameHud* page = FindGamePage(GetEngine())) page->SetVehicleDestroyCount(value);
  if (!IsEndless()) CheckLevelPassed();
}

void FightManager::SetCurImpulseCount(int value) {
  // Each change pushes a new gain to the listener. With the default limit of 5 and amplitude of 1,
  // three counted shakes give 1 - 3/8 = 0.625, and five or more silence the listener.
  curImpulseCount = value < 0 ? 0 : value;
  ApplyShakeGain(GetImpulseGain());
}

float FightManager::GetImpulseGain() const {
  return BattleRules::ImpulseGain(curImpulseCount, maxImpulseCount, impulseAmplitude);
}

void FightManager::ApplyShakeGain(float gain) {
  PlayerVehicle* vehicle = PlayerVehicleGO();
  if (Ember::ImpulseListener* listener = vehicle ? vehicle->impulseListener.Get() : nullptr) listener->SetGain(gain);
}

// The firing state lives on the vehicle, not here; without a vehicle this reads false and
// SetIsFiring does nothing.
bool FightManager::IsFiring() const {
  PlayerVehicle* vehicle = PlayerVehicleGO();
  return vehicle && vehicle->IsFiring();
}

void FightManager::SetIsFiring(bool value) {
  if (PlayerVehicle* vehicle = PlayerVehicleGO()) vehicle->SetIsFiring(value);
}

void FightManager::SetPlayerVehicleGO(PlayerVehicle* vehicle) {
  playerVehicleGo = vehicle;
  // The child is looked up once and kept on the vehicle, so EnemyHitTarget needs no search by
  // name.
  if (vehicle) vehicle->hitTarget = vehicle->GetGameObject().Find(kTargetChildName);
}

Ember::GameObject* FightManager::EnemyHitTarget() const {
  PlayerVehicle* vehicle = PlayerVehicleGO();
  return vehicle ? vehicle->hitTarget.Get() : nullptr;
}

// ---- hit points, counts and the end of the battle ----------------------------------------------

void FightManager::TakeDamage(int damage, bool isExplosive) {
  // An immunity charge swallows an explosive hit whole, before defence is considered, so even a
  // hit that defence would have stopped uses one up.
  if (isExplosive && currentVehicleData.immuneBombCount > 0) {
    --currentVehicleData.immuneBombCount;
    if (IGameHud* page = FindGamePage(GetEngine())) {
      page->SetImmuneBombCount(currentVehicleData.immuneBombCount);
      page->PopFightInfoTip(DataManager::PrefabCategory().defenseExplodeTip);
    }
    return;
  }
  // Defence is subtracted flat: 30 damage against 12 defence costs 18 hit points, and 10 damage
  // costs none and skips the hurt reaction.
  int through = damage - currentVehicleData.GetVehicleDef();
  if (through <= 0) return;
  SetCurrentVehicleHp(currentVehicleData.curHp - through);
  if (PlayerVehicle* vehicle = PlayerVehicleGO()) vehicle->HitHurt();
}

void FightManager::CheckLevelPassed() {
  // The counts must match exactly, for example 5 of 5 enemies and 2 of 2 vehicles, with hit points
  // left. The isGameOver test keeps LevelSuccess from being called twice for one battle.
  if (isGameOver || enemyKillCount != enemyCount || vehicleDestroyCount != vehicleCount ||
      currentVehicleData.curHp <= 0)
    return;
  SetIsGameOver(true);
  if (PlayerVehicle* vehicle = PlayerVehicleGO()) vehicle->DirectStopMove();
  // SetIsGameOver has already published false, so alert subscribers get it twice on a victory and
  // must tolerate the repeat.
  SetIsEnemyAlerted(false);
  if (IBattleFlow* flow = FindBattleFlow()) flow->LevelSuccess();
}

void FightManager::IgnoreEnemyPhysic(bool isIgnore) {
  Ember::Physics::IgnoreLayerCollision(StringManager::enemyLayerIndex, StringManager::enemyVehLayerIndex, isIgnore);
}

// ---- enemies, navigation, shakes ----------------------------------------------------------------

void FightManager::AddEnemy(Ember::GameObject* enemy) {
  // Duplicates are not filtered: an enemy added twice has two entries, and RemoveEnemy erases
  // both.
  if (enemy) enemyList.emplace_back(enemy);
}

void FightManager::RemoveEnemy(Ember::GameObject* enemy) {
  std::erase_if(enemyList, [enemy](const Ember::Ref<Ember::GameObject>& e) { return e.Get() == enemy; });
}

Ember::Vec3 FightManager::GetRandomEnemyPos() {
  // Destroyed entries read as none; the first live one is the automatic weapon's target.
  for (const auto& entry : enemyList) {
    if (Ember::GameObject* enemy = entry.Get()) {
      Ember::Vec3 p = enemy->GetTransform().Position();
      // Only the height is random: an enemy at y = 1 gives a point between 1.5 and 4, straight
      // above its position.
      p.y += GetEngine().GetRandom().Range(0.5f, 3.0f);
      return p;
    }
  }
  // Without a live enemy the point is not raised, and without a base centre either the manager's
  // own position serves.
  Ember::GameObject* base = enemyBaseCenter.Get();
  return base ? base->GetTransform().Position() : GetTransform().Position();
}

// The first pass builds the mesh and later ones update the existing data. The notice to
// subscribers follows after kNavNoticeDelay, even when no surface is set.
void FightManager::UpdateNavMesh() {
  if (Ember::NavMeshSurface* surface = navMeshSurface.Get()) {
    if (surface->HasData())
      surface->UpdateNavMesh();
    else
      surface->BuildNavMesh();
  }
  Invoke("DelayInvokeUpdateNav", kNavNoticeDelay, [this] { DelayInvokeUpdateNav(); });
}

void FightManager::DelayInvokeUpdateNav() { event_updateNaveMesh.OnNext(true); }

void FightManager::DelayNoticeEnemyStrengthen() { event_EnemyStrengthen.OnNext(true); }

void FightManager::Update() {
  float dt = GetEngine().GetTime().DeltaTime();
  // Enemies re-plan only while they hunt the player; a quiet battle keeps the timer where it is.
  if (!isGameOver && isEnemyAlerted) {
    // The timer keeps its value between alerts: with the default interval of 2 s, a battle that
    // went quiet at 1.5 s refreshes 0.5 s into the next alert.
    if (navRefreshTimer < navRefreshInterval) navRefreshTimer += dt;
    if (navRefreshTimer >= navRefreshInterval) {
      navRefreshTimer = 0;
      UpdateNavMesh();
    }
  }
  // One shake is forgotten per impulseReduceTime, and going through the setter raises the gain
  // again: at the defaults three shakes fade in about 3 s, the gain climbing from 0.625 through
  // 0.71 and 0.83 to 1.
  if (curImpulseCount > 0) {
    impulseReduceTimer += dt;
    if (impulseReduceTimer >= impulseReduceTime) {
      impulseReduceTimer = 0;
      SetCurImpulseCount(curImpulseCount - 1);
    }
  }
}

// ---- containers ---------------------------------------------------------------------------------

Ember::GameObject* FightManager::Container(Ember::Ref<Ember::GameObject>& cache, const char* name) {
  // Looks the child up again whenever the cached one is gone. The result is null if there is no
  // such child.
  if (!cache.Get()) cache = GetGameObject().Find(name);
  return cache.Get();
}

// Creates its container when it is missing, because the vehicle is instantiated under it. The
// other four areas are only looked up, so their callers must handle null.
Ember::GameObject* FightManager::PlayerArea() {
  if (Ember::GameObject* area = Container(playerArea, kPlayerAreaName)) return area;
  Ember::GameObject* made = GetEngine().CreateObject(kPlayerAreaName, &GetGameObject());
  made->GetTransform().SetPosition({0, 0, 0});
  playerArea = made;
  return made;
}

Ember::GameObject* FightManager::DebrisArea() { return Container(debrisArea, kDebrisAreaName); }
Ember::GameObject* FightManager::WaitDestroyArea() { return Container(waitDestroyArea, kWaitDestroyAreaName); }
Ember::GameObject* FightManager::FxArea() { return Container(fxArea, kFxAreaName); }
Ember::GameObject* FightManager::BulletArea() { return Container(bulletArea, kBulletAreaName); }

// ---- the start report and the debug weapon switch -----------------------------------------------

void FightManager::GameStartDoPoint() {
  // An id stays "0" where the battle has nothing to report: the level field of the other mode, an
  // empty weapon place or a weapon without a definition. Needs levelType and the battle copy, so
  // Start calls it after setting both.
  const GlobalData& config = DataManager::GlobalData();
  std::string mainLevel = "0", otherLevel = "0";
  if (levelType == LevelType::主线关卡) {
    if (ILevelManager* levels = Levels()) {
      // A negative index turns into a huge unsigned number and fails the bounds test below,
      // leaving the id at "0".
      std::size_t area = static_cast<std::size_t>(levels->CurrentAreaIndex());
      std::size_t level = static_cast<std::size_t>(levels->CurrentLevelIndex());
      if (area < config.FightAreaList.size() && level < config.FightAreaList[area].levelDataList.size())
        mainLevel = PointId(config.FightAreaList[area].levelDataList[level].mainLvPointId);
    }
  } else if (levelType == LevelType::无尽挑战) {
    otherLevel = PointId(config.endlessLevelData.levelPointId);
  }
  std::string weapons[3] = {"0", "0", "0"};
  for (std::size_t i = 0; i < 3 && i < currentVehicleData.equipWeaponList.size(); ++i)
    if (const WeaponData* w = currentVehicleData.equipWeaponList[i].weaponData) weapons[i] = PointId(w->weaponPointId);
  SDKManager::Instance().GameStart(mainLevel, otherLevel, weapons[0], weapons[1], weapons[2], "0",
                                   GameManager::GetCurTimeString());
}

void FightManager::OnClickSwitchWeapon(const std::string& id) {
  if (id.empty()) return;
  const GlobalData& config = DataManager::GlobalData();
  int value = 0;
  auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
  const WeaponData* definition = nullptr;
  // The whole text must be a number: "12" is looked up, while "12a" and " 12" are refused, because
  // from_chars stops at the letter and does not skip leading blanks.
  if (error == std::errc{} && end == id.data() + id.size()) definition = config.FindWeapon(value);
  if (!definition) {
    Ember::Log::Warning("FightManager: debug weapon switch ignores \"" + id + "\": not a weapon id 1.." +
                        std::to_string(config.allWeaponList.size()));
    return;
  }
  GameManager* hub = GameManager::Instance();
  auto* equipment = hub ? dynamic_cast<EquipmentManager*>(hub->equipmentManager.Get()) : nullptr;
  if (!equipment) {
    Ember::Log::Warning("FightManager: debug weapon switch needs the equipment manager to roll weapon " + id);
    return;
  }
  // A fresh record as a new weapon is rolled; its upgrade lines are the definition's own, so a
  // definition with fewer than four lines is never read past its end.
  PlayerWeaponData weapon = equipment->GetNewWeapon(*definition, false);
  // Only the battle copy changes. A vehicle without weapons gains its first one, otherwise the
  // first is overwritten and the others stay.
  if (currentVehicleData.equipWeaponList.empty())
    currentVehicleData.equipWeaponList.push_back(weapon);
  else
    currentVehicleData.equipWeaponList[0] = weapon;
  if (PlayerVehicle* vehicle = PlayerVehicleGO()) {
    // The vehicle is given the changed list before its current slot is applied, and the shoot mode
    // is then read from the current weapon, which need not be the replaced one. A weapon without a
    // definition keeps the old mode.
    vehicle->BindPlayerWeaponData(currentVehicleData.equipWeaponList);
    vehicle->ApplyCurrentWeaponSlot();
    vehicle->curShootMode =
        vehicle->CurWeaponData().weaponData ? vehicle->CurWeaponData().weaponData->shootMode : vehicle->curShootMode;
  }
}

// ---- the level flow's calls ----------------------------------------------------------------------

void FightManager::StopPlayerVehicle() {
  if (PlayerVehicle* vehicle = playerVehicleGo.Get()) {
    vehicle->StopLeftMove();
    vehicle->StopRightMove();
  }
}

void FightManager::CloseImpulse() {
  PlayerVehicle* vehicle = playerVehicleGo.Get();
  // Disables the listener without touching its gain or the shake count; Revive enables it again.
  if (Ember::ImpulseListener* listener = vehicle ? vehicle->impulseListener.Get() : nullptr)
    listener->SetEnabled(false);
}

void FightManager::CloseFire() {
  if (PlayerVehicle* vehicle = playerVehicleGo.Get()) vehicle->StopFire();
  SetIsFiring(false);
}

void FightManager::Revive() {
  // The battle goes on unalerted with full hit points, the vehicle hidden again with full
  // magazines; the shake listener listens again.
  SetIsEnemyAlerted(false);
  // Must come before the hit points are refilled, since SetCurrentVehicleHp ignores writes while
  // the game is over and the vehicle would stay at 0.
  isGameOver = false;
  SetCurrentVehicleHp(currentVehicleData.GetVehicleMaxHp());
  if (PlayerVehicle* vehicle = playerVehicleGo.Get()) {
    vehicle->ReviveVehicle();
    if (Ember::ImpulseListener* listener = vehicle->impulseListener.Get()) listener->SetEnabled(true);
  }
}

}  // namespace Vesmark
