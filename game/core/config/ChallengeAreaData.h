#pragma once
// Chapter challenges: one area per early chapter, each of three levels with its own reward.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/core/config/BonusItem.h"
#include "game/core/config/ConfigEnums.h"
#include "game/core/config/FightAreaData.h"

namespace Vesmark {

class ConfigReader;

struct ChallengeLevelData {
  std::string challengeLevelName;
  std::string levelSceneName;
  std::string challengeLevelProfile;  // sprite
  int challengeLvPointId = 0;         // analytics id
  std::string levelIdName;            // short label on cards and in the battle HUD
  LevelGrade levelGrade = LevelGrade::G;
  std::vector<LevelDifficulty> levelDifficultyList;
  ChallengeBonusItemList bonusItem;
};

struct ChallengeAreaData {
  std::vector<ChallengeLevelData> levelDataList;
};

void ReadConfig(ConfigReader& r, const nlohmann::json& j, ChallengeLevelData& out);
void ReadConfig(ConfigReader& r, const nlohmann::json& j, ChallengeAreaData& out);

}  // namespace Vesmark
