#pragma once
// Reward items of the challenge levels, the endless kill bonuses and gift bags.
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "game/core/config/ConfigEnums.h"

namespace Vesmark {

class ConfigReader;

struct BonusItem {
  ShopItemType itemType = ShopItemType::武器;
  int itemCount = 0;
  int itemId = 0;  // 1-based weapon or equipment id, when the type is one of those
  FragmentType fragmentType = FragmentType::轻型武器碎片;  // when the type is 碎片
};

// The reward of one challenge level.
struct ChallengeBonusItemList {
  BonusGrade bonusGrade = BonusGrade::普通;
  std::vector<BonusItem> bonusItems;
};

// One endless kill bonus: claimable once the lifetime endless kills reach `killCount`.
struct EndlessBonusItemList {
  int killCount = 0;
  BonusGrade bonusGrade = BonusGrade::普通;
  std::vector<BonusItem> bonusItems;
};

void ReadConfig(ConfigReader& r, const nlohmann::json& j, BonusItem& out);
void ReadConfig(ConfigReader& r, const nlohmann::json& j, ChallengeBonusItemList& out);
void ReadConfig(ConfigReader& r, const nlohmann::json& j, EndlessBonusItemList& out);

}  // namespace Vesmark
