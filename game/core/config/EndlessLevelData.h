#pragma once
// The endless mode: its first wave and how the waves grow harder over time and by kills.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/core/config/FightAreaData.h"

namespace Vesmark {

class ConfigReader;

struct EndlessWaveData {
  int waveEnemyNum = 0;
  float spawnNorEnemyRate = 0;  // percent
  float spawnEliteEnemyRate = 0;
  float spawnTopEnemyRate = 0;
  std::vector<LevelDifficulty> levelDifficultyList;
};

struct EndlessLevelData {
  std::string levelName;
  std::string levelProfile;  // sprite
  int levelPointId = 0;      // analytics id
  EndlessWaveData initWaveData;
  float passGoldMul = 0;  // pay per kill
  float passDevelopPointMul = 0;
  int maxWaveSpawnCount = 0;
  int maxSpawnEliteRate = 0;
  int maxSpawnTopRate = 0;
  // Growth every addDiffTimeInterval seconds.
  float addDiffTimeInterval = 0;
  float timeAddDiffPer = 0;
  float timeAddEliteRate = 0;
  float timeAddTopRate = 0;
  int timeAddSpawnCount = 0;
  // Growth every addDiffKills kills.
  int addDiffKills = 0;
  float killsAddDiffPer = 0;
  float killsAddEliteRate = 0;
  float killsAddTopRate = 0;
  int killsAddSpawnCount = 0;
};

void ReadConfig(ConfigReader& r, const nlohmann::json& j, EndlessWaveData& out);
void ReadConfig(ConfigReader& r, const nlohmann::json& j, EndlessLevelData& out);

}  // namespace Vesmark
