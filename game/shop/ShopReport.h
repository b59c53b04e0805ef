#pragma once
// The shop and the daily rewards as the run's report shows them (the "shop" and "dailyRewards"
// keys of the "state" section): the draw pool and its counters, each daily offer and coin-shop
// entry with what is left of it, the refresh countdown, the sign-in of this week, both balances,
// the idle pot and the chapter flags, so a scenario can check a purchase or a claim from outside.
// Null without a manager.
#include <nlohmann/json.hpp>

namespace Vesmark {

class ShopManager;
class SundryManager;

nlohmann::json ShopReport(const ShopManager* manager);
nlohmann::json DailyRewardsReport(const SundryManager* manager);
// The live run's managers, through the hub; none before the log-in.
const ShopManager* LiveShopManager();
const SundryManager* LiveSundryManager();

}  // namespace Vesmark
