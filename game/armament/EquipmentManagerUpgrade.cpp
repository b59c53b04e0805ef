// Upgrading weapon lines and equipment rarity, the upgrade and better-item badges, decomposing,
// repairs, and the lookups of the detail popups.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "game/armament/ArmamentRules.h"
#include "game/armament/EquipmentManager.h"
#include "game/armament/RarityTexts.h"
#include "game/core/hub/GameManager.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/PlayerManager.h"

namespace Vesmark {

namespace {

// A cost the configuration does not give can never be paid.
constexpr int kUnpayable = std::numeric_limits<int>::max();

// Hands back a reference, so assigning to the result overwrites the stored entry. There is no
// range check: the index must be valid beforehand, and a negative one would become a huge size_t.
template <typename T>
T& At(std::vector<T>& list, int index) {
  return list[static_cast<std::size_t>(index)];
}

// Stops where the fixed rules of the badges stop: a line of level 6 counts as done, a weapon of
// 5 stars and an equipment of rarity level 5 can rise no further.
constexpr int kBadgeTopLineLv = 6;
// The highest star count that can still earn a badge: the test is weaponStarLv > 4, so 4 stars
// pass and 5 do not, whatever the single lines would still allow.
constexpr int kBadgeTopStars = 4;
constexpr int kBadgeTopRarityLv = 4;

}  // namespace

// Level lv reads entry lv - 1, so going from level 3 to 4 costs entry 2. Where the lookup gives no
// value the cost becomes the largest int, which fails the callers' ordinary count comparison
// without a separate error path.
int EquipmentManager::GetWeaponUpFragCost(int lv) const {
  return ArmamentRules::FragListEntry(Config().weaponUpFragList, lv - 1, "weaponUpFragList").value_or(kUnpayable);
}

int EquipmentManager::GetEquipUpgradeFragCost(int lv) const {
  return ArmamentRules::FragListEntry(Config().equipRarityUpFragList, lv - 1, "equipRarityUpFragList")
      .value_or(kUnpayable);
}

// weaponStarLv is derived from the upgrade lines, so a weapon with a changed line has to pass
// through here before it is stored, or cards and badges would read an outdated star count.
PlayerWeaponData EquipmentManager::ChangeWeaponStarLv(PlayerWeaponData weapon) const {
  weapon.weaponStarLv = ArmamentRules::WeaponStarLv(weapon.upgradeItemLvList);
  return weapon;
}

// Works on a copy of the selected weapon: level, stars and fragments change together once the cost
// is covered, and a shortage leaves the stored weapon as it was. An empty selection, a bad list
// index or a line at maxWeaponLv ends the call without a tip or a redraw.
void EquipmentManager::OnClickUpgradeWeapon(UpgradeType type, int listIndex) {
  PlayerWeaponData weapon = GetCurrentWeaponData();
  if (!weapon.weaponData || !ValidIndex(listIndex, weapon.upgradeItemLvList.size())) return;
  // Refers into the local copy, not the stored lists, and must not be used once that copy has been
  // moved from below.
  WeaponUpgradeItem& line = At(weapon.upgradeItemLvList, listIndex);
  if (line.upgradeItemLv >= Config().maxWeaponLv) return;

  const FragmentType t = GetFragmentType(weapon.weaponData->weaponSlotType);
  const int cost = GetWeaponUpFragCost(line.upgradeItemLv);
  const PlayerFragmentData* stack = FragmentStack(t);
  if (!stack || stack->fragmentCount < cost) {
    PopInfoTip(Texts().noFragmentTip);
  } else {
    // The right side is built before the assignment, so it still reads the old level. The caller's
    // type replaces the one stored in the line.
    line = {.upgradeType = type, .upgradeItemLv = line.upgradeItemLv + 1};
    weapon = ChangeWeaponStarLv(std::move(weapon));
    // The selection carries a separate index for each source: vehicleArmamentId for a mounted
    // slot, warehouseArmamentId for the warehouse.
    if (currentArmamentData.InventoryType == InventoryType::载具) {
      At(CurrentVehicle().equipWeaponList, currentArmamentData.vehicleArmamentId) = weapon;
    } else {
      At(playerWeaponList, currentArmamentData.warehouseArmamentId) = weapon;
    }
    SpendFragments(t, cost);
    // Follows both changes, so the save holds the higher level together with its payment.
    Save();
    PopInfoTip(Texts().upgradeSuccessTip);
  }
  // Runs after a shortage too, and reads the stored weapon anew for the popup.
  if (IEquipPageView* page = EquipPage()) {
    page->UpdateFragmentUI();
    page->UpdateWeaponDetailPopup(GetCurrentWeaponData(), currentArmamentData.InventoryType);
  }
}

// Raises the rarity by swapping the equipment for the catalogue entry its upgradeEquipId names,
// where a weapon keeps its entry and raises a line. The steps otherwise follow
// OnClickUpgradeWeapon: limit, fragments, write back, spend, save, redraw.
void EquipmentManager::OnClickUpgradeEquipment() {
  const PlayerEquipData equipment = GetCurrentEquipData();
  if (!equipment.equipmentData) return;
  const int r = equipment.rarityUpgradeLv;
  if (r >= Config().maxRarityLv) return;

  const FragmentType t = GetFragmentType(equipment.equipmentData->equipType);
  const int cost = GetEquipUpgradeFragCost(r);
  const PlayerFragmentData* stack = FragmentStack(t);
  if (!stack || stack->fragmentCount < cost) {
    PopInfoTip(Texts().noFragmentTip);
  } else if (const EquipData* next = Config().FindEquip(equipment.equipmentData->upgradeEquipId); !next) {
    // Reached before anything is written or spent, so a broken link in the configuration costs no
    // fragments. Ids count from 1 and list entries from 0: equipment 7 is reported as
    // allEquipList[6].
    Ember::Log::Warningf(
        "config/GlobalData.json: allEquipList[{}].upgradeEquipId is {}, not in the catalogue (1 to {}); the "
        "equipment is not upgraded",
        equipment.equipmentID - 1, equipment.equipmentData->upgradeEquipId, Config().allEquipList.size());
  } else {
    // Id and data pointer come from the same new entry; the level is counted on from the old
    // equipment.
    const PlayerEquipData raised{.equipmentID = next->equipId, .equipmentData = next, .rarityUpgradeLv = r + 1};
    const bool mounted = currentArmamentData.InventoryType == InventoryType::载具;
    if (mounted) {
      At(CurrentVehicle().equipEquipmentList, currentArmamentData.vehicleArmamentId) = raised;
    } else {
      At(playerEquipList, currentArmamentData.warehouseArmamentId) = raised;
    }
    SpendFragments(t, cost);
    // A stronger armour raises the current hit points with the maximum.
    if (mounted) RecalculateCurrentVehicle();
    Save();
    PopInfoTip(Texts().upgradeSuccessTip);
  }
  if (IEquipPageView* page = EquipPage()) {
    page->UpdateFragmentUI();
    page->UpdateEquipDetailPopup(GetCurrentEquipData(), currentArmamentData.InventoryType);
  }
}

// ---- badges ---------------------------------------------------------------------------------------

bool EquipmentManager::GetCanUpgrade(const PlayerWeaponData& weapon) const {
  // One affordable line is enough: with 10 fragments held and lines costing 12 and 8, the second
  // lights the badge, provided it is below level 6.
  if (!weapon.weaponData || weapon.weaponStarLv > kBadgeTopStars) return false;
  const int held = GetFragmentCount(weapon.weaponData->weaponSlotType);
  return std::any_of(weapon.upgradeItemLvList.begin(), weapon.upgradeItemLvList.end(), [&](const WeaponUpgradeItem& l) {
    return l.upgradeItemLv < kBadgeTopLineLv && held >= GetWeaponUpFragCost(l.upgradeItemLv);
  });
}

bool EquipmentManager::GetCanUpgrade(int rarityLv, EquipSlotType equipType) const {
  if (rarityLv > kBadgeTopRarityLv) return false;
  return GetFragmentCount(equipType) >= GetEquipUpgradeFragCost(rarityLv);
}

// Looks for a slot the weapon fits that is either empty and unlocked or holds a weapon of lower
// base rarity. Without a vehicle, or with a base rarity above 传说, the answer is false before a
// slot is looked at.
bool EquipmentManager::GetIsMoreValue(WeaponSlotType weaponType, ItemRarity rarity) const {
  const ItemRarity a = RarityTexts::ShiftItemRarity(rarity);
  if (ToInt(a) > ToInt(ItemRarity::传说) || !HasVehicle()) return false;
  const PlayerVehicleData& v = CurrentVehicle();
  for (int i = 0; i < kSlotCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!ArmamentRules::WeaponFitsSlot(weaponType, v.weaponSlotList[k])) continue;
    const PlayerWeaponData& mounted = v.equipWeaponList[k];
    if (!mounted.weaponData) {
      // Slots unlock in index order: with weaponSlotLv 2, slots 0 and 1 are open, and an empty
      // slot 2 earns no badge.
      if (i < v.weaponSlotLv) return true;
    } else if (ToInt(RarityTexts::ShiftItemRarity(mounted.weaponData->weaponRarity)) < ToInt(a)) {
      // The comparison is strict, so equal rarities give no badge; 普通_特殊 against 普通 counts as
      // equal, because both sides are shifted to their base.
      return true;
    }
  }
  return false;
}

