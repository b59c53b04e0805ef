// The daily shop and the coin shop as a player meets them: the refresh on its timer, discounts and
// prices, buying for gold and for a video, video rewards that arrive too late, the coin shop's
// three ways to pay, and offers whose rarity has no price entry.
#include <set>

#include "tests/game/shop/ShopTestSupport.h"

namespace Vesmark::Testing {
namespace {

using R = ItemRarity;

class DailyShopTest : public ShopTest {
 protected:
  // One daily template; every rarity priced 999 for weapons and equipment.
  void OneTemplate(DailyShopItem templ) {
    Global().initDailyShopItemList = {templ};
    for (auto& price : Global().armamentPriceList) {
      price.weaponPrice = 999;
      price.equipmentPrice = 999;
    }
  }
  // Equal bounds fix the discount, as in Gold(type, 30, 30); the tests of exact prices depend on
  // that.
  static DailyShopItem Gold(ShopItemType type, int minDiscount, int maxDiscount) {
    return {.itemType = type,
            .buyMode = BuyMode::金币,
            .everyRefreshCount = 2,
            .itemCount = 20,
            .minDiscount = minDiscount,
            .maxDiscount = maxDiscount};
  }
  // Looks the offer up on each call, so it shows the current one after a refresh. A reference held
  // across a refresh could refer to a replaced list. An empty list throws and fails the test.
  const DailyShopItem& Offer() { return shop->dailyShopItemList.at(0); }
  std::size_t Weapons() { return equipment->playerWeaponList.size(); }
};

TEST_F(DailyShopTest, TheShopRefreshesAfterItsIntervalOfPlayAndCountsDownTheRest) {
  Global().dailyShopRefreshInterval = 120;
  LogIn();
  const int generation = shop->ShopGeneration();
  // The interval is in minutes: 120 * 60 = 7200 seconds, which leaves half a second.
  shop->AddRefreshTimer(7199.5f);
  Frames(1);
  EXPECT_EQ(shop->ShopGeneration(), generation) << "half a second still to go";
  Seconds(1);
  EXPECT_EQ(shop->ShopGeneration(), generation + 1);
  // The timer starts over at the refresh and has since counted only the rest of that second.
  EXPECT_LT(shop->curDailyShopTimer, 1.0f);
  EXPECT_GE(pages->refreshSeconds, 7198);
  // Set by hand for an exact check: one second of 7200 gone leaves 7199.
  shop->curDailyShopTimer = 0;
  shop->UpdateDailyTimer(1);
  EXPECT_EQ(shop->GetDailyRefreshSeconds(), 7199);
}

TEST_F(DailyShopTest, GoldDiscountsAreRolledInTheirRangeWithTheLastDigitDropped) {
  // The bounds are no multiples of ten, so the cut shows: 15 becomes 10, below the lower bound, 24
  // becomes 20 and 35 becomes 30.
  OneTemplate(Gold(ShopItemType::武器, 15, 35));
  LogIn();
  std::set<int> seen;
  // Sixty rolls make it very unlikely that one of the three results never turns up.
  for (int i = 0; i < 60; ++i) {
    shop->RefreshDailyShop();
    seen.insert(static_cast<int>(Offer().currentDiscount));
  }
  // Comparing whole sets checks both ways: no other discount occurs, and all three do.
  EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
}

TEST_F(DailyShopTest, PricesFollowTheDiscountAndAFragmentOfferGivesItsCount) {
  OneTemplate(Gold(ShopItemType::武器, 30, 30));
  LogIn();
  // 999 * 0.7 = 699.3, cut to 699.
  EXPECT_EQ(Offer().currentPrice, 699) << "999 at 30 % off";
  EXPECT_EQ(Offer().restCount, 2);

  OneTemplate(Gold(ShopItemType::碎片, 50, 50));
  // Fragments have a price of their own, so the 999 set for armaments must not be used: 75 at half
  // price is 37.5, cut to 37.
  Global().singleArmamentFragPrice = 75;
  shop->RefreshDailyShop();
  EXPECT_EQ(Offer().currentPrice, 37);
  // Exactly the price, so having just enough must be sufficient and leave 0.
  PlayerManager::SetCoin(37);
  const int before = FragmentTotal();
  shop->OnClickBuyDailyShopItemBtn(0);
  EXPECT_EQ(PlayerManager::GetCoin(), 0);
  // One purchase hands over the whole itemCount of 20 for the single price of 37 and uses up one
  // of the two purchases.
  EXPECT_EQ(FragmentTotal() - before, 20);
  EXPECT_EQ(Offer().restCount, 1);
  EXPECT_EQ(screens->itemAnims, 1);
  // Too little gold: the tip, nothing else.
  shop->OnClickBuyDailyShopItemBtn(0);
  EXPECT_EQ(screens->tips.back(), "<no money>");
  EXPECT_EQ(Offer().restCount, 1);
}

TEST_F(DailyShopTest, ARandomArmamentTemplateBecomesEachKindOfOffer) {
  OneTemplate(Gold(ShopItemType::随机军备资源, 0, 0));
  LogIn();
  std::set<ShopItemType> kinds;
  // Repeated because the kind is drawn at each refresh. The comparison of sets also shows that the
  // template's own random type never remains on an offer.
  for (int i = 0; i < 40; ++i) {
    shop->RefreshDailyShop();
    kinds.insert(Offer().itemType);
  }
  EXPECT_EQ(kinds, (std::set<ShopItemType>{ShopItemType::武器, ShopItemType::装备, ShopItemType::碎片}));
}

TEST_F(DailyShopTest, AVideoOfferIsGrantedOnceItsRewardArrivesThenShowsSoldOut) {
  OneTemplate({.itemType = ShopItemType::武器, .buyMode = BuyMode::广告, .everyRefreshCount = 1, .itemCount = 1});
  LogIn();
  VideosReady();
  const std::size_t before = Weapons();
  shop->OnClickBuyDailyShopItemBtn(0);
  // The click alone must change nothing, since the video may not be finished.
  EXPECT_EQ(Weapons(), before) << "nothing before the reward";
  Seconds(2);
  EXPECT_EQ(Weapons(), before + 1);
  EXPECT_EQ(Offer().restCount, 0);
  shop->OnClickBuyDailyShopItemBtn(0);
  // The one purchase is used up, so the second click ends in the tip even though videos are ready.
  EXPECT_EQ(screens->tips.back(), DataManager::PrefabCategory().noAdTip);
}

TEST_F(DailyShopTest, AVideoRewardArrivingAfterARefreshOrAfterTheCountIsUsedGrantsNothing) {
  OneTemplate({.itemType = ShopItemType::武器, .buyMode = BuyMode::广告, .everyRefreshCount = 1, .itemCount = 1});
  LogIn();
  VideosReady();
  const std::size_t before = Weapons();
  shop->OnClickBuyDailyShopItemBtn(0);
  // Replaces the offer between the click and the reward. The late reward belongs to the old offer,
  // although the new one sits at the same index with the same template.
  shop->RefreshDailyShop();  // the timer ran out while the video played
  Seconds(2);
  EXPECT_EQ(Weapons(), before);
  EXPECT_EQ(Offer().restCount, 1) << "the new offer is untouched";

  // The count used up by another way before the reward came.
  shop->OnClickBuyDailyShopItemBtn(0);
  // No refresh this time, so the offer is the one that was clicked. The count has to be checked
  // again when the reward arrives, not just at the click.
  shop->dailyShopItemList[0].restCount = 0;
  Seconds(2);
  EXPECT_EQ(Weapons(), before);
}

TEST_F(DailyShopTest, TheCoinShopSellsForDollarsFreelyForGoldOnceAffordableAndForAVideoWhileCountsLast) {
  Global().initDollarShopItemList = {
      {.buyMode = BuyMode::美元, .giveType = CurrencyType::金币, .giveCount = 1000, .price = 4.99f},
      {.buyMode = BuyMode::金币, .giveType = CurrencyType::研发点, .giveCount = 50, .price = 500},
      {.buyMode = BuyMode::广告, .giveType = CurrencyType::金币, .giveCount = 300, .everyDayAdCount = 1},
  };
  LogIn();
  VideosReady();
  PlayerManager::SetCoin(0);
  // Starting from 0 gold, three clicks give 3 * 1000.
  for (int i = 0; i < 3; ++i) shop->OnClickCoinShopItemBtn(0);
  EXPECT_EQ(PlayerManager::GetCoin(), 3000) << "no charge, no limit";

  // Exactly the price of the second entry: the first purchase empties the purse and the next one
  // is refused.
  PlayerManager::SetCoin(500);
  const int points = PlayerManager::GetDevelopPoint();
  shop->OnClickCoinShopItemBtn(1);
  EXPECT_EQ(PlayerManager::GetCoin(), 0);
  EXPECT_EQ(PlayerManager::GetDevelopPoint(), points + 50);
  shop->OnClickCoinShopItemBtn(1);
  EXPECT_EQ(screens->tips.back(), "<no money>");

  shop->OnClickCoinShopItemBtn(2);
  Seconds(2);
  // The purse was at 0, so all 300 come from the video.
  EXPECT_EQ(PlayerManager::GetCoin(), 300);
  EXPECT_EQ(shop->dollarShopItemList[2].restAdCount, 0);
  EXPECT_EQ(pages->calls.back(), "coins");
  EXPECT_EQ(LivePlayerData().dollarShopItemList.at(2).restAdCount, 1) << "reaches the file with the next shop save";
  // The claim changed the shop's own list only; this save copies it into the player data, where
  // the count goes from 1 to 0.
  hub->SaveShopData(true, true);
  EXPECT_EQ(LivePlayerData().dollarShopItemList.at(2).restAdCount, 0);
  shop->OnClickCoinShopItemBtn(2);
  EXPECT_EQ(screens->tips.back(), DataManager::PrefabCategory().noAdTip);
}

TEST_F(DailyShopTest, AnOfferWhoseRarityHasNoPriceUsesItsBaseRarityAndIsNeverFree) {
  OneTemplate(Gold(ShopItemType::武器, 0, 0));
  // A single entry at rate 100 makes every draw the special rarity, so the offer cannot land on
  // one that has a price.
  Global().randomArmamentRateList = {{.itemRarity = R::史诗_特殊, .drawRate = 100}};
  // A weapon of the special rarity, and a price list that names only the base rarities.
  Global().allWeaponList.back().weaponRarity = R::史诗_特殊;
  std::erase_if(Global().armamentPriceList, [](const auto& p) { return ToInt(p.rarity) >= 5; });
  for (auto& price : Global().armamentPriceList)
    if (price.rarity == R::史诗) price.weaponPrice = 4000;
  LogIn();
  // 4000 differs from the 999 of the other entries, so the price shows that the base rarity's
  // entry was used.
  EXPECT_EQ(Offer().currentPrice, 4000);
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Warning, "no entry for rarity 史诗_特殊; the price of 史诗 is used"));

