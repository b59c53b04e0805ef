#pragma once
// Undiscounted gold prices of daily-shop weapons and equipment of one rarity.
#include <nlohmann/json_fwd.hpp>

#include "game/core/config/ConfigEnums.h"

namespace Vesmark {

class ConfigReader;

struct DifferentRarityArmamentPrice {
  ItemRarity rarity = ItemRarity::普通;
  int weaponPrice = 0;
  int equipmentPrice = 0;
};

void ReadConfig(ConfigReader& r, const nlohmann::json& j, DifferentRarityArmamentPrice& out);

}  // namespace Vesmark