// Same rule for equipment, but the slot types come from the vehicle's catalogue entry, so a null
// vehicleData has to be ruled out first.
bool EquipmentManager::GetIsMoreValue(EquipSlotType equipType, ItemRarity rarity) const {
  const ItemRarity a = RarityTexts::ShiftItemRarity(rarity);
  if (ToInt(a) > ToInt(ItemRarity::传说) || !HasVehicle() || !CurrentVehicle().vehicleData) return false;
  const PlayerVehicleData& v = CurrentVehicle();
  const auto& types = v.vehicleData->equipSlotList;
  // Ends with the shorter of kSlotCount and the catalogue list, so types[k] stays in range.
  for (int i = 0; i < kSlotCount && ValidIndex(i, types.size()); ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (types[k] != equipType) continue;
    const PlayerEquipData& mounted = v.equipEquipmentList[k];
    if (!mounted.equipmentData) {
      if (i < v.equipSlotLv) return true;
    } else if (ToInt(RarityTexts::ShiftItemRarity(mounted.equipmentData->equipRarity)) < ToInt(a)) {
      return true;
    }
  }
  return false;
}

// ---- decomposing ----------------------------------------------------------------------------------

int EquipmentManager::GetResolveFragmentCount(const PlayerWeaponData& weapon) const {
  return ArmamentRules::ResolveFragmentCount(weapon, Config());
}

