// The names, pictures and colour-tagged texts of the armament, each a table by its enumeration's
// value; a value outside its table gives the empty text (or no picture).
#include <array>
#include <string_view>

#include "game/armament/EquipmentManager.h"
#include "game/core/save/DataManager.h"

namespace Vesmark {

namespace {

using TextKey = std::string PrefabCategory::*;

// The tables hold member pointers, not texts, so the string is read from the current
// PrefabCategory at each call and returned as a copy. The negative test comes before the cast to
// size_t, which would turn -1 into a huge index.
template <typename E, std::size_t N>
std::string Entry(const std::array<TextKey, N>& keys, E value) {
  const int i = static_cast<int>(value);
  if (i < 0 || static_cast<std::size_t>(i) >= N) return {};
  return DataManager::PrefabCategory().*keys[static_cast<std::size_t>(i)];
}

// The same lookup for a configured list, whose length is known only at run time: a list shorter
// than its enumeration gives no picture for the values past its end.
template <typename E>
std::string Picture(const std::vector<std::string>& list, E value) {
  const int i = static_cast<int>(value);
  if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return {};
  return list[static_cast<std::size_t>(i)];
}

// Position is the enumeration's value in this and the following tables, so a reordered enumeration
// would give wrong texts without a compile error.
constexpr std::array<std::string_view, 6> kSlotTypeNames{"轻型武器槽位", "中型武器槽位", "大型武器槽位",
                                                         "装甲装备槽位", "火控装备槽位", "支援装备槽位"};
// Keep the size equal to the number of entries: std::array fills a shortfall with null member
// pointers, which Entry would then dereference.
constexpr std::array<TextKey, 3> kEquipTypeNames{&PrefabCategory::armorEquipName, &PrefabCategory::fireControlEquipName,
                                                 &PrefabCategory::supportEquipName};
constexpr std::array<TextKey, 6> kFragmentNames{
    &PrefabCategory::lightWeaponFragName, &PrefabCategory::midWeaponFragName,   &PrefabCategory::largeWeaponFragName,
    &PrefabCategory::armorFragName,       &PrefabCategory::fireControlFragName, &PrefabCategory::supportFragName};
constexpr std::array<TextKey, 6> kUpgradeTypeNames{
    &PrefabCategory::damageName,           &PrefabCategory::shootSpName,         &PrefabCategory::shootAccuracyName,
    &PrefabCategory::magazineCapacityName, &PrefabCategory::bulletHurtRangeName, &PrefabCategory::eachBulletCountName};
// Only the five base rarities are listed; GetRarityName folds the special ones onto them.
constexpr std::array<std::string_view, 5> kRarityNames{"普通", "稀有", "史诗", "传说", "神话"};
constexpr std::array<std::string_view, 3> kDevelopTitles{"武器", "装备", "属性"};
constexpr std::array<TextKey, 3> kAttributeNames{&PrefabCategory::hpName, &PrefabCategory::defName,
                                                 &PrefabCategory::moveSpName};
constexpr std::array<TextKey, 3> kWeaponTypeNames{&PrefabCategory::lightWeaponName, &PrefabCategory::midWeaponName,
                                                  &PrefabCategory::largeWeaponName};
constexpr std::array<TextKey, 4> kVehicleTypeNames{
    &PrefabCategory::armorVehicleName, &PrefabCategory::armorFightVehicleName, &PrefabCategory::tankVehicleName,
    &PrefabCategory::rocketVehicleName};

}  // namespace

// The array access has no bounds check of its own, so IsMember must be tested first; i is only
// used once that holds.
std::string EquipmentManager::GetArmamentSlotTypeName(ArmamentSlotType type) {
  const int i = ToInt(type);
  return IsMember(type) ? std::string(kSlotTypeNames[static_cast<std::size_t>(i)]) : std::string();
}

std::string EquipmentManager::GetArmamentSlotTypeSprite(ArmamentSlotType type) {
  return IsMember(type) ? Picture(Texts().armamentSlotIconList, type) : std::string();
}

// No IsMember test is needed in these three, because Entry checks the range itself.
std::string EquipmentManager::GetEquipTypeName(EquipSlotType type) { return Entry(kEquipTypeNames, type); }
std::string EquipmentManager::GetFragmentName(FragmentType type) { return Entry(kFragmentNames, type); }
std::string EquipmentManager::GetUpgradeTypeName(UpgradeType type) { return Entry(kUpgradeTypeNames, type); }

std::string EquipmentManager::GetUpgradeTypeSprite(UpgradeType type) {
  return IsMember(type) ? Picture(Texts().weaponUpgradeIconList, type) : std::string();
}

// Indexes by the rarity value itself, without the folding that names get: value 7 takes picture 7,
// so special rarities need their own entries in rarityIconList.
std::string EquipmentManager::GetRaritySprite(ItemRarity rarity) { return Picture(Texts().rarityIconList, rarity); }

std::string EquipmentManager::GetRarityName(ItemRarity rarity) {
  const int v = ToInt(rarity);
  if (v < 0 || v > 9) return {};  // 测试中 and above have no name
  // Values five apart share a name: 2 and 7 both give 史诗, 0 and 5 both give 普通.
  return std::string(kRarityNames[static_cast<std::size_t>(v % 5)]);
}

std::string EquipmentManager::GetDevelopTitle(VehicleDevelopType type) {
  return IsMember(type) ? std::string(kDevelopTitles[static_cast<std::size_t>(ToInt(type))]) : std::string();
}

std::string EquipmentManager::GetDevelopBg(VehicleDevelopType type) {
  return IsMember(type) ? Picture(Texts().developSlotBgList, type) : std::string();
}

std::string EquipmentManager::GetAttributeName(UpgradeAttributeType type) { return Entry(kAttributeNames, type); }

// Wraps the attribute's name in a rich-text colour tag. The hash sign is added here, so the colour
// getters must return the bare code.
std::string EquipmentManager::GetAttributeSpecificName(UpgradeAttributeType type) {
  std::string colour;
  switch (type) {
    case UpgradeAttributeType::结构强度:
      colour = GetHpColor();
      break;
    case UpgradeAttributeType::装甲强度:
      colour = GetDefColor();
      break;
    case UpgradeAttributeType::移动速度:
      colour = GetSpColor();
      break;
    // Returns early, so an unknown attribute gives an empty text and not a tag with no colour and
    // no name.
    default:
      return {};
  }
  return "<color=#" + colour + ">" + GetAttributeName(type) + "</color>";
}

std::string EquipmentManager::GetDevelopAttributeSprite(UpgradeAttributeType type) {
  return IsMember(type) ? Picture(Texts().developAttributeIconList, type) : std::string();
}

// A size outside the table gives an empty name here, while GetArmamentSlotType in the rules falls
// back to the 轻型 slot for it.
std::string EquipmentManager::GetWeaponTypeName(WeaponSlotType size) { return Entry(kWeaponTypeNames, size); }
std::string EquipmentManager::GetVehicleTypeName(VehicleType type) { return Entry(kVehicleTypeNames, type); }

}  // namespace Vesmark
