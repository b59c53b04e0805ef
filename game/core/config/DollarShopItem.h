#pragma once
// One coin-shop entry: gold or development points sold for gold, for a rewarded video or for
// dollars (granted at once; there is no payment service). The shop nests this record as
// `ShopManager::DollarShopItem`; it is defined here at namespace level so the configuration can
// hold the templates before the shop exists, and the shop aliases it
// (`using DollarShopItem = Vesmark::DollarShopItem;`).
#include <nlohmann/json_fwd.hpp>

#include "game/core/config/ConfigEnums.h"

namespace Vesmark {

class ConfigReader;

struct DollarShopItem {
  BuyMode buyMode = BuyMode::广告;
  CurrencyType giveType = CurrencyType::金币;
  int giveCount = 0;
  int everyDayAdCount = 0;  // video purchases allowed per refresh
  float price = 0;          // in gold or in dollars, by buyMode
  int restAdCount = 0;      // video purchases left (live state)
};

void ReadConfig(ConfigReader& r, const nlohmann::json& j, DollarShopItem& out);

}  // namespace Vesmark