int EquipmentManager::GetResolveFragmentCount(const PlayerEquipData& equipment) const {
  return ArmamentRules::ResolveFragmentCount(equipment, Config());
}

void EquipmentManager::OnClickDecomposeArmament() {
  if (currentArmamentData.armamentType == ArmamentType::武器) {
    OnClickDecomposeWeapon();
  } else {
    OnClickDecomposeEquipment();
  }
}

// Plays one animation per fragment, so a yield of 5 sends 5 pictures. It changes no counts: both
// callers have dealt with the fragment stack before.
void EquipmentManager::FlyInFragments(const FragmentData* fragment, int count) const {
  IArmamentTips* tips = Tips();
  if (!tips || !fragment) return;
  const Ember::Color colour = GameManager::GetRarityColor(ItemRarity::普通);
  for (int i = 0; i < count; ++i) tips->GetItemAnim(ShopItemType::碎片, fragment->fragmentSprite, colour);
}

// The weapon is copied and its yield worked out before the removal, because afterwards the
// selection no longer leads to it.
void EquipmentManager::OnClickDecomposeWeapon() {
  const PlayerWeaponData weapon = GetCurrentWeaponData();
  if (!weapon.weaponData) return;
  const int n = GetResolveFragmentCount(weapon);
  const FragmentData* fragment = Config().FragmentOfType(GetFragmentType(weapon.weaponData->weaponSlotType));
  if (fragment) GetNewFragment(*fragment, n);
  if (currentArmamentData.InventoryType == InventoryType::载具) {
    // A mounted slot gets an empty record and keeps its place, since its index must go on matching
    // weaponSlotList. A warehouse entry is erased instead, and the later ones move up by one.
    At(CurrentVehicle().equipWeaponList, currentArmamentData.vehicleArmamentId) = PlayerWeaponData{};
  } else {
    playerWeaponList.erase(playerWeaponList.begin() + currentArmamentData.warehouseArmamentId);
  }
  SortWeaponWarehouse(true);
  if (IEquipPageView* page = EquipPage()) {
    page->UpdatePageUI();
    page->CloseWeaponDetailPopup();
  }
  FlyInFragments(fragment, n);
  Save();
}

