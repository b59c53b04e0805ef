/*
 * Runs the lucky draw and carries the shop's state into and out of the save data. A purchase
 * checks the price, grants fragments, then makes each draw: a rarity is rolled, adjusted by the
 * counting rules and turned into a weapon or a piece of equipment. The pool upgrade is a separate,
 * later step. The pool id, the three counters and the folded rate list are shared by these
 * methods; code that changes the id must call InitDrawPool afterwards, or the texts and pictures
 * keep the old pool's rates. Rolls share one random source, so their order matters.
 */
#include "game/shop/ShopManager.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/Engine.h"
#include "game/armament/EquipmentManager.h"
#include "game/armament/RarityTexts.h"
#include "game/core/hub/GameManager.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/PlayerManager.h"
#include "game/foundation/base/NumberText.h"
#include "game/foundation/base/TextUtils.h"
#include "game/shop/ShopScreens.h"

namespace Vesmark {

namespace {

std::string RarityHex(ItemRarity rarity) { return TextUtils::ColorHex(GameManager::GetRarityColor(rarity)); }

// The rarities a pick tries in turn: the rarity itself, then (for a special rarity) its base
// rarity, then every base rarity below, nearest first.
std::vector<ItemRarity> PickOrder(ItemRarity rarity) {
  std::vector<ItemRarity> order{rarity};
  const ItemRarity base = BaseRarity(rarity);
  if (base != rarity) order.push_back(base);
  // A base of 2 appends 1 and then 0; a base of 0 appends nothing.
  for (int r = ToInt(base) - 1; r >= 0; --r) order.push_back(static_cast<ItemRarity>(r));
  return order;
}

}  // namespace

const GlobalData& ShopManager::Config() { return DataManager::GlobalData(); }

ShopRules::DrawCounters ShopManager::Counters() const {
  return {.total = curTotalDrawCount, .small = curSmallDrawCount, .big = curBigDrawCount};
}

void ShopManager::SetCounters(const ShopRules::DrawCounters& counters) {
  curTotalDrawCount = counters.total;
  curSmallDrawCount = counters.small;
  curBigDrawCount = counters.big;
}

void ShopManager::NoMoneyTip() {
  if (IArmamentTips* tips = ShopScreens::Tips(GetEngine())) tips->PopNoMoneyTip();
}

void ShopManager::InfoTip(const std::string& text) {
  if (IArmamentTips* tips = ShopScreens::Tips(GetEngine())) tips->PopInfoTip(text);
}

// ---- the hub's calls ----------------------------------------------------------------------------

void ShopManager::InitManager() {
  // The id is set before InitDrawPool, which looks the pool up by it.
  curDrawPoolID = 1;
  SetCounters({});
  curDailyShopTimer = 0;
  dailyShopItemList = Config().initDailyShopItemList;
  dollarShopItemList = Config().initDollarShopItemList;
  InitDrawPool();
  RefreshDailyShop();
}

// Takes over the saved shop fields and then rebuilds what the save does not hold: the definitions
// inside the daily offers and the rate list of the pool.
void ShopManager::LoadData() {
  const PlayerData& data = DataManager::PlayerData();
  const GlobalData& config = Config();
  curDrawPoolID = data.curDrawPoolID;
  const int pools = static_cast<int>(config.drawPoolList.size());
  if (pools > 0 && (curDrawPoolID < 1 || curDrawPoolID > pools)) {
    // An id outside the chain goes to the nearer end: with four pools, 0 becomes 1 and 7 becomes
    // 4. The saved counters are kept as they are.
    const int kept = curDrawPoolID < 1 ? 1 : pools;
    Ember::Log::Warningf("save: curDrawPoolID is {} but the chain has pools 1 to {}; pool {} is used", curDrawPoolID,
                         pools, kept);
    curDrawPoolID = kept;
  }
  curTotalDrawCount = data.curTotalDrawCount;
  curSmallDrawCount = data.curSmallDrawCount;
  curBigDrawCount = data.curBigDrawCount;
  giftBagList = data.giftBagList;
  dailyShopItemList = data.dailyShopItemList;
  dollarShopItemList = data.dollarShopItemList;
  // The saved state keeps ids only; the save's reader has checked them against the catalogues.
  for (DailyShopItem& offer : dailyShopItemList) {
    switch (offer.itemType) {
      case ShopItemType::武器:
        // The definition is copied into the offer by its id; an id that is not found leaves the
        // offer's definition as it was.
        if (const WeaponData* w = config.FindWeapon(offer.itemDataId)) offer.weaponData = *w;
        break;
      case ShopItemType::装备:
        if (const EquipData* e = config.FindEquip(offer.itemDataId)) offer.equipmentData = *e;
        break;
      case ShopItemType::碎片:
        if (const FragmentData* f = config.FindFragment(offer.itemDataId)) offer.fragmentData = *f;
        break;
      default:
        break;
    }
  }
  // Comes after the range check, so the rates belong to the pool that is really used.
  InitDrawPool();
  if (GameManager* hub = GameManager::Instance()) hub->SaveShopData(false, true);
}

// The counterpart of LoadData: a new saved field has to be added to both. The daily timer is left
// out on purpose, as it is not saved.
void ShopManager::CopyShopSection(PlayerData& data) const {
  data.curDrawPoolID = curDrawPoolID;
  data.curTotalDrawCount = curTotalDrawCount;
  data.curSmallDrawCount = curSmallDrawCount;
  data.curBigDrawCount = curBigDrawCount;
  data.giftBagList = giftBagList;
  data.dailyShopItemList = dailyShopItemList;
  data.dollarShopItemList = dollarShopItemList;
}

// ---- the lucky draw -----------------------------------------------------------------------------

const DrawPool* ShopManager::CurDrawPool() const {
  const auto& pools = Config().drawPoolList;
  if (curDrawPoolID < 1 || curDrawPoolID > static_cast<int>(pools.size())) return nullptr;
  // Ids count from 1 and the list from 0, so pool 1 is entry 0. The pointer leads into the
  // configuration's own list and must not outlive it.
  return &pools[static_cast<std::size_t>(curDrawPoolID - 1)];
}

void ShopManager::InitDrawPool() {
  const DrawPool* pool = CurDrawPool();
  // The list has to be filled first, because the two rarities below are read from its ends.
  // Without a pool it is empty and both fall back to 普通.
  itemRateList = pool ? GetDrawRate(pool->drawItemList) : std::vector<DrawItem>{};
  curMinRarity = GetMinRarity();
  curMaxRarity = GetMaxRarity();
}

std::vector<DrawItem> ShopManager::GetDrawRate(const std::vector<DrawItem>& rates) {
  return ShopRules::FoldDrawRates(rates);
}

// Takes the first entry as the lowest rarity, and GetMaxRarity the last as the highest, so both
// depend on the folded list staying in ascending order.
ItemRarity ShopManager::GetMinRarity() const {
  return itemRateList.empty() ? ItemRarity::普通 : itemRateList.front().itemRarity;
}
ItemRarity ShopManager::GetMaxRarity() const {
  return itemRateList.empty() ? ItemRarity::普通 : itemRateList.back().itemRarity;
}

ItemRarity ShopManager::GetRandomArmamentRarity(const std::vector<DrawItem>& rates) {
  return ShopRules::RollRarity(rates, GetEngine().GetRandom().Value());
}

// Collects the weapons of the first rarity in the pick order that has any, and rolls once among
// them, so each has the same chance.
const WeaponData* ShopManager::DrawWeaponData(ItemRarity rarity) {
  const auto& weapons = Config().allWeaponList;
  for (ItemRarity tried : PickOrder(rarity)) {
    std::vector<const WeaponData*> found;
    for (const WeaponData& w : weapons)
      if (w.weaponRarity == tried) found.push_back(&w);
    // Skipping empty rarities before rolling means that Range is not asked for an index into an
    // empty list, and that a fallback uses up no random value.
    if (found.empty()) continue;
    if (tried != rarity)
      Ember::Log::Warningf("config/GlobalData.json: allWeaponList has no weapon of rarity {}; a {} weapon is drawn",
                           EnumName(rarity), EnumName(tried));
    return found[static_cast<std::size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(found.size())))];
  }
  Ember::Log::Errorf("config/GlobalData.json: allWeaponList has no weapon of rarity {} or below; nothing is drawn",
                     EnumName(rarity));
  return nullptr;
}

