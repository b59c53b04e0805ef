#pragma once
// One daily-shop slot: the template (type, buy mode, purchases per refresh, discount range) and
// the state each refresh fills in (the drawn definition, its discount and price). The shop nests
// this record as `ShopManager::DailyShopItem`; it is defined here at namespace level so the
// configuration can hold the templates before the shop exists, and the shop aliases it
// (`using DailyShopItem = Vesmark::DailyShopItem;`).
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "game/core/config/ConfigEnums.h"
#include "game/core/config/EquipData.h"
#include "game/core/config/FragmentData.h"
#include "game/core/config/WeaponData.h"

namespace Vesmark {

class ConfigReader;

struct DailyShopItem {
  // Template.
  ShopItemType itemType = ShopItemType::武器;  // 武器, 装备, 碎片 or 随机军备资源
  BuyMode buyMode = BuyMode::广告;             // 广告 for a video, anything else for gold
  int everyRefreshCount = 0;                   // purchases per refresh
  int itemCount = 0;                           // fragments per purchase of a fragment offer
  int minDiscount = 0;                         // percent, for gold offers
  int maxDiscount = 0;

  // Filled at each refresh; a template read from content leaves these at their defaults.
  std::string currentName;
  int restCount = 0;
  float currentDiscount = 0;
  int currentPrice = 0;
  int itemDataId = 0;
  FragmentData fragmentData;
  WeaponData weaponData;
  EquipData equipmentData;
  EquipSlotType equipType = EquipSlotType::装甲;
};

// Reads the template fields only; the state is the shop's.
void ReadConfig(ConfigReader& r, const nlohmann::json& j, DailyShopItem& out);

}  // namespace Vesmark
