#pragma once
// Every saved record's fields, each listed once, in the record's declaration order. The lists
// drive the file's writer and its fixed-schema reader (SaveRecordCodec), the copies between the
// live state and the save record (PlayerData::ToSaveData and FromSaveData) and the run report
// (PlayerStateReport), so adding or renaming a saved field is one line here besides its
// declarations. A nested record is an array of its fields in this order in the file, so the
// order of a list is part of the file format.
//
// A list is a tuple of descriptors:
//   Kept(name, &Record::member)              in the file; the live state has no field that
//                                            mirrors it, or fills it by its own rules
//   Copied(name, &Record::member, [liveName,] &Live::member)
//                                            copied as is both ways; the report shows the value
//   Converted(name, &Record::member, [liveName,] &Live::member)
//                                            a list the live state converts by hand (the load
//                                            repairs); the report shows its length
// The top-level record links every field to the live state, under the live state's name, since
// the report shows them all.
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "game/core/save/PlayerData.h"
#include "game/core/save/PlayerRecords.h"
#include "game/core/save/PlayerVehicleData.h"
#include "game/core/save/PlayerWeaponData.h"
#include "game/core/save/SaveManager.h"
#include "game/core/save/TIME.h"

namespace Vesmark::SaveFields {

template <typename Record, typename T>
struct KeptField {
  const char* name;
  T Record::*saved;
};

template <typename Record, typename T, typename Live>
struct CopiedField {
  const char* name;
  T Record::*saved;
  const char* liveName;
  T Live::*live;
  bool reportByName = false;  // an enumeration the report shows by its name, not its number