// Falls back through the rarities as DrawWeaponData does, but rolls twice: first for the slot
// type, then for an item of that type.
const EquipData* ShopManager::DrawEquipData(ItemRarity rarity) {
  const auto& equipment = Config().allEquipList;
  const std::vector<ItemRarity> order = PickOrder(rarity);
  for (std::size_t k = 0; k < order.size(); ++k) {
    const ItemRarity tried = order[k];
    std::vector<const EquipData*> found;
    for (const EquipData& e : equipment)
      if (e.equipRarity == tried) found.push_back(&e);
    if (found.empty()) {
      // The design's own line for a special rarity that falls to its base.
      if (k == 0 && ToInt(rarity) >= 5 && ToInt(rarity) <= 9)
        Ember::Log::Infof("所有装备数据中没有{}稀有度的装备，自动改为抽出{}稀有度的装备", EnumName(rarity),
                          EnumName(BaseRarity(rarity)));
      continue;
    }
    // Falling from a special rarity to its base is expected and was logged above; only a fall
    // below the base is worth a warning.
    if (tried != rarity && tried != BaseRarity(rarity))
      Ember::Log::Warningf("config/GlobalData.json: allEquipList has no equipment of rarity {}; {} equipment is drawn",
                           EnumName(rarity), EnumName(tried));
    // Each slot type present has the same chance, however many items it has.
    std::vector<EquipSlotType> types;
    // The types are tried in a fixed order, so the same random value picks the same type however
    // the catalogue is sorted. With one 装甲 item and nine 火控 items, each type has a chance of 1/2:
    // the single item gets 50%, each of the nine about 5.6%.
    for (EquipSlotType type : {EquipSlotType::装甲, EquipSlotType::火控, EquipSlotType::支援})
      for (const EquipData* e : found)
        if (e->equipType == type) {
          types.push_back(type);
          break;
        }
    Ember::Random& random = GetEngine().GetRandom();
    const EquipSlotType type = types[static_cast<std::size_t>(random.Range(0, static_cast<int>(types.size())))];
    std::vector<const EquipData*> ofType;
    for (const EquipData* e : found)
      if (e->equipType == type) ofType.push_back(e);
    return ofType[static_cast<std::size_t>(random.Range(0, static_cast<int>(ofType.size())))];
  }
  Ember::Log::Errorf("config/GlobalData.json: allEquipList has no equipment of rarity {} or below; nothing is drawn",
                     EnumName(rarity));
  return nullptr;
}

