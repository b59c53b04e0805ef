#pragma once
// A gift bag of the shop. Nothing in the game creates or sells one; the record exists because the
// saved state carries the list (and the save, each bag's bought count). The shop nests it as
// `ShopManager::GiftBag` and aliases this one (`using GiftBag = Vesmark::GiftBag;`).
#include <string>
#include <vector>

#include "game/core/config/BonusItem.h"

namespace Vesmark {

struct GiftBag {
  std::string bagName;
  std::vector<BonusItem> bonusItems;
  int showAreaID = 0;  // chapter in which the bag would be offered
  int canBuyCount = 0;
  int buyCount = 0;
};

}  // namespace Vesmark
