#pragma once
// The ranges of the numbers a save holds, checked at every load: a value outside its range is
// repaired to the nearest end of the range (a stamp that names no moment, or one more than a
// hundred years ahead, to now), each with one warning naming the field, the value and what it
// became. The ranges that follow a list or a limit of the configuration are taken from the
// catalogue the load runs against; where the catalogue has no such list (a test's small one)
// the bound is left open.
//
// Only sound states come out: an index always points into its list, a count or a currency is
// never negative, a day is 1 to 7, a level is within its limit. The file is never changed here;
// the next save writes what the load repaired.
#include <string_view>

#include "engine/core/Clock.h"
#include "game/core/config/GlobalData.h"
#include "game/core/save/SaveManager.h"
#include "game/core/save/TIME.h"

namespace Vesmark {

// Both ends included; `max` below `min` is never asked for (an empty list gives min = max).
struct SavedRange {
  int min = 0;
  int max = 0;
};

// Every range of the record, by what it bounds.
struct SavedRanges {
  SavedRange week;              // sign-in week, 1-based
  SavedRange day;               // sign-in day of the week
  SavedRange weekBonusIndex;    // into logWeekBonusList
  SavedRange count;             // every count, balance and currency: not negative
  SavedRange currentArea;       // chapter, 1-based
  SavedRange passedAreas;       // chapters passed
  SavedRange levelInArea;       // level of a chapter, 1-based (the largest chapter's count)
  SavedRange passedLevels;      // levels passed in the chapter under way
  SavedRange drawPool;          // 1-based into drawPoolList
  SavedRange weaponSlotLevel;   // open weapon slots, up to maxWeaponDevelopLv
  SavedRange equipSlotLevel;    // open equipment slots, up to maxEquipDevelopLv
  SavedRange attributeLevel;    // attribute steps, up to maxAttributeDevelopLv
  SavedRange upgradeLineLevel;  // a weapon upgrade line, up to maxWeaponLv
  SavedRange rarityLevel;       // an equipment's rarity level, up to maxRarityLv
};

SavedRanges SavedRangesFor(const GlobalData& config);

// A top-level int of the record and the range it must lie in.
struct TopLevelRange {
  const char* field;
  int SaveManager::SaveData::*value;
  SavedRange SavedRanges::*range;
};

inline constexpr TopLevelRange kTopLevelRanges[] = {
    {.field = "weekID", .value = &SaveManager::SaveData::weekID, .range = &SavedRanges::week},
    {.field = "dayID", .value = &SaveManager::SaveData::dayID, .range = &SavedRanges::day},
    {.field = "curWeekBonusIndex",
     .value = &SaveManager::SaveData::curWeekBonusIndex,
     .range = &SavedRanges::weekBonusIndex},
    {.field = "curOffshoreCoin", .value = &SaveManager::SaveData::curOffshoreCoin, .range = &SavedRanges::count},
    {.field = "curHangUpCoin", .value = &SaveManager::SaveData::curHangUpCoin, .range = &SavedRanges::count},
    {.field = "currentAreaIndex",
     .value = &SaveManager::SaveData::currentAreaIndex,
     .range = &SavedRanges::currentArea},
    {.field = "currentLevelIndex",
     .value = &SaveManager::SaveData::currentLevelIndex,
     .range = &SavedRanges::levelInArea},
    {.field = "passAreaIndex", .value = &SaveManager::SaveData::passAreaIndex, .range = &SavedRanges::passedAreas},
    {.field = "passLevelIndex", .value = &SaveManager::SaveData::passLevelIndex, .range = &SavedRanges::passedLevels},
    {.field = "endlessKillNum", .value = &SaveManager::SaveData::endlessKillNum, .range = &SavedRanges::count},
    {.field = "gotEndlessBonusNum", .value = &SaveManager::SaveData::gotEndlessBonusNum, .range = &SavedRanges::count},
    {.field = "curDrawPoolID", .value = &SaveManager::SaveData::curDrawPoolID, .range = &SavedRanges::drawPool},
    {.field = "curTotalDrawCount", .value = &SaveManager::SaveData::curTotalDrawCount, .range = &SavedRanges::count},
    {.field = "smallDrawCount", .value = &SaveManager::SaveData::smallDrawCount, .range = &SavedRanges::count},
    {.field = "bigDrawCount", .value = &SaveManager::SaveData::bigDrawCount, .range = &SavedRanges::count},
};

// A stamp is sound when it is the new player's (all zero) or a valid calendar date and time from
// 1970 on, at most a hundred years after `now`.
bool IsSoundStamp(const TIME& stamp, const Ember::DateTime& now);

// Repairs the record's numbers into their ranges (the table above, the stamps, and in the lists
// the vehicles' levels and hit points, the weapons' star and line levels, the equipment's rarity
// levels, the fragment and shop counts and prices). A record that has never logged in
// (`isFirstEnterGame`) may hold week and day 0, as Reset leaves them. `currentVehicleIndex` is bounded by the saved
// vehicle list; the load moves it again when it drops a vehicle. `file` names the file in the
// warnings.
void RepairSavedRanges(SaveManager::SaveData& record, const GlobalData& config, const Ember::DateTime& now,
                       std::string_view file);

// A currency read from the file: not negative (repaired to 0 with a warning naming `key`).
int RepairedCurrency(int value, std::string_view key, std::string_view file);

}  // namespace Vesmark