int ShopManager::GetMultiDrawCost() const {
  const DrawPool* pool = CurDrawPool();
  return pool ? ShopRules::MultiDrawCost(*pool) : 0;
}

void ShopManager::PopDrawConfirmPage() {
  // A result popup that went away without its close hook (the tab left, the game quit) has not
  // asked for the upgrade yet; the next purchase starts from the pool the draws earned.
  CheckDrawPoolUpgrade();
  // Looked up only after the upgrade check, which may have moved curDrawPoolID on.
  const DrawPool* pool = CurDrawPool();
  if (!pool) return;
  const int price = ShopRules::DrawPrice(*pool, currentSelectDrawCount);
  if (PlayerManager::GetCoin() < price) {
    NoMoneyTip();
    return;
  }
  if (auto* page = ShopScreens::Page<IShopPageView>(GetEngine()))
    page->OpenDrawConfirmPage(pool->drawPoolName, currentSelectDrawCount, price);
}

// Builds rich text: what one purchase gives, then one numbered line per entry of the folded rate
// list, each rarity in its own colour.
std::string ShopManager::GetDrawInfoText() const {
  const DrawPool* pool = CurDrawPool();
  if (!pool) return {};
  const std::string minHex = RarityHex(curMinRarity), maxHex = RarityHex(curMaxRarity);
  const std::string minLabel = GetRarityLevel(curMinRarity), maxLabel = GetRarityLevel(curMaxRarity);
  std::string text;
  // A pool without fragments gets a list with the armament as its only entry; otherwise the
  // fragments come first and the armament is number 2.
  if (pool->randomFragCount <= 0) {
    text = "购买一次抽奖：\n1. 获得 1 个<color=#" + minHex + ">" + minLabel + "</color> - <color=#" + maxHex + ">" +
           maxLabel + "</color>军备（武器/装备）";
  } else {
    text = fmt::format(
        "购买一次抽奖：\n1. 获得 {0} 个随机军备类型碎片\n2. 获得 1 个<color=#{1}>{2}</color> - "
        "<color=#{3}>{4}</color>军备（武器/装备）",
        pool->randomFragCount, minHex, minLabel, maxHex, maxLabel);
  }
  text += "\n\n军备抽奖概率：";
  for (std::size_t i = 0; i < itemRateList.size(); ++i) {
    const DrawItem& bucket = itemRateList[i];
    text += fmt::format("\n{0}. 获得<color=#{1}>{2}</color>军备的概率为{3}%", i + 1, RarityHex(bucket.itemRarity),
                        GetRarityLevel(bucket.itemRarity), NumberText::General(bucket.drawRate));
  }
  return text;
}

