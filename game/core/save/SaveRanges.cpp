#include "game/core/save/SaveRanges.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/Log.h"

namespace Vesmark {

namespace {

constexpr int kMaxStampYearsAhead = 100;
constexpr int kFirstStampYear = 1970;

// 1 to `size` for a 1-based index into a list of `size`; open when the list is empty.
SavedRange OneBased(std::size_t size) {
  return {1, size == 0 ? INT_MAX : static_cast<int>(std::min<std::size_t>(size, INT_MAX))};
}
SavedRange ZeroBased(std::size_t size) {
  return {0, size == 0 ? INT_MAX : static_cast<int>(std::min<std::size_t>(size - 1, INT_MAX))};
}
SavedRange UpTo(int limit, int min = 1) { return {min, std::max(min, limit)}; }

class Repairer {
 public:
  Repairer(std::string_view file) : file_(file) {}

  void Check(int& value, SavedRange range, std::string_view field) {
    if (value >= range.min && value <= range.max) return;
    const int repaired = std::clamp(value, range.min, range.max);
    Ember::Log::Warningf("{}: {} is {}, outside {}; it is read as {}", Where(), field, value, Describe(range),
                         repaired);
    value = repaired;
  }
  void Check(int& value, SavedRange range, std::string_view list, std::size_t index, std::string_view field) {
    if (value >= range.min && value <= range.max) return;
    Check(value, range, fmt::format("{}[{}].{}", list, index, field));
  }
  void CheckStamp(TIME& stamp, const Ember::DateTime& now, std::string_view field) {
    if (IsSoundStamp(stamp, now)) return;
    const TIME repaired(now.year, now.month, now.day, now.hour, now.minute, now.second);
    Ember::Log::Warningf("{}: {} is {}-{}-{} {}:{}:{}, not a moment up to {} years from now; it is read as now",
                         Where(), field, stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second,
                         kMaxStampYearsAhead);
    stamp = repaired;
  }

 private:
  std::string Where() const { return file_.empty() ? std::string("saved record") : "save file " + std::string(file_); }
  static std::string Describe(SavedRange range) {
    if (range.max == INT_MAX) return fmt::format("{} and above", range.min);
    return fmt::format("{} to {}", range.min, range.max);
  }

