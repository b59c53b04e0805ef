// The daily shop, the coin shop and the reward-item lookups of the shop manager.
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/Engine.h"
#include "game/armament/EquipmentManager.h"
#include "game/core/hub/GameManager.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/PlayerManager.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ShopScreens.h"

namespace Vesmark {

namespace {

// With three entries the indexes 0 to 2 pass; an empty list rejects each index. The reward
// callbacks use it again because their list may have been rebuilt since the tap.
bool ValidIndex(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

// Whether an offer holds the definition its type sells (an offer no refresh has drawn holds none).
bool IsLinked(const DailyShopItem& offer) {
  // The offer carries a slot for each kind of definition, so its type decides which id is read. An
  // id of 0 or below counts as unset, and a type that was never resolved to one of these three is
  // not linked.
  switch (offer.itemType) {
    case ShopItemType::武器:
      return offer.weaponData.weaponId > 0;
    case ShopItemType::装备:
      return offer.equipmentData.equipId > 0;
    case ShopItemType::碎片:
      return offer.fragmentData.fragmentId > 0;
    default:
      return false;
  }
}

}  // namespace

// ---- the refresh timer --------------------------------------------------------------------------

void ShopManager::Update() {
  // The check comes before the timer moves, so time spent ahead of the log-in does not count
  // toward a refresh.
  const GameManager* hub = GameManager::Instance();
  if (!hub || !hub->isLog) return;  // nothing to refresh before the log-in has filled the lists
  // Scaled time: the timer stands still while a battle is paused.
  curDailyShopTimer += GetEngine().GetTime().DeltaTime();
  // The interval is in minutes and the timer in seconds: an interval of 30 refreshes once 1800
  // seconds have built up. What runs over the limit is dropped, not carried into the next period.
  if (curDailyShopTimer >= Config().dailyShopRefreshInterval * 60) {
    curDailyShopTimer = 0;
    RefreshDailyShop();
  }
  // The countdown is pushed on each update in which the page exists, after a possible refresh, so
  // a fresh list shows a full interval.
  if (auto* page = ShopScreens::Page<IShopPageView>(GetEngine()))
    page->UpdateDailyRefreshTime(GetDailyRefreshSeconds());
}

int ShopManager::GetDailyRefreshSeconds() const {
  // The cast drops the fraction: with an interval of 10 and 0.5 seconds passed, 599.5 is shown as
  // 599.
  return static_cast<int>(Config().dailyShopRefreshInterval * 60 - curDailyShopTimer);
}

// Only moves the timer; the refresh itself waits for the next Update after log-in. However far the
// timer is pushed past the interval, that Update refreshes once, since it sets the timer back to
// 0.
void ShopManager::AddRefreshTimer(float seconds) { curDailyShopTimer += seconds; }
void ShopManager::UpdateDailyTimer(int seconds) { curDailyShopTimer += static_cast<float>(seconds); }

// ---- the refresh --------------------------------------------------------------------------------

const DifferentRarityArmamentPrice* ShopManager::PriceEntry(ItemRarity rarity) {
  // Two passes, so that an exact match anywhere in the list wins over an entry for the base rarity
  // that stands earlier. The pointer returned leads into the configuration's own list and is not
  // the caller's to free.
  const auto& prices = Config().armamentPriceList;
  for (const auto& entry : prices)
    if (entry.rarity == rarity) return &entry;
  // Reached when no entry has the exact rarity; a special rarity is then sold at the price of its
  // base.
  for (const auto& entry : prices)
    if (entry.rarity == BaseRarity(rarity)) {
      Ember::Log::Warningf(
          "config/GlobalData.json: armamentPriceList has no entry for rarity {}; the price of {} is used",
          EnumName(rarity), EnumName(entry.rarity));
      return &entry;
    }
  Ember::Log::Errorf(
      "config/GlobalData.json: armamentPriceList has no entry for rarity {} or {}; the offer is not sold",
      EnumName(rarity), EnumName(BaseRarity(rarity)));
  // RollDailyOffer reads null as "no price" and takes a gold offer off sale instead of selling it
  // for 0.
  return nullptr;
}

// Turns one template into a concrete offer in a fixed order: discount, count, type, then
// definition and price. The price needs the discount, and the switch needs a type that is already
// resolved.
DailyShopItem ShopManager::RollDailyOffer(const DailyShopItem& templ) {
  // Works on a copy, so the template in the configuration stays as it was for the next refresh.
  DailyShopItem offer = templ;
  Ember::Random& random = GetEngine().GetRandom();
  // An ad offer keeps the discount of its template. For the others the + 1 lets maxDiscount itself
  // be rolled, and the result is cut to a multiple of ten, so a roll of 37 becomes 30.
  if (offer.buyMode != BuyMode::广告)
    offer.currentDiscount =
        static_cast<float>(ShopRules::RoundDiscount(random.Range(offer.minDiscount, offer.maxDiscount + 1)));
  // Filled before the draw, because the check at the end may set it back to 0.
  offer.restCount = offer.everyRefreshCount;
  // The random type has to be replaced before the switch, which has no case for it and would leave
  // the offer unsold.
  if (offer.itemType == ShopItemType::随机军备资源) offer.itemType = static_cast<ShopItemType>(random.Range(0, 3));

  // Cleared only when a weapon or an equipment piece has no price entry. Fragments use a single
  // configured price and leave it true; an ad offer ignores it, since a video costs no gold.
  bool priced = true;
  switch (offer.itemType) {
    case ShopItemType::武器: {
      const WeaponData* weapon = DrawWeaponData(GetRandomArmamentRarity(Config().randomArmamentRateList));
      // Without a weapon the offer keeps what its template held, and the IsLinked check at the end
      // decides whether it can be sold.
      if (!weapon) break;
      // The whole definition is copied, not just its id: a purchase hands out this copy without
      // looking the weapon up again.
      offer.weaponData = *weapon;
      offer.itemDataId = weapon->weaponId;
      offer.currentName = weapon->weaponName;
      const DifferentRarityArmamentPrice* price = PriceEntry(weapon->weaponRarity);
      priced = price != nullptr;
      // The cut is toward zero: a full price of 99 at a discount of 50 gives 49.5, sold for 49.
      offer.currentPrice = price ? ShopRules::DiscountedPrice(offer.currentDiscount, price->weaponPrice) : 0;
      break;
    }
    case ShopItemType::装备: {
      // The rarity is rolled from the same rate list as for weapons, then a piece of that rarity
      // is drawn.
      const EquipData* equip = DrawEquipData(GetRandomArmamentRarity(Config().randomArmamentRateList));
      if (!equip) break;
      offer.equipmentData = *equip;
      offer.itemDataId = equip->equipId;
      offer.currentName = equip->equipName;
      offer.equipType = equip->equipType;
      const DifferentRarityArmamentPrice* price = PriceEntry(equip->equipRarity);
      priced = price != nullptr;
      offer.currentPrice = price ? ShopRules::DiscountedPrice(offer.currentDiscount, price->equipmentPrice) : 0;
      break;
    }
    case ShopItemType::碎片: {
      // The first five fragment types; support fragments are never offered.
      const auto type = static_cast<FragmentType>(random.Range(0, 5));
      const FragmentData* fragment = Config().FragmentOfType(type);
      if (!fragment) {
        Ember::Log::Warningf("config/GlobalData.json: allFragmentList has no entry {}; the offer is not sold",
                             ToInt(type));
        break;
      }
      offer.fragmentData = *fragment;
      offer.itemDataId = fragment->fragmentId;
      offer.currentName = fragment->fragmentName;
      // One configured price serves all fragment types, so no PriceEntry lookup is needed here.
      offer.currentPrice = ShopRules::DiscountedPrice(offer.currentDiscount, Config().singleArmamentFragPrice);
      break;
    }
    default:
      Ember::Log::Warningf("config/GlobalData.json: a daily-shop template has type {}; the offer is not sold",
                           EnumName(offer.itemType));
      break;
  }
  // An offer with nothing to sell, or a gold offer without a price, is sold out rather than
  // given away.
  if (!IsLinked(offer) || (!priced && offer.buyMode != BuyMode::广告)) offer.restCount = 0;
  // An offer taken off sale still goes into the list, so the positions match the templates and an
  // index keeps meaning the same slot.
  return offer;
}

// Rebuilds both shops from the configuration, whether Update or another caller starts it. The
// timer restarts here too, so a refresh made by hand is followed by a full interval.
void ShopManager::RefreshDailyShop() {
  curDailyShopTimer = 0;
  // The new offers are rolled into a separate list, and the live one is replaced only when all are
  // ready. The replacement ends the life of references into the old list, which is why the
  // purchase callbacks keep an index.
  std::vector<DailyShopItem> daily;
  daily.reserve(Config().initDailyShopItemList.size());
  for (const DailyShopItem& templ : Config().initDailyShopItemList) daily.push_back(RollDailyOffer(templ));
  dailyShopItemList = std::move(daily);
  // The coin shop is reset along with the daily shop; its ad entries then get their full number of
  // views back.
  dollarShopItemList = Config().initDollarShopItemList;
  for (DollarShopItem& entry : dollarShopItemList)
    if (entry.buyMode == BuyMode::广告) entry.restAdCount = entry.everyDayAdCount;
  // Marks rewards of videos started before this point as outdated. It must change whenever the
  // lists are replaced, or a late reward would be taken from whatever offer now stands at the same
  // index.
  ++shopGeneration_;
  // Saved after both lists and the ad counts are final, so the save does not see a half-built
  // shop.
  if (GameManager* hub = GameManager::Instance()) hub->SaveShopData(false, true);
  UpdateDailyShopUI();
}

// ---- the page -----------------------------------------------------------------------------------

void ShopManager::UpdateShopPageUI() {
  // Without a shop page nothing is drawn and the lists stay as they are, so these methods can be
  // called after a change whether or not the page exists.
  if (auto* page = ShopScreens::Page<IShopPageView>(GetEngine()))
    page->UpdateShopPage(dailyShopItemList, dollarShopItemList);
}
void ShopManager::UpdateDailyShopUI() {
  if (auto* page = ShopScreens::Page<IShopPageView>(GetEngine())) page->UpdateDailyShop(dailyShopItemList);
}
void ShopManager::UpdateDollarShopUI() {
  if (auto* page = ShopScreens::Page<IShopPageView>(GetEngine())) page->UpdateDollarShop(dollarShopItemList);
}

// ---- purchases ----------------------------------------------------------------------------------

void ShopManager::OnClickBuyDailyShopItemBtn(int index) {
  // The index is a position in the current list, not an item id.
  if (!ValidIndex(index, dailyShopItemList.size())) return;
  DailyShopItem& offer = dailyShopItemList[static_cast<std::size_t>(index)];
  // Tested ahead of the count and the payment, so an offer without a definition takes neither gold
  // nor a video view.
  if (!IsLinked(offer)) {
    Ember::Log::Warningf("daily shop: offer {} holds no item (type {}, id {}); it cannot be bought", index,
                         EnumName(offer.itemType), offer.itemDataId);
    return;
  }
  if (offer.buyMode != BuyMode::广告) {
    if (offer.restCount <= 0) return;  // the card already shows it sold out
    // A price equal to the balance is accepted: 250 gold buys an offer at 250 and leaves 0.
    if (PlayerManager::GetCoin() < offer.currentPrice) {
      NoMoneyTip();
      return;
    }
    // Gold and count change before the item is handed out, because GivePlayerDailyItem ends with a
    // save that should follow all three changes.
    PlayerManager::SetCoin(PlayerManager::GetCoin() - offer.currentPrice);
    --offer.restCount;
    UpdateDailyShopUI();
    GivePlayerDailyItem(index);
    return;
  }
  // From here on the offer is paid by a video; currentPrice is not looked at.
  if (offer.restCount <= 0) {
    InfoTip(DataManager::PrefabCategory().noAdTip);
    return;
  }
  // The reward arrives later: a refresh in between replaces the list, and a second tap may
  // have used the count up; either way this tap's reward has nothing left to grant.
  const int generation = shopGeneration_;
  ShopScreens::ShowRewardedVideo(*this, BaseSDK::Placement::DailyShop, [this, index, generation] {
    // The generation test catches a refresh, the count test a second tap. With one view left, two
    // taps can both start a video; the first reward brings the count to 0 and the second stops
    // here.
    if (generation != shopGeneration_ || !ValidIndex(index, dailyShopItemList.size()) ||
        dailyShopItemList[static_cast<std::size_t>(index)].restCount <= 0) {
      Ember::Log::Infof("daily shop: the video reward for offer {} came after the offer changed; nothing is granted",
                        index);
      return;
    }
    // The view is used up only when the reward arrives, so a video that gives no reward costs
    // nothing.
    --dailyShopItemList[static_cast<std::size_t>(index)].restCount;
    UpdateDailyShopUI();
    GivePlayerDailyItem(index);
  });
}

// Hands out the item without testing or lowering the count and without charging; the caller must
// have done both.
void ShopManager::GivePlayerDailyItem(int index) {
  if (!ValidIndex(index, dailyShopItemList.size())) return;
  const DailyShopItem& offer = dailyShopItemList[static_cast<std::size_t>(index)];
  EquipmentManager* armament = ShopScreens::Armament();
  // Filled by the branch that grants the item and used afterwards for the pick-up animation.
  std::string sprite;
  Ember::Color colour = Ember::Color::Clear();
  switch (offer.itemType) {
    case ShopItemType::武器:
      if (armament) armament->GetNewWeapon(offer.weaponData, true);
      sprite = offer.weaponData.imageSprite;
      colour = GameManager::GetRarityColor(offer.weaponData.weaponRarity);
      break;
    case ShopItemType::装备:
      if (armament) armament->GetNewEquipment(offer.equipmentData);
      sprite = offer.equipmentData.imageSprite;
      colour = GameManager::GetRarityColor(offer.equipmentData.equipRarity);
      break;
    case ShopItemType::碎片:
      // The only branch that grants a quantity: itemCount comes from the template, while a weapon
      // or equipment piece is given singly.
      if (armament) armament->GetNewFragment(offer.fragmentData, offer.itemCount);
      sprite = offer.fragmentData.fragmentSprite;
      colour = GameManager::GetRarityColor(ItemRarity::普通);
      break;
    default:
      // Leaves before the animation and the save, as nothing was granted.
      return;
  }
  if (IArmamentTips* tips = ShopScreens::Tips(GetEngine())) tips->GetItemAnim(offer.itemType, sprite, colour);
  if (GameManager* hub = GameManager::Instance()) hub->SaveGameData();
}

// Dollar and gold entries are settled inside the switch; only an ad entry goes on to the code
// below it.
void ShopManager::OnClickCoinShopItemBtn(int index) {
  if (!ValidIndex(index, dollarShopItemList.size())) return;
  const DollarShopItem& entry = dollarShopItemList[static_cast<std::size_t>(index)];
  switch (entry.buyMode) {
    case BuyMode::美元:
      // There is no payment service: a dollar entry is given at once, with no charge or limit.
      GetCoinShopItem(entry.giveType, entry.giveCount);
      return;
    case BuyMode::金币:
      // The price is a float while the balance is whole: an entry at 12.5 needs at least 13 gold,
      // and the charge is cut to 12.
      if (entry.price <= static_cast<float>(PlayerManager::GetCoin())) {
        PlayerManager::SetCoin(PlayerManager::GetCoin() - static_cast<int>(entry.price));
        GetCoinShopItem(entry.giveType, entry.giveCount);
      } else {
        NoMoneyTip();
      }
      return;
    case BuyMode::广告:
      break;
  }
  if (entry.restAdCount <= 0) {
    InfoTip(DataManager::PrefabCategory().noAdTip);
    return;
  }
  // One counter covers both shops, because a refresh replaces both lists together.
  const int generation = shopGeneration_;
  ShopScreens::ShowRewardedVideo(*this, BaseSDK::Placement::BuyGold, [this, index, generation] {
    if (generation != shopGeneration_ || !ValidIndex(index, dollarShopItemList.size()) ||
        dollarShopItemList[static_cast<std::size_t>(index)].restAdCount <= 0) {
      Ember::Log::Infof("coin shop: the video reward for entry {} came after the entry changed; nothing is granted",
                        index);
      return;
    }
    // The entry is looked up afresh, since the reference taken at the tap may have ended with its
    // list. This one is used again after the grant, so granting must not rebuild the list.
    DollarShopItem& live = dollarShopItemList[static_cast<std::size_t>(index)];
    GetCoinShopItem(live.giveType, live.giveCount);
    // Reaches the file with the next save of the shop section.
    --live.restAdCount;
    UpdateDollarShopUI();
  });
}

void ShopManager::GetCoinShopItem(CurrencyType type, int count) {
  // Every type other than 研发点 is paid out as gold.
  if (type == CurrencyType::研发点) {
    GetDevelopPoint(count);
  } else {
    GetGoldCoin(count);
  }
}
void ShopManager::GetGoldCoin(int count) { ShopScreens::GiveCurrency(GetEngine(), CurrencyType::金币, count); }
void ShopManager::GetDevelopPoint(int count) { ShopScreens::GiveCurrency(GetEngine(), CurrencyType::研发点, count); }

// ---- reward-item lookups ------------------------------------------------------------------------

std::string ShopManager::GetCurrencyName(CurrencyType type) {
  const PrefabCategory& t = DataManager::PrefabCategory();
  // The same rule as in GetCoinShopItem: what is not 研发点 is named as gold, so the label fits what
  // is given.
  return type == CurrencyType::研发点 ? t.developPointName : t.goldCoinName;
}
std::string ShopManager::GetCurrencyDetail(CurrencyType type) {
  const PrefabCategory& t = DataManager::PrefabCategory();
  return type == CurrencyType::研发点 ? t.developPointEffect : t.goldCoinEffect;
}

// Weapons and equipment are found by itemId, fragments by fragmentType, and the rest by item type
// alone. An id or type the configuration does not know gives an empty string.
std::string ShopManager::GetBonusItemName(const BonusItem& item) {
  const GlobalData& g = Config();
  switch (item.itemType) {
    case ShopItemType::武器: {
      const WeaponData* w = g.FindWeapon(item.itemId);
      return w ? w->weaponName : std::string();
    }
    case ShopItemType::装备: {
      const EquipData* e = g.FindEquip(item.itemId);
      return e ? e->equipName : std::string();
    }
    case ShopItemType::碎片: {
      const FragmentData* f = g.FragmentOfType(item.fragmentType);
      return f ? f->fragmentName : std::string();
    }
    default:
      return GetShopItemName(item.itemType);
  }
}

// Follows the lookup of GetBonusItemName, but the random fragments and the currencies are answered
// here, as there is no icon helper by type to fall back on.
std::string ShopManager::GetBonusItemIcon(const BonusItem& item) {
  const GlobalData& g = Config();
  const PrefabCategory& t = DataManager::PrefabCategory();
  switch (item.itemType) {
    case ShopItemType::武器: {
      const WeaponData* w = g.FindWeapon(item.itemId);
      return w ? w->imageSprite : std::string();
    }
    case ShopItemType::装备: {
      const EquipData* e = g.FindEquip(item.itemId);
      return e ? e->imageSprite : std::string();
    }
    case ShopItemType::碎片: {
      const FragmentData* f = g.FragmentOfType(item.fragmentType);
      return f ? f->fragmentSprite : std::string();
    }
    case ShopItemType::随机武器碎片:
      return t.randomWeaponFragIcon;
    case ShopItemType::随机装备碎片:
      return t.randomEquipFragIcon;
    case ShopItemType::金币:
      return t.goldCoinIcon;
    case ShopItemType::研发点:
      return t.developPointIcon;
    default:
      return {};
  }
}

std::string ShopManager::GetBonusItemInfo(const BonusItem& item) {
  const GlobalData& g = Config();
  switch (item.itemType) {
    case ShopItemType::武器: {
      const WeaponData* w = g.FindWeapon(item.itemId);
      return w ? w->description : std::string();
    }
    case ShopItemType::装备: {
      const EquipData* e = g.FindEquip(item.itemId);
      // Equipment gets its text from a method, whereas weapons and fragments have a plain
      // description field.
      return e ? e->GetDescription() : std::string();
    }
    case ShopItemType::碎片: {
      const FragmentData* f = g.FragmentOfType(item.fragmentType);
      return f ? f->description : std::string();
    }
    default:
      return GetShopItemInfo(item.itemType);
  }
}

// White stands for "no rarity known": an id that is not found or a type not listed. Fragments and
// currencies take the colour of 普通.
Ember::Color ShopManager::GetRarityColor(const BonusItem& item) {
  const GlobalData& g = Config();
  switch (item.itemType) {
    case ShopItemType::武器:
      if (const WeaponData* w = g.FindWeapon(item.itemId)) return GameManager::GetRarityColor(w->weaponRarity);
      return Ember::Color::White();
    case ShopItemType::装备:
      if (const EquipData* e = g.FindEquip(item.itemId)) return GameManager::GetRarityColor(e->equipRarity);
      return Ember::Color::White();
    case ShopItemType::碎片:
    case ShopItemType::随机武器碎片:
    case ShopItemType::随机装备碎片:
    case ShopItemType::金币:
    case ShopItemType::研发点:
      return GameManager::GetRarityColor(ItemRarity::普通);
    default:
      return Ember::Color::White();
  }
}

// Covers just the types that need no id. Weapons, equipment and fragments give an empty string
// here; GetBonusItemName resolves those itself before it falls back to this.
std::string ShopManager::GetShopItemName(ShopItemType type) {
  const PrefabCategory& t = DataManager::PrefabCategory();
  switch (type) {
    case ShopItemType::随机武器碎片:
      return t.randomWeaponFragName;
    case ShopItemType::随机装备碎片:
      return t.randomEquipFragName;
    case ShopItemType::金币:
      return t.goldCoinName;
    case ShopItemType::研发点:
      return t.developPointName;
    default:
      return {};
  }
}

// Must list the same types as GetShopItemName, or a reward would show a name without its text.
std::string ShopManager::GetShopItemInfo(ShopItemType type) {
  const PrefabCategory& t = DataManager::PrefabCategory();
  switch (type) {
    case ShopItemType::随机武器碎片:
      return t.randomWeaponFragEffect;
    case ShopItemType::随机装备碎片:
      return t.randomEquipFragEffect;
    case ShopItemType::金币:
      return t.goldCoinEffect;
    case ShopItemType::研发点:
      return t.developPointEffect;
    default:
      return {};
  }
}

}  // namespace Vesmark