void EquipmentManager::OnClickDecomposeEquipment() {
  const PlayerEquipData equipment = GetCurrentEquipData();
  if (!equipment.equipmentData) return;
  const int n = GetResolveFragmentCount(equipment);
  const FragmentData* fragment = Config().FragmentOfType(GetFragmentType(equipment.equipmentData->equipType));
  if (fragment) GetNewFragment(*fragment, n);
  if (currentArmamentData.InventoryType == InventoryType::载具) {
    At(CurrentVehicle().equipEquipmentList, currentArmamentData.vehicleArmamentId) = PlayerEquipData{};
    // The piece may have contributed to the vehicle's values, so they are worked out anew once the
    // slot is empty, before the page is drawn and the state saved.
    RecalculateCurrentVehicle();
  } else {
    playerEquipList.erase(playerEquipList.begin() + currentArmamentData.warehouseArmamentId);
  }
  SortEquipWarehouse(true);
  if (IEquipPageView* page = EquipPage()) {
    page->UpdatePageUI();
    page->CloseEquipDetailPopup();
  }
  FlyInFragments(fragment, n);
  Save();
}

// ---- repairs --------------------------------------------------------------------------------------

void EquipmentManager::UpdateFixVehiclePopupUI() {
  if (!HasVehicle()) return;
  const int gold = PlayerManager::GetCoin();
  // Nothing is spent here; the quote just fills the question, and OnClickFixCurVehicleHp does the
  // paying.
  const ArmamentRules::RepairQuote quote = ArmamentRules::QuoteRepair(CurrentVehicle(), gold);
  // Tested before the gold, so a vehicle that needs no repair gets this tip even when the player
  // has no coins.
  if (!quote.needed) {
    PopInfoTip(Texts().noNeedFixTip);
    return;
  }
  if (gold <= 0) {
    if (IArmamentTips* tips = Tips()) tips->PopNoMoneyTip();
    return;
  }
  curFixPrice = quote.price;
  const std::string goldColour = RarityTexts::GetGoldColor();
  std::string text;
  if (quote.partial) {
    // A partial repair takes all the gold held, so the question names that sum and the percentage
    // reached instead of the price.
    fixRate = quote.fixRate;
    text = fmt::format("是否花费剩余所有金币(<color=#{0}>{1}</color>)将当前载具生命值修复至<color=#{2}>{3}%</color>？",
                       goldColour, gold, goldColour, fixRate);
  } else {
    text = fmt::format("是否花费<color=#{0}>{1}</color>金币完全修复当前载具？", goldColour, quote.price);
  }
  if (IEquipPageView* page = EquipPage()) page->UpdateFixDetailPopup(text);
}

// Pays for the repair and applies it. With 300 gold and a partial quote of 500, the 300 are taken,
// gold drops to 0 and the hit points rise to targetHp. With 800 gold and a full quote of 500, the
// hit points reach the maximum and 300 gold remain.
void EquipmentManager::OnClickFixCurVehicleHp() {
  if (!HasVehicle()) return;
  const int gold = PlayerManager::GetCoin();
  // The confirm follows its own quote; quoting again with the same gold gives the same target,
  // which never lies below the hit points the vehicle has.
  const ArmamentRules::RepairQuote quote = ArmamentRules::QuoteRepair(CurrentVehicle(), gold);
  int price = quote.price;
  std::string tip;
  PlayerVehicleData& v = CurrentVehicle();
  if (quote.partial) {
    price = gold;
    v.curHp = std::max(v.curHp, quote.targetHp);
    tip = Texts().fixPartialTip;
  } else {
    v.curHp = quote.maxHp;
    tip = Texts().fixCompleteTip;
  }
  // Keeps the quoted price, even where a partial repair took the gold held instead.
  curFixPrice = quote.price;
  PlayerManager::SetCoin(gold - price);
  PopInfoTip(tip);
  Save();
  if (IEquipPageView* page = EquipPage()) {
    page->HideFixDetailPopup();
    page->UpdatePageUI();
  }
}

