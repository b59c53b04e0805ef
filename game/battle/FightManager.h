#pragma once
// The hub of one battle, one per level scene: it registers itself as GameManager::fightManager
// when it is created and goes with its scene. It owns the battle copy of the vehicle in use (only
// its hit points go back, through the level flow), makes the player vehicle on its track, holds
// the battle-wide enemy alert, the enemy multipliers and registry, the counts behind the victory
// test, the player's hit points with defence and bomb immunity, pause and game over, the
// camera-shake budget and the scene containers battle objects go under.
//
// Guarantees: every write of the alert is published, also one that does not change it; after game
// over the hit points ignore every change and the victory test never passes; the hit points never
// go below 0; the shake count never goes below 0.
//
// Content fields: targetArea, enemyBaseCenter ({"ref"} objects), navMeshSurface ({"ref"} a
// NavMeshSurface), playerVehicleSpline ({"ref"} a SplinePath), navRefreshInterval, enemyBaseRadius,
// audioBGM, maxImpulseCount, impulseReduceTime, impulseAmplitude, fragmentMaxCount,
// fragmentPoolCapacity, particlePoolCapacity, enemyHpMul, enemyAtkMul, enemyASMul.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/events/Subject.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/track/SplinePath.h"
#include "game/core/config/ConfigEnums.h"
#include "game/core/hub/HubManagers.h"
#include "game/core/save/PlayerVehicleData.h"

namespace Ember {
template <typename T>
class FieldList;
class GameObject;
}  // namespace Ember

namespace Vesmark {

class PlayerVehicle;

class FightManager : public Ember::Component, public IFightManager {
  EMBER_COMPONENT(FightManager)

 public:
  static void Fields(Ember::FieldList<FightManager>& f);

  // The loaded level's manager, the one GameManager::fightManager points at; the battle's own
  // classes find it here, so a level scene also plays when it is loaded without the start scene.
  static FightManager* Current() { return current.Get(); }

  // Container names, looked up among the manager's children.
  static constexpr const char* kPlayerAreaName = "Player Area";
  static constexpr const char* kDebrisAreaName = "Debris Area";
  static constexpr const char* kWaitDestroyAreaName = "Wait Destroy Area";
  static constexpr const char* kFxAreaName = "FX Area";
  static constexpr const char* kBulletAreaName = "Bullet Area";
  static constexpr const char* kExplosiveAreaName = "Explosive Area";
  static constexpr const char* kTargetChildName = "target";

  // ---- settings ----
  Ember::Ref<Ember::GameObject> targetArea;
  Ember::Ref<Ember::NavMeshSurface> navMeshSurface;
  float navRefreshInterval = 2;
  float enemyBaseRadius = 10;
  Ember::Ref<Ember::GameObject> enemyBaseCenter;
  Ember::Ref<Ember::SplinePath> playerVehicleSpline;
  std::string audioBGM;
  int maxImpulseCount = 5;
  float impulseReduceTime = 1;
  float impulseAmplitude = 1;
  int fragmentMaxCount = 500;
  int fragmentPoolCapacity = 30;
  int particlePoolCapacity = 30;
  float enemyHpMul = 1;
  float enemyAtkMul = 1;
  float enemyASMul = 1;

  // ---- battle state ----
  PlayerVehicleData currentVehicleData;
  Ember::Ref<PlayerVehicle> playerVehicleGo;
  std::vector<Ember::Ref<Ember::GameObject>> enemyList;
  Ember::Vec3 playerAimDir;
  float impulseReduceTimer = 0;
  float navRefreshTimer = 0;
  Ember::Ref<Ember::GameObject> explosiveArea;

  Ember::Subject<bool> event_EnemyAlerted;
  Ember::Subject<bool> event_EnemyStrengthen;  // the value carries nothing
  Ember::Subject<bool> event_updateNaveMesh;   // likewise