  std::string_view file_;
};

}  // namespace

SavedRanges SavedRangesFor(const GlobalData& config) {
  std::size_t largestChapter = 0;
  for (const FightAreaData& chapter : config.FightAreaList)
    largestChapter = std::max(largestChapter, chapter.levelDataList.size());
  const int chapters = static_cast<int>(std::min<std::size_t>(config.FightAreaList.size(), INT_MAX));
  const int levels = static_cast<int>(std::min<std::size_t>(largestChapter, INT_MAX));
  SavedRanges r;
  r.week = {1, INT_MAX};
  r.day = {1, 7};
  r.weekBonusIndex = ZeroBased(config.logWeekBonusList.size());
  r.count = {0, INT_MAX};
  r.currentArea = OneBased(config.FightAreaList.size());
  r.passedAreas = {0, chapters == 0 ? INT_MAX : chapters};
  r.levelInArea = OneBased(largestChapter);
  r.passedLevels = {0, levels == 0 ? INT_MAX : levels};
  r.drawPool = OneBased(config.drawPoolList.size());
  r.weaponSlotLevel = UpTo(config.maxWeaponDevelopLv);
  r.equipSlotLevel = UpTo(config.maxEquipDevelopLv);
  r.attributeLevel = UpTo(config.maxAttributeDevelopLv);
  r.upgradeLineLevel = UpTo(config.maxWeaponLv);
  r.rarityLevel = UpTo(config.maxRarityLv, 0);
  return r;
}

bool IsSoundStamp(const TIME& stamp, const Ember::DateTime& now) {
  if (stamp == TIME()) return true;  // never stamped: a new player's
  const Ember::DateTime at{.year = stamp.year,
                           .month = stamp.month,
                           .day = stamp.day,
                           .hour = stamp.hour,
                           .minute = stamp.minute,
                           .second = stamp.second};
  if (!at.IsValid() || at.year < kFirstStampYear) return false;
  Ember::DateTime latest = now;
  latest.year += kMaxStampYearsAhead;
  if (latest.month == 2 && latest.day == 29) latest.day = 28;  // not every hundredth year leaps
  return at.ToEpochSeconds() <= latest.ToEpochSeconds();
}

void RepairSavedRanges(SaveManager::SaveData& r, const GlobalData& config, const Ember::DateTime& now,
                       std::string_view file) {
  SavedRanges ranges = SavedRangesFor(config);
  // A player who never logged in holds the new player's week and day, 0; the log-in's first run
  // sets both to 1 before anything reads them.
  if (r.isFirstEnterGame) {
    ranges.week.min = 0;
    ranges.day.min = 0;
  }
  Repairer repair(file);
  for (const TopLevelRange& entry : kTopLevelRanges) repair.Check(r.*entry.value, ranges.*entry.range, entry.field);
  const int lastVehicle = static_cast<int>(std::min<std::size_t>(r.playerVehicleList.size(), INT_MAX)) - 1;
  repair.Check(r.currentVehicleIndex, {0, std::max(0, lastVehicle)}, "currentVehicleIndex");
  repair.CheckStamp(r.firstLogInTime, now, "firstLogInTime");
  repair.CheckStamp(r.lastLogInTime, now, "lastLogInTime");
  repair.CheckStamp(r.logInTime, now, "logInTime");

  auto weapon = [&](SaveManager::SavePlayerWeaponData& w, const std::string& where) {
    repair.Check(w.weaponStarLv, ranges.count, where + ".weaponStarLv");
    if (!w.upgradeItemLvList) return;
    for (std::size_t k = 0; k < w.upgradeItemLvList->size(); ++k)
      repair.Check((*w.upgradeItemLvList)[k].upgradeItemLv, ranges.upgradeLineLevel, where + ".upgradeItemLvList", k,
                   "upgradeItemLv");
  };
  for (std::size_t i = 0; i < r.playerVehicleList.size(); ++i) {
    SaveManager::SavePlayerVehicleData& v = r.playerVehicleList[i];
    const std::string where = fmt::format("playerVehicleList[{}]", i);
    repair.Check(v.weaponSlotLv, ranges.weaponSlotLevel, "playerVehicleList", i, "weaponSlotLv");
    repair.Check(v.equipSlotLv, ranges.equipSlotLevel, "playerVehicleList", i, "equipSlotLv");
    repair.Check(v.attributeLv, ranges.attributeLevel, "playerVehicleList", i, "attributeLv");
    repair.Check(v.curHp, ranges.count, "playerVehicleList", i, "curHp");
    for (std::size_t k = 0; k < v.equipWeaponList.size(); ++k) {
      if (v.equipWeaponList[k].weaponID >= 1)
        weapon(v.equipWeaponList[k], fmt::format("{}.equipWeaponList[{}]", where, k));
    }
    for (std::size_t k = 0; k < v.equipEquipmentList.size(); ++k)
      repair.Check(v.equipEquipmentList[k].rarityUpgradeLv, ranges.rarityLevel, where + ".equipEquipmentList", k,
                   "rarityUpgradeLv");
  }
  for (std::size_t i = 0; i < r.playerWeaponList.size(); ++i)
    weapon(r.playerWeaponList[i], fmt::format("playerWeaponList[{}]", i));
  for (std::size_t i = 0; i < r.playerEquipList.size(); ++i)
    repair.Check(r.playerEquipList[i].rarityUpgradeLv, ranges.rarityLevel, "playerEquipList", i, "rarityUpgradeLv");
  for (std::size_t i = 0; i < r.playerFragmentList.size(); ++i)
    repair.Check(r.playerFragmentList[i].fragmentCount, ranges.count, "playerFragmentList", i, "fragmentCount");
  for (std::size_t i = 0; i < r.dailyShopItemList.size(); ++i) {
    repair.Check(r.dailyShopItemList[i].restAdCount, ranges.count, "dailyShopItemList", i, "restAdCount");
    repair.Check(r.dailyShopItemList[i].currentPrice, ranges.count, "dailyShopItemList", i, "currentPrice");
  }
  for (std::size_t i = 0; i < r.dollarItemADCountList.size(); ++i)
    repair.Check(r.dollarItemADCountList[i], ranges.count, fmt::format("dollarItemADCountList[{}]", i));
}

int RepairedCurrency(int value, std::string_view key, std::string_view file) {
  Repairer(file).Check(value, {0, INT_MAX}, key);
  return value;
}

}  // namespace Vesmark
