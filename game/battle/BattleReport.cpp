/*
 * Turns a FightManager's state into JSON through its getters, without changing the battle. A null
 * manager gives JSON null.
 */
#include "game/battle/BattleReport.h"

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "game/battle/FightManager.h"

namespace Vesmark {

nlohmann::json BattleReport(const FightManager* manager) {
  if (!manager) return nullptr;
  const char* outcome = "running";
  // FightManager stores 0 hit points on a defeat and passes the victory test only with some left,
  // so at game over 12 left reads as "victory" and 0 as "defeat".
  if (manager->IsGameOver()) outcome = manager->CurrentVehicleHp() > 0 ? "victory" : "defeat";
  nlohmann::json level{
      {"scene", manager->GetGameObject().GetScene() ? manager->GetGameObject().GetScene()->Name() : ""},
      {"type", EnumName(manager->CurrentLevelType())}};
  return {
      {"level", level},
      {"alert", manager->IsEnemyAlerted()},
      {"enemyCount", manager->EnemyCount()},
      {"enemyKillCount", manager->EnemyKillCount()},
      {"vehicleCount", manager->VehicleCount()},
      {"vehicleDestroyCount", manager->VehicleDestroyCount()},
      {"vehicleHp", manager->CurrentVehicleHp()},
      {"vehicleMaxHp", manager->currentVehicleData.GetVehicleMaxHp()},
      {"gameOver", manager->IsGameOver()},
      {"outcome", outcome},
  };
}

const FightManager* LiveFightManager() { return FightManager::Current(); }

}  // namespace Vesmark