  constexpr CopiedField ReportedByName() const {
    CopiedField named = *this;
    named.reportByName = true;
    return named;
  }
};

template <typename Record, typename T, typename Live, typename U>
struct ConvertedField {
  const char* name;
  T Record::*saved;
  const char* liveName;
  U Live::*live;
};

template <typename Record, typename T>
constexpr KeptField<Record, T> Kept(const char* name, T Record::*saved) {
  return {name, saved};
}

template <typename Record, typename T, typename Live>
constexpr CopiedField<Record, T, Live> Copied(const char* name, T Record::*saved, const char* liveName, T Live::*live) {
  return {name, saved, liveName, live};
}
template <typename Record, typename T, typename Live>
constexpr CopiedField<Record, T, Live> Copied(const char* name, T Record::*saved, T Live::*live) {
  return {name, saved, name, live};
}

template <typename Record, typename T, typename Live, typename U>
constexpr ConvertedField<Record, T, Live, U> Converted(const char* name, T Record::*saved, const char* liveName,
                                                       U Live::*live) {
  return {name, saved, liveName, live};
}
template <typename Record, typename T, typename Live, typename U>
constexpr ConvertedField<Record, T, Live, U> Converted(const char* name, T Record::*saved, U Live::*live) {
  return {name, saved, name, live};
}

// Fields<R>::list: the descriptors of record R.
template <typename R>
struct Fields;

template <typename R>
concept Record = requires {
  Fields<R>::list;
};

template <Record R, typename Visit>
constexpr void ForEach(Visit&& visit) {
  std::apply([&visit](const auto&... field) { (visit(field), ...); }, Fields<R>::list);
}

template <Record R>
constexpr std::size_t kFieldCount = std::tuple_size_v<std::remove_cvref_t<decltype(Fields<R>::list)>>;

// Whether descriptor F copies a field of the live type L.
template <typename F, typename L>
constexpr bool kCopiesWith = false;
template <typename R, typename T, typename L>
constexpr bool kCopiesWith<CopiedField<R, T, L>, L> = true;

// The copied fields of `live` into `record`.
template <Record R, typename Live>
void CopyToRecord(const Live& live, R& record) {
  ForEach<R>([&](const auto& f) {
    if constexpr (kCopiesWith<std::remove_cvref_t<decltype(f)>, Live>) record.*f.saved = live.*f.live;
  });
}

// The copied fields of `record` into `live`.
template <Record R, typename Live>
void CopyToLive(const R& record, Live& live) {
  ForEach<R>([&](const auto& f) {
    if constexpr (kCopiesWith<std::remove_cvref_t<decltype(f)>, Live>) live.*f.live = record.*f.saved;
  });
}

// --- the lists ---

template <>
struct Fields<TIME> {
  static constexpr auto list =
      std::make_tuple(Kept("year", &TIME::year), Kept("month", &TIME::month), Kept("day", &TIME::day),
                      Kept("hour", &TIME::hour), Kept("minute", &TIME::minute), Kept("second", &TIME::second));
};

template <>
struct Fields<WeaponUpgradeItem> {
  static constexpr auto list = std::make_tuple(Kept("upgradeType", &WeaponUpgradeItem::upgradeType),
                                               Kept("upgradeItemLv", &WeaponUpgradeItem::upgradeItemLv));
};

template <>
struct Fields<LogData> {
  static constexpr auto list =
      std::make_tuple(Kept("weekId", &LogData::weekId), Kept("oneWeekLogState", &LogData::oneWeekLogState));
};

template <>
struct Fields<ChallengeLevelArea> {
  using A = ChallengeLevelArea;
  static constexpr auto list =
      std::make_tuple(Kept("areaIndex", &A::areaIndex), Kept("levelPassStateList", &A::levelPassStateList),
                      Kept("getBonusStateList", &A::getBonusStateList));
};

template <>
struct Fields<SaveManager::SavePlayerWeaponData> {
  using S = SaveManager::SavePlayerWeaponData;
  using L = PlayerWeaponData;
  static constexpr auto list = std::make_tuple(
      Copied("weaponID", &S::weaponID, &L::weaponID),
      // None for an empty slot; rebuilt on the weapon's definition at a load.
      Converted("upgradeItemLvList", &S::upgradeItemLvList, &L::upgradeItemLvList),
      Copied("weaponStarLv", &S::weaponStarLv, &L::weaponStarLv),
      Copied("magazineCapacityRandom", &S::magazineCapacityRandom, &L::magazineCapacityRandom),
      Copied("shotOffsetRandom", &S::shotOffsetRandom, &L::shotOffsetRandom),
      Copied("reloadTimeRandom", &S::reloadTimeRandom, &L::reloadTimeRandom),
      Copied("fireIntervalRandom", &S::fireIntervalRandom, &L::fireIntervalRandom),
      Copied("bulletPerShotRandom", &S::bulletPerShotRandom, &L::bulletPerShotRandom),
      Copied("crossHairSizeRandom", &S::crossHairSizeRandom, &L::crossHairSizeRandom),
      Copied("crossHairExpandAmountRandom", &S::crossHairExpandAmountRandom, &L::crossHairExpandAmountRandom),
      Copied("bulletDamageRandom", &S::bulletDamageRandom, &L::bulletDamageRandom));
};

template <>
struct Fields<SaveManager::SavePlayerEquipData> {
  using S = SaveManager::SavePlayerEquipData;
  using L = PlayerEquipData;
  static constexpr auto list = std::make_tuple(Copied("equipmentID", &S::equipmentID, &L::equipmentID),
                                               Copied("rarityUpgradeLv", &S::rarityUpgradeLv, &L::rarityUpgradeLv));
};

template <>
struct Fields<SaveManager::SavePlayerFragmentData> {
  using S = SaveManager::SavePlayerFragmentData;
  using L = PlayerFragmentData;
  static constexpr auto list = std::make_tuple(Copied("fragmentID", &S::fragmentID, &L::fragmentID),
                                               Copied("fragmentCount", &S::fragmentCount, &L::fragmentCount));
};

template <>
struct Fields<SaveManager::SavePlayerVehicleData> {
  using S = SaveManager::SavePlayerVehicleData;
  using L = PlayerVehicleData;
  static constexpr auto list = std::make_tuple(
      Copied("vehicleDataId", &S::vehicleDataId, &L::vehicleDataId),
      Copied("weaponSlotLv", &S::weaponSlotLv, &L::weaponSlotLv),
      Copied("weaponSlotList", &S::weaponSlotList, &L::weaponSlotList),
      Copied("equipSlotLv", &S::equipSlotLv, &L::equipSlotLv), Copied("attributeLv", &S::attributeLv, &L::attributeLv),
      Copied("curHp", &S::curHp, &L::curHp), Converted("equipWeaponList", &S::equipWeaponList, &L::equipWeaponList),
      Converted("equipEquipmentList", &S::equipEquipmentList, &L::equipEquipmentList));
};

// A daily offer's template fields come from the current configuration at a load and its drawn
// state from the file, so PlayerData copies it by hand.
template <>
struct Fields<SaveManager::SaveDailyShopItem> {
  using S = SaveManager::SaveDailyShopItem;
  static constexpr auto list = std::make_tuple(
      Kept("itemType", &S::itemType), Kept("buyMode", &S::buyMode), Kept("everyDayAdCount", &S::everyDayAdCount),
      Kept("itemCount", &S::itemCount), Kept("minDiscount", &S::minDiscount), Kept("maxDiscount", &S::maxDiscount),
      Kept("currentName", &S::currentName), Kept("restAdCount", &S::restAdCount),
      Kept("currentDiscount", &S::currentDiscount), Kept("currentPrice", &S::currentPrice), Kept("isBuy", &S::isBuy),
      Kept("itemDataId", &S::itemDataId), Kept("equipType", &S::equipType));
};

// The file's top-level object, by field name; each field under the live state's name too.
template <>
struct Fields<SaveManager::SaveData> {
  using S = SaveManager::SaveData;
  using L = PlayerData;
  static constexpr auto list = std::make_tuple(
      Copied("versionId", &S::versionId, &L::versionId),
      Copied("isFirstEnterGame", &S::isFirstEnterGame, &L::isFirstEnterGame),
      Copied("firstLogInTime", &S::firstLogInTime, &L::firstLogInTime),
      Copied("lastLogInTime", &S::lastLogInTime, &L::lastLogInTime), Copied("logInTime", &S::logInTime, &L::logInTime),
      Copied("weekID", &S::weekID, "curWeekID", &L::curWeekID), Copied("dayID", &S::dayID, "curDayID", &L::curDayID),
      Copied("logDataStateList", &S::logDataStateList, &L::logDataStateList),
      Copied("curWeekBonusIndex", &S::curWeekBonusIndex, &L::curWeekBonusIndex),
      Copied("curOffshoreCoin", &S::curOffshoreCoin, &L::curOffshoreCoin),
      Copied("curHangUpCoin", &S::curHangUpCoin, &L::curHangUpCoin),
      Copied("chapterBonusGetStateList", &S::chapterBonusGetStateList, &L::chapterBonusGetStateList),
      Copied("enableSound", &S::enableSound, &L::enableSound),
      Copied("enableHaptic", &S::enableHaptic, &L::enableHaptic),
      Copied("enabledGreenScreen", &S::enabledGreenScreen, &L::enabledGreenScreen),
      Copied("qualityLevel", &S::qualityLevel, &L::qualityLevel).ReportedByName(),
      Copied("currentAreaIndex", &S::currentAreaIndex, "currentAreaID", &L::currentAreaID),
      Copied("currentLevelIndex", &S::currentLevelIndex, "currentLevelID", &L::currentLevelID),
      Copied("passAreaIndex", &S::passAreaIndex, "passAreaCount", &L::passAreaCount),
      Copied("passLevelIndex", &S::passLevelIndex, "passLevelCount", &L::passLevelCount),
      Copied("challengeLevelAreaList", &S::challengeLevelAreaList, &L::challengeLevelAreaList),
      Copied("endlessKillNum", &S::endlessKillNum, &L::endlessKillNum),
      Copied("gotEndlessBonusNum", &S::gotEndlessBonusNum, &L::gotEndlessBonusNum),
      // Loaded as saved, then moved by the vehicle list's repairs.
      Copied("currentVehicleIndex", &S::currentVehicleIndex, &L::currentVehicleIndex),
      Converted("playerVehicleList", &S::playerVehicleList, &L::playerVehicleList),
      Converted("playerWeaponList", &S::playerWeaponList, &L::playerWeaponList),
      Converted("playerEquipList", &S::playerEquipList, &L::playerEquipList),
      Converted("playerFragmentList", &S::playerFragmentList, &L::playerFragmentList),
      Copied("curDrawPoolID", &S::curDrawPoolID, &L::curDrawPoolID),
      Copied("curTotalDrawCount", &S::curTotalDrawCount, &L::curTotalDrawCount),
      Copied("smallDrawCount", &S::smallDrawCount, "curSmallDrawCount", &L::curSmallDrawCount),
      Copied("bigDrawCount", &S::bigDrawCount, "curBigDrawCount", &L::curBigDrawCount),
      Converted("giftBagBuyCountList", &S::giftBagBuyCountList, "giftBagList", &L::giftBagList),
      Converted("dailyShopItemList", &S::dailyShopItemList, &L::dailyShopItemList),
      Converted("dollarItemADCountList", &S::dollarItemADCountList, "dollarShopItemList", &L::dollarShopItemList),
      Copied("noviceGuideState", &S::noviceGuideState, &L::noviceGuideState),
      Copied("newVehicleGuide", &S::newVehicleGuide, &L::newVehicleGuide),
      Copied("fixVehicleGuide", &S::fixVehicleGuide, &L::fixVehicleGuide),
      Copied("unlockOffshore", &S::unlockOffshore, &L::unlockOffshore));
};

}  // namespace Vesmark::SaveFields
