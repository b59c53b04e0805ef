#pragma once
// The main campaign: chapters (fight areas) of levels. Chapters and levels are addressed by their
// 0-based positions; several levels may share a scene and differ by their difficulty list.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/core/config/ConfigEnums.h"

namespace Vesmark {

class ConfigReader;

// Raises one enemy attribute by a percent for the whole level.
struct LevelDifficulty {
  LevelDifficultyType difficultyType = LevelDifficultyType::生命增加;
  float increasePercent = 0;
};

struct LevelData {
  std::string levelSceneName;
  std::string levelName;
  int mainLvPointId = 0;  // analytics id
  int passGoldCoin = 0;
  int passDevelopPoint = 0;
  ItemRarity minLevelSupplyRarity = ItemRarity::普通;  // the supply rarities the level offers
  ItemRarity maxLevelSupplyRarity = ItemRarity::普通;
  std::vector<LevelDifficulty> levelDifficultyList;
};

struct FightAreaData {
  std::string fightAreaName;
  FightAreaGrade fightAreaGrade = FightAreaGrade::简单;
  std::string fightAreaProfile;  // sprite
  std::vector<LevelData> levelDataList;
};

void ReadConfig(ConfigReader& r, const nlohmann::json& j, LevelDifficulty& out);
void ReadConfig(ConfigReader& r, const nlohmann::json& j, LevelData& out);
void ReadConfig(ConfigReader& r, const nlohmann::json& j, FightAreaData& out);

}  // namespace Vesmark
