/*
 * Builds JSON snapshots of the shop and the daily rewards straight from the managers' current
 * fields, without changing them. The two lookup functions reach the managers through the hub and
 * give null when there is none; the report functions accept that null, so a lookup's result can be
 * passed on unchecked. Enum values are written as names, which keeps the output readable and
 * independent of their numbers.
 */
#include "game/shop/ShopReport.h"

#include <string>

#include "game/core/hub/GameManager.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/PlayerData.h"
#include "game/shop/ShopManager.h"
#include "game/shop/SundryManager.h"

namespace Vesmark {

nlohmann::json ShopReport(const ShopManager* manager) {
  // A null pointer converts to the JSON value null, which a reader can tell from a shop with empty
  // lists.
  if (!manager) return nullptr;
  // Created as an array on purpose: a default-made value would stay null when there are no offers,
  // instead of [].
  nlohmann::json daily = nlohmann::json::array();
  for (const DailyShopItem& offer : manager->dailyShopItemList)
    daily.push_back({{"itemType", std::string(EnumName(offer.itemType))},
                     {"buyMode", std::string(EnumName(offer.buyMode))},
                     {"name", offer.currentName},
                     {"itemDataId", offer.itemDataId},
                     {"discount", offer.currentDiscount},
                     {"price", offer.currentPrice},
                     {"restCount", offer.restCount}});
  nlohmann::json coins = nlohmann::json::array();
  for (const DollarShopItem& entry : manager->dollarShopItemList)
    coins.push_back({{"buyMode", std::string(EnumName(entry.buyMode))},
                     {"giveType", std::string(EnumName(entry.giveType))},
                     {"giveCount", entry.giveCount},
                     {"price", entry.price},
                     {"restAdCount", entry.restAdCount}});
  return {
      {"curDrawPoolID", manager->curDrawPoolID},
      {"curTotalDrawCount", manager->curTotalDrawCount},
      {"curSmallDrawCount", manager->curSmallDrawCount},
      {"curBigDrawCount", manager->curBigDrawCount},
      {"dailyRefreshSeconds", manager->GetDailyRefreshSeconds()},
      {"dailyShop", std::move(daily)},
      {"coinShop", std::move(coins)},
  };
}

nlohmann::json DailyRewardsReport(const SundryManager* manager) {
  if (!manager) return nullptr;
  const PlayerData& data = DataManager::PlayerData();
  nlohmann::json week = nlohmann::json::array();
  // Picks the week whose id matches the player's current one. Without a match the array stays
  // empty; if two entries shared the id, the later one would be reported.
  for (const LogData& w : manager->logDataStateList)
    if (w.weekId == data.curWeekID) week = w.oneWeekLogState;
  return {
      {"curWeekID", data.curWeekID},
      {"curDayID", data.curDayID},
      {"curWeekBonusIndex", data.curWeekBonusIndex},
      {"weekSignIn", std::move(week)},
      {"todaySignedIn", manager->GetTodayIsSignIn()},
      {"curOffshoreCoin", manager->curOffshoreCoin},
      {"curHangUpCoin", manager->curHangUpCoin},
      {"hangUpPot", manager->GetHangUpCoinCount()},
      {"maxHangUpCoin", manager->GetMaxHangUpCoin()},
      {"chapterBonusGetStateList", manager->chapterBonusGetStateList},
  };
}

const ShopManager* LiveShopManager() {
  const GameManager* hub = GameManager::Instance();
  // The cast gives null both for an empty reference and for a component of another class.
  return hub ? dynamic_cast<const ShopManager*>(hub->shopManager.Get()) : nullptr;
}

const SundryManager* LiveSundryManager() {
  const GameManager* hub = GameManager::Instance();
  return hub ? dynamic_cast<const SundryManager*>(hub->sundryManager.Get()) : nullptr;
}

}  // namespace Vesmark
