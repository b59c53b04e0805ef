#pragma once
// The bar maxima of the vehicle attributes and of the weapon upgrade gains. Both lists are read
// by the enumeration's value, so entry i describes member i.
#include <nlohmann/json_fwd.hpp>

#include "game/core/config/ConfigEnums.h"

namespace Vesmark {

class ConfigReader;

struct MaxVehicleUpgradeItem {
  UpgradeAttributeType upgradeType = UpgradeAttributeType::结构强度;
  int maxValue = 0;
};

struct MaxWeaponUpgradeItem {
  UpgradeType upgradeItemType = UpgradeType::威力;
  int maxUpgradeItemValue = 0;
};

void ReadConfig(ConfigReader& r, const nlohmann::json& j, MaxVehicleUpgradeItem& out);
void ReadConfig(ConfigReader& r, const nlohmann::json& j, MaxWeaponUpgradeItem& out);

}  // namespace Vesmark
