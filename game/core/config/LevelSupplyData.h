#pragma once
// One battle supply buff: a percent bonus to one attribute of the player vehicle for the rest of
// a battle. Its text and icon come from the catalogue by its type.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "game/core/config/ConfigEnums.h"

namespace Vesmark {

class ConfigReader;
struct PrefabCategory;

struct LevelSupplyData {
  std::string levelSupplyName;
  int levelSupplyId = 0;
  LevelSupplyType levelSupplyType = LevelSupplyType::血量修正百分比;
  ItemRarity supplyRarity = ItemRarity::普通;
  float modifyPercent = 0;

  // PrefabCategory::buffDescriptionList[type] with every "x" replaced by modifyPercent in the
  // general number form (20, 12.5). The first forms read the live catalogue (ConfigService).
  std::string GetSupplyDescription() const;
  std::string GetSupplyDescription(const PrefabCategory& catalogue) const;
  // PrefabCategory::levelSupplyProfileList[type]: a sprite name.
  std::string GetSupplyProfile() const;
  std::string GetSupplyProfile(const PrefabCategory& catalogue) const;
};

void ReadConfig(ConfigReader& r, const nlohmann::json& j, LevelSupplyData& out);

}  // namespace Vesmark