void EquipmentManager::RecoveryAllVehicleAllHp() {
  for (PlayerVehicleData& v : playerVehicleList) v.curHp = v.GetVehicleMaxHp();
}

// percent counts to 100, so 25 adds a quarter of the maximum. With a maximum of 200 and 180 hit
// points the gain is 50, and the cap turns 230 into 200.
void EquipmentManager::RecoveryAllVehiclePercentHp(float percent) {
  for (PlayerVehicleData& v : playerVehicleList) {
    const int maxHp = v.GetVehicleMaxHp();
    const int gain = TruncateToInt(percent / 100 * static_cast<float>(maxHp));
    v.curHp = std::min(maxHp, v.curHp + gain);
  }
}

// ---- info popups ----------------------------------------------------------------------------------

void EquipmentManager::ShowInfo(const std::string& title, const std::string& text, Ember::Vec3 position) const {
  if (IArmamentTips* tips = Tips()) tips->ShowDetailPopup(title, text, position);
}

namespace {

using TextKey = std::string PrefabCategory::*;

// The tables hold pointers to members, so they can be constants while the text itself is read from
// the loaded category at the call. An index outside the six entries gives an empty text.
std::string TextOf(const std::array<TextKey, 6>& keys, int i) {
  if (i < 0 || i >= 6) return {};
  return DataManager::PrefabCategory().*keys[static_cast<std::size_t>(i)];
}

// Positions must follow the numeric values of UpgradeType, here and in kUpgradeEffects; a
// reordered enum would attach the wrong texts without a compile error.
constexpr std::array<TextKey, 6> kUpgradeTips{
    &PrefabCategory::damageUpTip,          &PrefabCategory::shootSpUpTip,
    &PrefabCategory::shootAccuracyUpTip,   &PrefabCategory::magazineCapacityUpTip,
    &PrefabCategory::bulletHurtRangeUpTip, &PrefabCategory::eachBulletCountUpTip};
constexpr std::array<TextKey, 6> kUpgradeEffects{
    &PrefabCategory::damageEffect,          &PrefabCategory::shootSpEffect,
    &PrefabCategory::shootAccuracyEffect,   &PrefabCategory::magazineCapacityEffect,
    &PrefabCategory::bulletHurtRangeEffect, &PrefabCategory::eachBulletCountEffect};
constexpr std::array<TextKey, 6> kFragmentEffects{
    &PrefabCategory::lightWeaponFragEffect, &PrefabCategory::midWeaponFragEffect,
    &PrefabCategory::largeWeaponFragEffect, &PrefabCategory::armorFragEffect,
    &PrefabCategory::fireControlFragEffect, &PrefabCategory::supportFragEffect};
constexpr std::array<std::string_view, 5> kRarityInfo{"普通物品", "稀有物品", "史诗物品", "传说物品", "神话物品"};

}  // namespace

void EquipmentManager::OnClickShowUpgradeItemInfo(UpgradeType type, Ember::Vec3 position) {
  ShowInfo(GetUpgradeTypeName(type), TextOf(kUpgradeTips, ToInt(type)), position);
}

void EquipmentManager::OnClickShowUpItemEffectInfo(UpgradeType type, Ember::Vec3 position) {
  ShowInfo(GetUpgradeTypeName(type), TextOf(kUpgradeEffects, ToInt(type)), position);
}

void EquipmentManager::OnClickShowFragmentInfo(FragmentType type, Ember::Vec3 position) {
  ShowInfo(GetFragmentName(type), TextOf(kFragmentEffects, ToInt(type)), position);
}

void EquipmentManager::OnClickShowRarityInfo(ItemRarity rarity, Ember::Vec3 position) {
  const int v = ToInt(rarity);
  // The five texts serve both halves of the range: 1 and 6 both read entry 1. Outside 0 to 9 the
  // text is empty, like the label GetRarityLevel gives there.
  const std::string text = v >= 0 && v <= 9 ? std::string(kRarityInfo[static_cast<std::size_t>(v % 5)]) : std::string();
  ShowInfo(RarityTexts::GetRarityLevel(rarity), text, position);
}