  // ---- properties ----
  bool IsEnemyAlerted() const { return isEnemyAlerted; }
  void SetIsEnemyAlerted(bool value) override;
  bool IsGameOver() const override { return isGameOver; }
  void SetIsGameOver(bool value) override;
  bool IsGamePaused() const { return isGamePaused; }
  void SetIsGamePaused(bool value) override;
  bool IsGameStart() const { return isGameStart; }
  void SetIsGameStart(bool value) { isGameStart = value; }
  int CurrentVehicleHp() const override { return currentVehicleData.curHp; }
  void SetCurrentVehicleHp(int value) override;
  int EnemyCount() const { return enemyCount; }
  void SetEnemyCount(int value);
  int EnemyKillCount() const { return enemyKillCount; }
  void SetEnemyKillCount(int value);
  int VehicleCount() const { return vehicleCount; }
  void SetVehicleCount(int value) { vehicleCount = value; }
  int VehicleDestroyCount() const { return vehicleDestroyCount; }
  void SetVehicleDestroyCount(int value);
  int CurImpulseCount() const { return curImpulseCount; }
  void SetCurImpulseCount(int value);
  bool IsFiring() const;
  void SetIsFiring(bool value);
  PlayerVehicle* PlayerVehicleGO() const { return playerVehicleGo.Get(); }
  void SetPlayerVehicleGO(PlayerVehicle* vehicle);
  // Where enemies aim: the vehicle's child "target"; none without a vehicle.
  Ember::GameObject* EnemyHitTarget() const;
  Ember::Vec3 PlayerAimDir() const { return playerAimDir; }
  void SetPlayerAimDir(Ember::Vec3 value) { playerAimDir = value; }
  LevelType CurrentLevelType() const { return levelType; }
  bool IsEndless() const { return levelType == LevelType::无尽挑战; }

  // ---- what the level flow asks when a battle ends, is left or goes on after a revival ----
  PlayerVehicleData& CurrentVehicleData() override { return currentVehicleData; }
  void StopPlayerVehicle() override;
  void CloseImpulse() override;
  void CloseFire() override;
  // The in-battle supplies are not built yet, so no level offers a revival buff.
  const LevelSupplyData* RollReviveBuff() override { return nullptr; }
  void Revive() override;
  // The endless mode's pay is not built yet: an endless run earns nothing so far.
  int EndlessGoldCoin() const override { return 0; }
  int EndlessDevelopPoint() const override { return 0; }

  // ---- operations ----
  void TakeDamage(int damage, bool isExplosive);
  void IgnoreEnemyPhysic(bool isIgnore) override;
  void AddEnemy(Ember::GameObject* enemy);
  void RemoveEnemy(Ember::GameObject* enemy);
  // The first registered enemy's position raised by [0.5, 3]; the base centre when none is left.
  Ember::Vec3 GetRandomEnemyPos();
  bool GetIsGenerateImpulse() const { return curImpulseCount <= maxImpulseCount; }
  float GetImpulseGain() const;
  void UpdateNavMesh();
  void DelayInvokeUpdateNav();
  void DelayNoticeEnemyStrengthen();
  void GameStartDoPoint();
  // Debug: the weapon of catalogue id `id` replaces the first mounted weapon.
  void OnClickSwitchWeapon(const std::string& id);

  Ember::GameObject* PlayerArea();
  Ember::GameObject* DebrisArea();
  Ember::GameObject* WaitDestroyArea();
  Ember::GameObject* FxArea();
  Ember::GameObject* BulletArea();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void GenerateVehicle();
  void CheckLevelPassed();
  Ember::GameObject* Container(Ember::Ref<Ember::GameObject>& cache, const char* name);
  void ApplyShakeGain(float gain);

  bool isEnemyAlerted = false;
  bool isGameStart = false;
  bool isGamePaused = false;
  bool isGameOver = false;
  int enemyCount = 0;
  int enemyKillCount = 0;
  int vehicleCount = 0;
  int vehicleDestroyCount = 0;
  int curImpulseCount = 0;
  LevelType levelType = LevelType::主线关卡;
  Ember::Ref<Ember::GameObject> playerArea, debrisArea, waitDestroyArea, fxArea, bulletArea;
  static inline Ember::Ref<FightManager> current;
};

}  // namespace Vesmark
