#pragma once
// The shop on the hub's child "ShopManager" (GameManager::shopManager): the lucky draw (its pool
// chain, rate lists, single and multi draws, the two guarantees and the pool upgrade), the daily
// shop re-rolled on its timer, the coin shop, and the texts, pictures and colours of reward items.
//
// Guarantees: a purchase is all or nothing (too little gold changes nothing); a draw never picks
// from an empty list (a rarity without items falls back, with a line, to its base rarity and then
// to the nearest lower rarity that has items); a guarantee lifts a draw to at least its rarity;
// a video reward grants only the entry that was tapped, and only while it has a count left; an
// offer never goes for free for want of a price entry. Random rolls take the engine's seeded
// source in the order the rules give, so one seed gives the same items. Screens, tips and fly-ins
// are reached through ShopViews.h and skipped while they do not exist.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "game/core/config/BonusItem.h"
#include "game/core/config/DailyShopItem.h"
#include "game/core/config/DollarShopItem.h"
#include "game/core/config/GlobalData.h"
#include "game/core/hub/HubManagers.h"
#include "game/core/save/GiftBag.h"
#include "game/shop/ShopRules.h"
#include "game/shop/ShopViews.h"

namespace Vesmark {

class ShopManager : public Ember::Component, public IShopManager {
  EMBER_COMPONENT(ShopManager)

 public:
  using DailyShopItem = Vesmark::DailyShopItem;
  using DollarShopItem = Vesmark::DollarShopItem;
  using GiftBag = Vesmark::GiftBag;
  using GiftItem = Vesmark::GiftItem;
  using BuyMode = Vesmark::BuyMode;
  using CurrencyType = Vesmark::CurrencyType;

  // ---- the lucky draw (saved: the pool and the three counters) ----
  int curDrawPoolID = 1;  // 1-based
  int curTotalDrawCount = 0;
  int curSmallDrawCount = 0;
  int curBigDrawCount = 0;
  std::vector<DrawItem> itemRateList;  // the current pool's folded table
  ItemRarity curMinRarity = ItemRarity::普通;
  ItemRarity curMaxRarity = ItemRarity::普通;
  int currentSelectDrawCount = 1;

  // ---- the daily shop and the coin shop ----
  float curDailyShopTimer = 0;  // seconds of scaled play since the last refresh; never saved
  std::vector<GiftBag> giftBagList;
  std::vector<DailyShopItem> dailyShopItemList;
  std::vector<DollarShopItem> dollarShopItemList;

  // The refresh timer.
  void Update() override;

  // ---- the hub's calls ----
  void InitManager() override;
  void LoadData() override;
  void CopyShopSection(PlayerData& data) const override;
  void RefreshDailyShop() override;
  void AddRefreshTimer(float seconds) override;

  // ---- the lucky draw ----
  // None when the configuration has no pool.
  const DrawPool* CurDrawPool() const;
  void InitDrawPool();
  static std::vector<DrawItem> GetDrawRate(const std::vector<DrawItem>& rates);
  ItemRarity GetMinRarity() const;
  ItemRarity GetMaxRarity() const;
  ItemRarity GetRandomArmamentRarity(const std::vector<DrawItem>& rates);
  // A definition of the rarity, or of the fallback rarity; none only when no definition of any
  // rarity at or below it exists.
  const WeaponData* DrawWeaponData(ItemRarity rarity);
  const EquipData* DrawEquipData(ItemRarity rarity);
  int GetMultiDrawCost() const;
  void PopDrawConfirmPage();
  void PopDrawInfoPage();
  std::string GetDrawInfoText() const;
  void OnClickBuyLuckyDrawBtn(int buyCount);
  // The result popup was closed (by whichever of its buttons).
  void CheckDrawPoolUpgrade();
  bool GetDrawPoolCanUpgrade() const;
  std::string GetUpgradeNeedCount() const;
  float GetUpgradeProgress() const;
  std::string GetUpgradeProgressText() const;
  std::string GetBonusProfileIcon() const;
  float GetMaxRarityRate() const;
  void UpdateLuckyDrawUI();
  void SelectDrawBtn(int count);
  static float GetComprehensiveRate(float baseRate, int maxDraw);

  // The rarity operations the armament and shop pages share (RarityTexts.h).
  static ItemRarity ShiftItemRarity(ItemRarity rarity);
  static std::string GetRarityLevel(ItemRarity rarity);
  static std::string GetGoldColor();

  // ---- the daily shop and the coin shop ----
  void UpdateShopPageUI();
  void UpdateDailyShopUI();
  void UpdateDollarShopUI();
  void OnClickBuyDailyShopItemBtn(int index);
  void GivePlayerDailyItem(int index);
  void OnClickCoinShopItemBtn(int index);
  void GetCoinShopItem(CurrencyType type, int count);
  void GetGoldCoin(int count);
  void GetDevelopPoint(int count);
  void UpdateDailyTimer(int seconds);
  // The seconds until the next refresh, as the page's countdown shows them.
  int GetDailyRefreshSeconds() const;
  // How many times the daily and coin lists were rolled in this run; a video reward that arrives
  // after a refresh belongs to a list that is gone.
  int ShopGeneration() const { return shopGeneration_; }

  // ---- reward-item texts, pictures and colours ----
  static std::string GetCurrencyName(CurrencyType type);
  static std::string GetCurrencyDetail(CurrencyType type);
  static std::string GetBonusItemName(const BonusItem& item);
  static std::string GetBonusItemIcon(const BonusItem& item);
  static std::string GetBonusItemInfo(const BonusItem& item);
  static Ember::Color GetRarityColor(const BonusItem& item);
  static std::string GetShopItemName(ShopItemType type);
  static std::string GetShopItemInfo(ShopItemType type);

 private:
  static const GlobalData& Config();
  ShopRules::DrawCounters Counters() const;
  void SetCounters(const ShopRules::DrawCounters& counters);
  // A rolled offer of a template, its type, definition, discount and price.
  DailyShopItem RollDailyOffer(const DailyShopItem& templ);
  // The undiscounted price of an item of `rarity` (weapon or equipment); none when neither its
  // rarity nor its base rarity has an entry.
  static const DifferentRarityArmamentPrice* PriceEntry(ItemRarity rarity);
  void DrawOnce(const DrawPool& pool, std::vector<GiftItem>& cards);
  void AddFragmentCards(const DrawPool& pool, int buyCount, std::vector<GiftItem>& cards);
  void RedrawDailyShop();
  void NoMoneyTip();
  void InfoTip(const std::string& text);

  int shopGeneration_ = 0;
};

}  // namespace Vesmark
