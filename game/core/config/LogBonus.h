#pragma once
// Sign-in and chapter rewards: a week is seven days, a day (or a chapter) is a list of rewards.
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "game/core/config/ConfigEnums.h"

namespace Vesmark {

class ConfigReader;

struct LogBonus {
  BonusType bonusType = BonusType::金币;
  int count = 0;
  int weaponId = 0;  // 1-based, for 武器
  EquipSlotType equipType = EquipSlotType::装甲;
  int equipId = 0;                                         // 1-based, for 装备
  FragmentType fragmentType = FragmentType::轻型武器碎片;  // for 碎片
};

struct LogDayBonus {
  std::vector<LogBonus> logBonusList;
};

struct LogWeekBonus {
  std::vector<LogDayBonus> logDayBonusList;  // seven days, day 1 first
};

void ReadConfig(ConfigReader& r, const nlohmann::json& j, LogBonus& out);
void ReadConfig(ConfigReader& r, const nlohmann::json& j, LogDayBonus& out);
void ReadConfig(ConfigReader& r, const nlohmann::json& j, LogWeekBonus& out);

}  // namespace Vesmark