  // Neither the rarity nor its base priced: sold out, not given away.
  std::erase_if(Global().armamentPriceList, [](const auto& p) { return p.rarity == R::史诗; });
  // Prices are fixed when the offers are made, so the shortened price list takes effect only after
  // a refresh.
  shop->RefreshDailyShop();
  EXPECT_EQ(Offer().restCount, 0);
  // With no gold at all, an offer priced 0 could still be bought. An unchanged weapon count shows
  // that the unpriced offer is refused, not given away.
  PlayerManager::SetCoin(0);
  const std::size_t before = Weapons();
  shop->OnClickBuyDailyShopItemBtn(0);
  EXPECT_EQ(Weapons(), before);
}

TEST_F(DailyShopTest, ALoggedInShopLinksItsSavedOffersAgain) {
  OneTemplate(Gold(ShopItemType::装备, 0, 0));
  LogIn();
  // A copy, because Offer() refers into the list that is cleared below.
  const std::string name = Offer().currentName;
  // Saved before the list is cleared; otherwise LoadData would have no current offers to bring
  // back.
  hub->SaveShopData(true, true);
  shop->dailyShopItemList.clear();
  shop->LoadData();
  ASSERT_EQ(shop->dailyShopItemList.size(), 1u);
  // The saved offer has to lead to its equipment again, matched here by name.
  EXPECT_EQ(Offer().equipmentData.equipName, name);
  // Exactly the price without a discount. Buying then proves that the linked equipment can be
  // handed over and not just displayed.
  PlayerManager::SetCoin(999);
  const std::size_t before = equipment->playerEquipList.size();
  shop->OnClickBuyDailyShopItemBtn(0);
  EXPECT_EQ(equipment->playerEquipList.size(), before + 1);
}

}  // namespace
}  // namespace Vesmark::Testing