void ShopManager::PopDrawInfoPage() {
  const DrawPool* pool = CurDrawPool();
  if (!pool) return;
  if (auto* page = ShopScreens::Page<IShopPageView>(GetEngine()))
    page->OpenLuckyDrawDetailPage(pool->drawPoolName, GetDrawInfoText());
}

// Rolls one fragment type per purchased draw and grants it at once, while the cards are merged by
// type. With a randomFragCount of 5 and the rolls A, B, A, the player sees two cards: A with 10
// and B with 5.
void ShopManager::AddFragmentCards(const DrawPool& pool, int buyCount, std::vector<GiftItem>& cards) {
  if (pool.randomFragCount <= 0) return;
  const GlobalData& config = Config();
  EquipmentManager* armament = ShopScreens::Armament();
  for (int i = 0; i < buyCount; ++i) {
    // The first five fragment types; support fragments are never drawn.
    const auto type = static_cast<FragmentType>(GetEngine().GetRandom().Range(0, 5));
    const FragmentData* fragment = config.FragmentOfType(type);
    if (!fragment) {
      Ember::Log::Warningf("config/GlobalData.json: allFragmentList has no entry {}; the draw gives no fragment",
                           ToInt(type));
      continue;
    }
    if (armament) armament->GetNewFragment(*fragment, pool.randomFragCount);
    // Cards are matched by name alone. This works because the method runs before any weapon or
    // equipment card is added.
    auto same = std::find_if(cards.begin(), cards.end(),
                             [&](const GiftItem& card) { return card.giftName == fragment->fragmentName; });
    if (same != cards.end()) {
      same->giftCount += pool.randomFragCount;
      continue;
    }
    cards.push_back({.giftType = ShopItemType::碎片,
                     .giftName = fragment->fragmentName,
                     .giftIcon = fragment->fragmentSprite,
                     .giftCount = pool.randomFragCount,
                     .giftInfo = fragment->description,
                     .slotColor = GameManager::GetRarityColor(ItemRarity::普通)});
  }
}

// Makes one draw from start to end: roll, guarantees, counters, then the item and its card. The
// counters are written back before the item is picked, so the draw counts whatever the pick
// returns.
void ShopManager::DrawOnce(const DrawPool& pool, std::vector<GiftItem>& cards) {
  // The roll is made every time, also when a guarantee then lifts it.
  const ItemRarity rolled = GetRandomArmamentRarity(pool.drawItemList);
  ShopRules::DrawCounters counters = Counters();
  const ItemRarity rarity = ShopRules::CountDraw(pool, rolled, counters);
  SetCounters(counters);

  const PrefabCategory& texts = DataManager::PrefabCategory();
  EquipmentManager* armament = ShopScreens::Armament();
  // The upper bound is exclusive, so this gives 0 or 1: equipment on 1, a weapon on 0. The value
  // is taken after the rarity roll and before the item's own rolls; moving it would change what a
  // given seed yields.
  if (GetEngine().GetRandom().Range(0, 2) == 1) {
    const EquipData* equip = DrawEquipData(rarity);
    if (!equip) return;
    if (armament) armament->GetNewEquipment(*equip);
    cards.push_back({.giftType = ShopItemType::装备,
                     .giftName = equip->equipName,
                     .giftIcon = equip->imageSprite,
                     .armTypeTagIcon = ShopScreens::Picture(texts.equipTypeIconList, equip->equipType),
                     .giftCount = 1,
                     .giftInfo = equip->GetDescription(),
                     .slotColor = GameManager::GetRarityColor(equip->equipRarity)});
  } else {
    const WeaponData* weapon = DrawWeaponData(rarity);
    if (!weapon) return;
    if (armament) armament->GetNewWeapon(*weapon, true);
    cards.push_back({.giftType = ShopItemType::武器,
                     .giftName = weapon->weaponName,
                     .giftIcon = weapon->imageSprite,
                     .armTypeTagIcon = ShopScreens::Picture(texts.weaponTypeIconList, weapon->weaponSlotType),
                     .giftCount = 1,
                     .giftInfo = weapon->description,
                     .slotColor = GameManager::GetRarityColor(weapon->weaponRarity)});
  }
}