// ---- displayed gains ------------------------------------------------------------------------------

float EquipmentManager::GetUpgradeAddValue(const PlayerWeaponData& weapon, UpgradeType type) const {
  if (!weapon.weaponData) return 0;
  // Levels and catalogue items are matched by position, and lines of the same type add up: level 3
  // at 2 per level and level 1 at 4 give 3 * 2 + 1 * 4 = 10.
  const auto& items = weapon.weaponData->upgradeWeaponItemList;
  float sum = 0;
  for (std::size_t i = 0; i < weapon.upgradeItemLvList.size() && i < items.size(); ++i)
    if (weapon.upgradeItemLvList[i].upgradeType == type)
      sum += static_cast<float>(weapon.upgradeItemLvList[i].upgradeItemLv) * items[i].upgradeEffectValue;
  return sum;
}

// Pairs lines and items as GetUpgradeAddValue does, but sums the percentages.
float EquipmentManager::GetUpgradeAddPercent(const PlayerWeaponData& weapon, UpgradeType type) const {
  if (!weapon.weaponData) return 0;
  const auto& items = weapon.weaponData->upgradeWeaponItemList;
  float sum = 0;
  for (std::size_t i = 0; i < weapon.upgradeItemLvList.size() && i < items.size(); ++i)
    if (weapon.upgradeItemLvList[i].upgradeType == type)
      sum += static_cast<float>(weapon.upgradeItemLvList[i].upgradeItemLv) * items[i].upgradeEffectPercent;
  return sum;
}

// Arranges the figures so that more is better. An interval of 0.15 becomes 1 / 0.15 = 6.666...,
// which times 100 rounds to 667 and gives 6.67.
float EquipmentManager::GetUpgradeGainValue(const PlayerWeaponData& weapon, UpgradeType type) const {
  double gain = 0;
  switch (type) {
    case UpgradeType::威力:
      gain = weapon.GetBulletDamage();
      break;
    case UpgradeType::射速: {
      // No interval means no finite rate: the bar shows its maximum instead of a division by zero.
      const float interval = weapon.GetFireInterval();
      gain = interval > 0 ? 1.0 / interval : GetMaxUpgradeGainValue(type);
      break;
    }
    case UpgradeType::精度:
      // A smaller offset is better, so it is turned round: 12.5 gives 87.5.
      gain = 100.0 - weapon.GetShootOffset();
      break;
    case UpgradeType::弹匣容量:
      gain = weapon.GetMagazineCapacity();
      break;
    case UpgradeType::伤害范围:
      gain = weapon.GetDamageRange();
      break;
    case UpgradeType::弹丸数量:
      gain = weapon.GetBulletPerShot();
      break;
  }
  // Two decimals, halves to the even neighbour (the default rounding mode).
  return static_cast<float>(std::nearbyint(gain * 100) / 100);
}

float EquipmentManager::GetMaxUpgradeGainValue(UpgradeType type) const {
  const auto& list = Config().maxUpgradeValueList;
  const int i = ToInt(type);
  if (!ValidIndex(i, list.size())) {
    Ember::Log::Warningf("config/GlobalData.json: maxUpgradeValueList has no entry {} ({}); the bar maximum is 0", i,
                         EnumName(type));
    return 0;
  }
  return static_cast<float>(list[static_cast<std::size_t>(i)].maxUpgradeItemValue);
}

float EquipmentManager::GetUpgradeGainFill(const PlayerWeaponData& weapon, UpgradeType type) const {
  const float maximum = GetMaxUpgradeGainValue(type);
  // Keeps the 0 of a missing maximum from becoming a divisor; such a bar is drawn full.
  if (maximum < 1) return 1;
  // A gain of 45 against a maximum of 60 fills 0.75; a gain beyond the maximum stays at 1.
  return std::clamp(GetUpgradeGainValue(weapon, type) / maximum, 0.0f, 1.0f);
}

}  // namespace Vesmark
