// The ranges of the saved numbers: one row per kind of value out of range, each loaded from a
// sound record edited once, with the value it must become and the field its warning names.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/SaveRanges.h"
#include "game/core/save/SaveRecordFields.h"
#include "tests/game/core/save/SaveTestSupport.h"

namespace Vesmark {
namespace {

using SM = SaveManager;

// Handed to the repair in place of the real clock, so that the results do not depend on the day
// the test runs.
const Ember::DateTime kNow{.year = 2026, .month = 3, .day = 10, .hour = 9, .minute = 30, .second = 0};

// The small catalogue with four chapters of five levels, three draw pools and two sign-in tables.
GlobalData RangedCatalogue() {
  // The list sizes become the bounds expected below: four chapters give 1 to 4, five levels 1 to 5
  // and three pools 1 to 3. The sign-in table counts from 0, so two tables give 0 to 1.
  GlobalData g = Testing::SmallCatalogue();
  g.FightAreaList.resize(4);
  for (FightAreaData& chapter : g.FightAreaList) chapter.levelDataList.resize(5);
  g.drawPoolList.resize(3);
  g.logWeekBonusList.resize(2);
  return g;
}

// Every number at a sound value, several at an end of their range.
SM::SaveData SoundRecord() {
  // The starting point of the rows below, which each spoil one part of it. A value here that was
  // itself out of range would add a second warning to every row.
  SM::SaveData r;
  r.versionId = "1.0";
  // A returning player, for whom week and day start at 1; a first entry would also allow 0.
  r.isFirstEnterGame = false;
  r.firstLogInTime = TIME(2026, 1, 1, 0, 0, 0);
  r.lastLogInTime = TIME(2026, 2, 28, 23, 59, 59);
  r.logInTime = TIME(2026, 3, 10, 9, 0, 0);
  r.weekID = 10;
  r.dayID = 7;
  r.curWeekBonusIndex = 1;
  r.currentAreaIndex = 4;
  r.currentLevelIndex = 5;
  r.passAreaIndex = 4;
  r.passLevelIndex = 0;
  r.curDrawPoolID = 3;
  // The last of the two vehicles below, hence the largest index allowed.
  r.currentVehicleIndex = 1;
  SM::SavePlayerVehicleData v;
  v.vehicleDataId = 1;
  v.weaponSlotLv = 4;
  v.equipSlotLv = 1;
  v.attributeLv = 5;
  v.curHp = 0;
  // Levels 1 and 6 are the two ends of the allowed range, with 3 between them. The default weapon
  // after it is an empty slot, which the repair has to leave without a warning.
  v.equipWeaponList = {Testing::SavedWeapon(1, std::vector<int>{1, 6, 3}), SM::SavePlayerWeaponData{}};
  // A piece at the top rarity, 5, and an empty slot.
  v.equipEquipmentList = {{1, 5}, {0, 0}};
  // Two equal vehicles, so that a row can damage the second and check that the warning names index
  // 1.
  r.playerVehicleList = {v, v};
  r.playerWeaponList = {Testing::SavedWeapon(2, std::vector<int>{6})};
  r.playerEquipList = {{2, 0}};
  r.playerFragmentList = {{1, 0}};
  SM::SaveDailyShopItem offer;
  offer.itemDataId = 1;
  r.dailyShopItemList = {offer};
  r.dollarItemADCountList = {0, 3};
  return r;
}

// One row of the test: damage spoils a sound record, and read fetches the field that must then
// hold the expected value.
struct RangeCase {
  const char* name;
  std::function<void(SM::SaveData&)> damage;
  std::function<int(const SM::SaveData&)> read;
  int expected;
  const char* warning;  // a fragment of the one line
};

// Also the ground for the next test: since the untouched record gives no warning, the one warning
// counted there comes from the row's own edit.
TEST(SaveRanges, ASoundRecordIsLeftAsItIs) {
  const GlobalData g = RangedCatalogue();
  SM::SaveData r = SoundRecord();
  Ember::LogCapture log;
  RepairSavedRanges(r, g, kNow, "save.json");
  EXPECT_EQ(log.Count(Ember::LogLevel::Warning), 0);
  EXPECT_EQ(r, SoundRecord());
}

// Nearest means the end of the range on the side where the value left it: with two vehicles, index
// 7 becomes 1, and a sign-in table of -1 becomes 0.
TEST(SaveRanges, EachValueOutOfRangeBecomesTheNearestSoundOneWithAWarning) {
  const GlobalData g = RangedCatalogue();
  const RangeCase cases[] = {
      {.name = "the selected vehicle past the list",
       .damage = [](SM::SaveData& r) { r.currentVehicleIndex = 7; },
       .read = [](const SM::SaveData& r) { return r.currentVehicleIndex; },
       .expected = 1,
       .warning = "currentVehicleIndex is 7, outside 0 to 1; it is read as 1"},
      {.name = "a selected vehicle with none owned",
       .damage =
           [](SM::SaveData& r) {
             // With no vehicles the last index would be -1; the range is held at 0 to 0 instead,
             // so the index does not turn negative.
             r.playerVehicleList.clear();
             r.currentVehicleIndex = 7;
           },
       .read = [](const SM::SaveData& r) { return r.currentVehicleIndex; },
       .expected = 0,
       .warning = "currentVehicleIndex is 7, outside 0 to 0"},
      {.name = "day 8",
       .damage = [](SM::SaveData& r) { r.dayID = 8; },
       .read = [](const SM::SaveData& r) { return r.dayID; },
       .expected = 7,
       .warning = "dayID is 8, outside 1 to 7"},
      {.name = "day 0 of a returning player",
       .damage = [](SM::SaveData& r) { r.dayID = 0; },
       .read = [](const SM::SaveData& r) { return r.dayID; },
       .expected = 1,
       .warning = "dayID is 0"},
      {.name = "week 0 of a returning player",
       .damage = [](SM::SaveData& r) { r.weekID = 0; },
       .read = [](const SM::SaveData& r) { return r.weekID; },
       .expected = 1,
       .warning = "weekID is 0, outside 1 and above"},
      {.name = "day 0 of a player who never logged in is the new player's",
       .damage =
           [](SM::SaveData& r) {
             // A first entry lowers the smallest week and day to 0, which is why the range in the
             // warning starts at 0 here and at 1 in the rows above.
             r.isFirstEnterGame = true;
             r.weekID = 0;  // allowed: the one warning is the day's
             r.dayID = 8;
           },
       .read = [](const SM::SaveData& r) { return r.dayID; },
       .expected = 7,
       .warning = "dayID is 8, outside 0 to 7"},
      {.name = "the lowest int as the chapter",
       .damage = [](SM::SaveData& r) { r.currentAreaIndex = INT_MIN; },
       .read = [](const SM::SaveData& r) { return r.currentAreaIndex; },
       .expected = 1,
       .warning = "currentAreaIndex is -2147483648, outside 1 to 4"},
      {.name = "a level past the largest chapter",
       .damage = [](SM::SaveData& r) { r.currentLevelIndex = 6; },
       .read = [](const SM::SaveData& r) { return r.currentLevelIndex; },
       .expected = 5,
       .warning = "currentLevelIndex is 6, outside 1 to 5"},
      {.name = "more chapters passed than there are",
       .damage = [](SM::SaveData& r) { r.passAreaIndex = 9; },
       .read = [](const SM::SaveData& r) { return r.passAreaIndex; },
       .expected = 4,
       .warning = "passAreaIndex is 9, outside 0 to 4"},
      {.name = "a draw pool past the list",
       .damage = [](SM::SaveData& r) { r.curDrawPoolID = 4; },
       .read = [](const SM::SaveData& r) { return r.curDrawPoolID; },
       .expected = 3,
       .warning = "curDrawPoolID is 4, outside 1 to 3"},
      {.name = "a sign-in table past the list",
       .damage = [](SM::SaveData& r) { r.curWeekBonusIndex = -1; },
       .read = [](const SM::SaveData& r) { return r.curWeekBonusIndex; },
       .expected = 0,
       .warning = "curWeekBonusIndex is -1, outside 0 to 1"},
      {.name = "a negative idle pot",
       .damage = [](SM::SaveData& r) { r.curHangUpCoin = -1; },
       .read = [](const SM::SaveData& r) { return r.curHangUpCoin; },
       .expected = 0,
       .warning = "curHangUpCoin is -1, outside 0 and above"},
      {.name = "an upgrade line at level -1",
       .damage = [](SM::SaveData& r) { (*r.playerWeaponList[0].upgradeItemLvList)[0].upgradeItemLv = -1; },
       .read = [](const SM::SaveData& r) { return (*r.playerWeaponList[0].upgradeItemLvList)[0].upgradeItemLv; },
       .expected = 1,
       .warning = "playerWeaponList[0].upgradeItemLvList[0].upgradeItemLv is -1, outside 1 to 6"},
      {.name = "a mounted weapon's line past the limit",
       .damage =
           [](SM::SaveData& r) { (*r.playerVehicleList[1].equipWeaponList[0].upgradeItemLvList)[2].upgradeItemLv = 7; },
       .read =
           [](const SM::SaveData& r) {
             // The third line of the weapon in the second vehicle's first slot, sound at 3 and
             // raised to 7 by this row.
             return (*r.playerVehicleList[1].equipWeaponList[0].upgradeItemLvList)[2].upgradeItemLv;
           },
       .expected = 6,
       .warning = "playerVehicleList[1].equipWeaponList[0].upgradeItemLvList[2].upgradeItemLv is 7"},
      {.name = "a rarity level of 11",
       .damage = [](SM::SaveData& r) { r.playerEquipList[0].rarityUpgradeLv = 11; },
       .read = [](const SM::SaveData& r) { return r.playerEquipList[0].rarityUpgradeLv; },
       .expected = 5,
       .warning = "playerEquipList[0].rarityUpgradeLv is 11, outside 0 to 5"},
      {.name = "a mounted piece's rarity below 0",
       .damage = [](SM::SaveData& r) { r.playerVehicleList[0].equipEquipmentList[0].rarityUpgradeLv = -3; },
       .read = [](const SM::SaveData& r) { return r.playerVehicleList[0].equipEquipmentList[0].rarityUpgradeLv; },
       .expected = 0,
       .warning = "playerVehicleList[0].equipEquipmentList[0].rarityUpgradeLv is -3"},
      {.name = "a vehicle with five weapon slots open",
       .damage = [](SM::SaveData& r) { r.playerVehicleList[0].weaponSlotLv = 5; },
       .read = [](const SM::SaveData& r) { return r.playerVehicleList[0].weaponSlotLv; },
       .expected = 4,
       .warning = "playerVehicleList[0].weaponSlotLv is 5, outside 1 to 4"},
      {.name = "attribute level 0",
       .damage = [](SM::SaveData& r) { r.playerVehicleList[1].attributeLv = 0; },
       .read = [](const SM::SaveData& r) { return r.playerVehicleList[1].attributeLv; },
       .expected = 1,
       .warning = "playerVehicleList[1].attributeLv is 0, outside 1 to 5"},
      {.name = "negative hit points",
       .damage = [](SM::SaveData& r) { r.playerVehicleList[0].curHp = -20; },
       .read = [](const SM::SaveData& r) { return r.playerVehicleList[0].curHp; },
       .expected = 0,
       .warning = "playerVehicleList[0].curHp is -20"},
      {.name = "a negative fragment stack",
       .damage = [](SM::SaveData& r) { r.playerFragmentList[0].fragmentCount = -2; },
       .read = [](const SM::SaveData& r) { return r.playerFragmentList[0].fragmentCount; },
       .expected = 0,
       .warning = "playerFragmentList[0].fragmentCount is -2"},
      {.name = "a negative offer price",
       .damage = [](SM::SaveData& r) { r.dailyShopItemList[0].currentPrice = -100; },
       .read = [](const SM::SaveData& r) { return r.dailyShopItemList[0].currentPrice; },
       .expected = 0,
       .warning = "dailyShopItemList[0].currentPrice is -100"},
      {.name = "a negative coin-shop count",
       .damage = [](SM::SaveData& r) { r.dollarItemADCountList[1] = -1; },
       .read = [](const SM::SaveData& r) { return r.dollarItemADCountList[1]; },
       .expected = 0,
       .warning = "dollarItemADCountList[1] is -1"},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each row, because damage changes the record in place and would otherwise add
    // up.
    SM::SaveData r = SoundRecord();
    c.damage(r);
    Ember::LogCapture log;
    RepairSavedRanges(r, g, kNow, "save.json");
    EXPECT_EQ(c.read(r), c.expected);
    // Exactly one: the repair must neither stay silent nor report sound neighbours. It stops the
    // test on failure, so the first log line exists when the message below prints it.
    ASSERT_EQ(log.Count(Ember::LogLevel::Warning), 1);
    // The prefix checks that the name passed to the repair reaches the warning.
    EXPECT_TRUE(log.Contains(Ember::LogLevel::Warning, std::string("save file save.json: ") + c.warning))
        << log.Lines().at(0).text;
  }
}

TEST(SaveRanges, AStampThatNamesNoMomentOrLiesCenturiesAheadIsReadAsNow) {
  const GlobalData g = RangedCatalogue();
  // The same moment as kNow in the type the record stores, needed for comparing the repaired
  // stamp.
  const TIME now(2026, 3, 10, 9, 30, 0);
  const struct {
    const char* name;
    TIME stamp;
    // False means that the stamp must be replaced by now with one warning; true means that it
    // stays as it is. The stamp exactly 100 years after kNow is still sound, so that limit is
    // inclusive.
    bool sound;
  } cases[] = {
      {.name = "year 32767", .stamp = TIME(32767, 1, 1, 0, 0, 0), .sound = false},
      {.name = "month 13", .stamp = TIME(2026, 13, 1, 0, 0, 0), .sound = false},
      {.name = "30 February", .stamp = TIME(2026, 2, 30, 0, 0, 0), .sound = false},
      {.name = "hour 24", .stamp = TIME(2026, 3, 1, 24, 0, 0), .sound = false},
      {.name = "before 1970", .stamp = TIME(1969, 12, 31, 23, 59, 59), .sound = false},
      {.name = "a negative second", .stamp = TIME(2026, 3, 1, 0, 0, -1), .sound = false},
      {.name = "101 years ahead", .stamp = TIME(2127, 3, 10, 9, 30, 0), .sound = false},
      {.name = "100 years ahead", .stamp = TIME(2126, 3, 10, 9, 30, 0), .sound = true},
      {.name = "29 February of a leap year", .stamp = TIME(2024, 2, 29, 12, 0, 0), .sound = true},
      {.name = "never stamped (a new player's)", .stamp = TIME(), .sound = true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The predicate and the repair are held to the same column, so the two cannot drift apart.
    EXPECT_EQ(IsSoundStamp(c.stamp, kNow), c.sound);
    SM::SaveData r = SoundRecord();
    // The other two stamps stay sound, so a warning can come from this one alone.
    r.lastLogInTime = c.stamp;
    Ember::LogCapture log;
    RepairSavedRanges(r, g, kNow, "save.json");
    EXPECT_EQ(r.lastLogInTime, c.sound ? c.stamp : now);
    EXPECT_EQ(log.Count(Ember::LogLevel::Warning), c.sound ? 0 : 1);
    if (!c.sound) EXPECT_TRUE(log.Contains(Ember::LogLevel::Warning, "lastLogInTime is"));
  }
}

// The table names each top-level field as the file does and bounds it as the rules say.
TEST(SaveRanges, TheTopLevelTableNamesTheFileFieldsAndTheirRanges) {
  const GlobalData g = RangedCatalogue();
  // Made from the catalogue without a record, so week and day start at 1 here; the 0 allowed to a
  // new player does not appear in these ranges.
  const SavedRanges ranges = SavedRangesFor(g);
  // Matched with kTopLevelRanges by position, so a row added to or moved in that table needs the
  // same change here.
  const struct {
    const char* field;
    int min, max;
  } pinned[] = {
      {"weekID", 1, INT_MAX},
      {"dayID", 1, 7},
      {"curWeekBonusIndex", 0, 1},
      {"curOffshoreCoin", 0, INT_MAX},
      {"curHangUpCoin", 0, INT_MAX},
      {"currentAreaIndex", 1, 4},
      {"currentLevelIndex", 1, 5},
      {"passAreaIndex", 0, 4},
      {"passLevelIndex", 0, 5},
      {"endlessKillNum", 0, INT_MAX},
      {"gotEndlessBonusNum", 0, INT_MAX},
      {"curDrawPoolID", 1, 3},
      {"curTotalDrawCount", 0, INT_MAX},
      {"smallDrawCount", 0, INT_MAX},
      {"bigDrawCount", 0, INT_MAX},
  };
  // Stops the test when the lengths differ, since the loop indexes both tables with one counter.
  ASSERT_EQ(std::size(kTopLevelRanges), std::size(pinned));
  for (std::size_t i = 0; i < std::size(pinned); ++i) {
    SCOPED_TRACE(pinned[i].field);
    EXPECT_STREQ(kTopLevelRanges[i].field, pinned[i].field);
    // The table's range is a pointer to a member of SavedRanges, applied here to the ranges of
    // this catalogue.
    EXPECT_EQ((ranges.*kTopLevelRanges[i].range).min, pinned[i].min);
    EXPECT_EQ((ranges.*kTopLevelRanges[i].range).max, pinned[i].max);
    // The name is the file's name of the member it bounds.
    bool named = false;
    // Walks the fields of the saved record to find the one whose member pointer equals the
    // table's. If none does, named stays false, so a row bounding a member that is not in the
    // field list fails as well.
    SaveFields::ForEach<SM::SaveData>([&](const auto& f) {
      // Pointers to members of other types do not compare with an int member's, so those fields
      // are dropped at compile time.
      if constexpr (std::is_same_v<std::remove_cvref_t<decltype(f.saved)>, int SM::SaveData::*>) {
        if (f.saved == kTopLevelRanges[i].value) named = std::string_view(f.name) == kTopLevelRanges[i].field;
      }
    });
    EXPECT_TRUE(named);
  }
  // Compared with the catalogue's own limits and not with numbers, so these five follow a change
  // of the catalogue.
  EXPECT_EQ(ranges.weaponSlotLevel.max, g.maxWeaponDevelopLv);
  EXPECT_EQ(ranges.equipSlotLevel.max, g.maxEquipDevelopLv);
  EXPECT_EQ(ranges.attributeLevel.max, g.maxAttributeDevelopLv);
  EXPECT_EQ(ranges.upgradeLineLevel.max, g.maxWeaponLv);
  EXPECT_EQ(ranges.rarityLevel.max, g.maxRarityLv);

  // An empty list must not give an upper bound of 0, which would pull every saved chapter or pool
  // down to it.
  const SavedRanges open = SavedRangesFor(Testing::SmallCatalogue());
  EXPECT_EQ(open.currentArea.max, INT_MAX) << "a catalogue without chapters bounds nothing";
  EXPECT_EQ(open.drawPool.max, INT_MAX);
}

class SaveRangesAtALoad : public Testing::SaveTest {};

TEST_F(SaveRangesAtALoad, NegativeCurrenciesAreReadAsZeroAndTheRepairedRecordIsWhatTheNextSaveWrites) {
  Open();
  // Gives Load the catalogue whose bounds SoundRecord was made for.
  config = RangedCatalogue();
  SM::SaveData r = SoundRecord();
  r.dayID = 9;
  // Writing does not repair: day 9 and both negative amounts go to the file as they are, which
  // leaves the correction to Load.
  ASSERT_TRUE(SaveManager::SaveAll(r, -5, -1));
  PlayerData d;
  Ember::LogCapture log;
  d.Load(config, kNow);
  EXPECT_EQ(d.goldCoin, 0);
  EXPECT_EQ(d.developPoint, 0);
  EXPECT_EQ(d.curDayID, 7);
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Warning, "GoldCoin is -5, outside 0 and above; it is read as 0"));
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Warning, "DevelopPoint is -1"));
  // One for each currency and one for the day, which shows that the rest of the record passed
  // untouched.
  EXPECT_EQ(log.Count(Ember::LogLevel::Warning), 3);
  ASSERT_TRUE(d.Save());
  // Until the save above the file still held day 9 and -5 coins, as Load corrects what is in
  // memory; this reads what Save wrote over them.
  EXPECT_EQ(SaveManager::LoadGameData()->dayID, 7);
  EXPECT_EQ(SaveManager::LoadGoldCoin(), 0);
}

}  // namespace
}  // namespace Vesmark