// Carries out a confirmed purchase. The price is worked out and checked again here, before
// anything is rolled or granted, so a refusal leaves items, counters and coins untouched.
void ShopManager::OnClickBuyLuckyDrawBtn(int buyCount) {
  const DrawPool* pool = CurDrawPool();
  // A count below one would be charged the multi-draw and give nothing.
  if (!pool || buyCount < 1) return;
  const int price = ShopRules::DrawPrice(*pool, buyCount);
  if (PlayerManager::GetCoin() < price) {
    NoMoneyTip();
    return;
  }
  std::vector<GiftItem> cards;
  // Fragments for the whole purchase come first, so their cards lead the popup and their rolls
  // precede all armament rolls.
  AddFragmentCards(*pool, buyCount, cards);
  // All draws of one purchase use the same pool, even when the counters reach the upgrade count
  // halfway.
  for (int i = 0; i < buyCount; ++i) DrawOnce(*pool, cards);
  PlayerManager::SetCoin(PlayerManager::GetCoin() - price);

  if (auto* page = ShopScreens::Page<IShopPageView>(GetEngine())) {
    // The page is told only after the coins and counters have their new values.
    page->OpenGetItemPopup(cards);
    page->UpdateLuckyDraw();
  }
  // The pool upgrade waits until the result popup is closed.
  if (GameManager* hub = GameManager::Instance()) hub->SaveGameData();
}

// Moves to the next pool once the draws have earned it. It may be called at any time, since it
// returns without a change when no upgrade is due.
void ShopManager::CheckDrawPoolUpgrade() {
  ShopRules::DrawCounters counters = Counters();
  if (!ShopRules::UpgradePool(Config().drawPoolList, curDrawPoolID, counters)) return;
  SetCounters(counters);
  // The rates are rebuilt before the save and before the page starts its upgrade show, so both
  // work with the new pool.
  InitDrawPool();
  if (GameManager* hub = GameManager::Instance()) hub->SaveShopData(true, true);
  if (auto* page = ShopScreens::Page<IShopPageView>(GetEngine())) page->StartDrawPoolUpgrade();
}

bool ShopManager::GetDrawPoolCanUpgrade() const {
  // Ids count from 1, so the last pool's id equals the list size: with four pools, 3 can upgrade
  // and 4 cannot. With no pools the answer is false.
  return curDrawPoolID < static_cast<int>(Config().drawPoolList.size());
}

std::string ShopManager::GetUpgradeNeedCount() const {
  const DrawPool* pool = CurDrawPool();
  // The last pool gives an empty text, as there is no next pool to count towards.
  if (!pool || !GetDrawPoolCanUpgrade()) return {};
  return fmt::format("（{0}抽后升级）", ShopRules::DrawsUntilUpgrade(*pool, Counters()));
}

float ShopManager::GetUpgradeProgress() const {
  const DrawPool* pool = CurDrawPool();
  if (!pool || pool->upgradeDrawCount <= 0) return 1;  // the last pool shows no bar
  // 30 draws of 120 give 0.25. The result is not clamped, so it passes 1 when a multi-draw
  // overshoots and the upgrade is still waiting.
  return static_cast<float>(curTotalDrawCount) / static_cast<float>(pool->upgradeDrawCount);
}

std::string ShopManager::GetUpgradeProgressText() const {
  const DrawPool* pool = CurDrawPool();
  return fmt::format("{}/{}", curTotalDrawCount, pool ? pool->upgradeDrawCount : 0);
}

std::string ShopManager::GetBonusProfileIcon() const {
  // Compares the base rarity, so a special top rarity counts as the ordinary one it is built on.
  const bool high = ToInt(BaseRarity(curMaxRarity)) >= ToInt(ItemRarity::传说);
  return high ? Config().highDrawPoolProfile : Config().lowDrawPoolProfile;
}

// Looks up the rate of the top rarity's base in the folded list and returns it in percent, or 0
// when the list has no such entry.
float ShopManager::GetMaxRarityRate() const {
  const ItemRarity top = BaseRarity(curMaxRarity);
  for (const DrawItem& bucket : itemRateList)
    if (bucket.itemRarity == top) return bucket.drawRate;
  return 0;
}

void ShopManager::UpdateLuckyDrawUI() {
  if (auto* page = ShopScreens::Page<IShopPageView>(GetEngine())) page->UpdateLuckyDraw();
}

void ShopManager::SelectDrawBtn(int count) { currentSelectDrawCount = count; }

float ShopManager::GetComprehensiveRate(float baseRate, int maxDraw) {
  const float p = baseRate / 100.0f;
  return p / (1.0f - std::pow(1.0f - p, static_cast<float>(maxDraw))) * 100.0f;
}

ItemRarity ShopManager::ShiftItemRarity(ItemRarity rarity) { return RarityTexts::ShiftItemRarity(rarity); }
std::string ShopManager::GetRarityLevel(ItemRarity rarity) { return RarityTexts::GetRarityLevel(rarity); }
std::string ShopManager::GetGoldColor() { return RarityTexts::GetGoldColor(); }

}  // namespace Vesmark
