#pragma once
// Lucky-draw pools, chained: enough draws in one pool move the player to the next, which has
// better rates. A pool's id is its 1-based position in GlobalData::drawPoolList.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/config/ConfigEnums.h"

namespace Vesmark {

class ConfigReader;

// One rarity with its chance in percent. Rate lists are read in their written order.
struct DrawItem {
  ItemRarity itemRarity = ItemRarity::普通;
  float drawRate = 0;
};

struct DrawPool {
  int drawPoolID = 0;
  std::string drawPoolName;
  Ember::Color bgColor = Ember::Color::Clear();
  Ember::Color textColor = Ember::Color::Clear();
  int buyCount1 = 0;                // draws bought by the first button (priced as one draw)
  int buyCount2 = 0;                // and by the second (priced as the multi-draw)
  int drawCost = 0;                 // gold per draw
  float multiDrawCostDiscount = 0;  // percent of the full price a multi-draw costs
  int randomFragCount = 0;          // random fragments given per draw
  int smallDrawTimes = 0;           // guarantee periods in draws; 0 switches one off
  int bigDrawTimes = 0;
  ItemRarity smallDrawRarity = ItemRarity::普通;
  ItemRarity bigDrawRarity = ItemRarity::普通;
  int upgradeDrawCount = 0;  // draws in this pool before moving on to the next
  std::vector<DrawItem> drawItemList;
};

void ReadConfig(ConfigReader& r, const nlohmann::json& j, DrawItem& out);
void ReadConfig(ConfigReader& r, const nlohmann::json& j, DrawPool& out);

}  // namespace Vesmark
