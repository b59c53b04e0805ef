/*
 * Checks what the configuration records derive from their own fields: description texts, lookups
 * by id or type, and a new week of log bonuses. The records are built in memory without reading a
 * document, so each test sets just the fields it depends on. Wording comes from a PrefabCategory
 * handed to the description calls, so the same record reads differently with another catalogue. A
 * lookup that finds nothing gives an empty text or a null pointer, and some of them also log a
 * warning.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/core/config/EquipData.h"
#include "game/core/config/GlobalData.h"
#include "game/core/config/LevelSupplyData.h"
#include "game/core/config/PrefabCategory.h"

namespace Vesmark {
namespace {

// The bonuses stay at their defaults, which add no line: an item made here and left alone is
// described by its description only.
EquipData Equip(EquipSlotType type, std::string description) {
  EquipData e;
  e.equipType = type;
  e.description = std::move(description);
  return e;
}

// The description comes first, then one line per bonus that the slot type lists, in a fixed order.
// A bonus of zero is left out, and so is one that belongs to another type.
TEST(EquipDataGetDescription, AddsOneLinePerBonusOfItsKind) {
  PrefabCategory texts;  // the default stat names
  struct Case {
    const char* name;
    EquipData equip;
    std::string expected;
  };
  EquipData fullArmour = Equip(EquipSlotType::装甲, "厚重的装甲");
  // A flat value and a percentage of the same stat are not merged: 120 and 12.5 give the two lines
  // +120 and +12.5%.
  fullArmour.hpValue = 120;
  fullArmour.hpMul = 12.5f;
  fullArmour.defValue = 8;
  fullArmour.defMul = 5;
  fullArmour.immuneBombCount = 2;
  EquipData percentOnly = Equip(EquipSlotType::装甲, "护甲");
  percentOnly.hpMul = 10;
  EquipData fireControl = Equip(EquipSlotType::火控, "火控");
  fireControl.loadSpMul = 8;
  // This zero sits between two bonuses that are set, so the expected text shows that it leaves no
  // blank line behind.
  fireControl.shootSpMul = 0;
  fireControl.bulletCapacityMul = 15;
  fireControl.autoShootAccuracyMul = 2.5f;
  fireControl.hpValue = 50;  // not a fire-control bonus: never listed
  EquipData support = Equip(EquipSlotType::支援, "电台");
  support.hpValue = 100;
  support.loadSpMul = 10;
  support.immuneBombCount = 3;
  const Case cases[] = {
      {.name = "armour, every bonus",
       .equip = fullArmour,
       .expected = "厚重的装甲\n生命值+120\n生命值+12.5%\n防御+8\n防御+5%\n免疫2次爆炸物攻击"},
      {.name = "armour, hit-point percent only", .equip = percentOnly, .expected = "护甲\n生命值+10%"},
      {.name = "fire control, in its order, zero left out",
       .equip = fireControl,
       .expected = "火控\n提高8%装弹速度\n提高15%弹匣容量\n提高2.5%自动射击精度"},
      {.name = "support lists nothing whatever it holds", .equip = support, .expected = "电台"},
      {.name = "armour without bonuses", .equip = Equip(EquipSlotType::装甲, "空"), .expected = "空"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.equip.GetDescription(texts), c.expected) << c.name;

  texts.hpName = "耐久";  // the names come from the catalogue
  EXPECT_EQ(percentOnly.GetDescription(texts), "护甲\n耐久+10%");
}

TEST(LevelSupplyDataDescription, PutsThePercentInPlaceOfEveryX) {
  PrefabCategory catalogue;
  // The numeric value of the supply type picks the entry, so the order matters: health is 0,
  // damage 1 and explosion range 2. The empty entries only fill the list up to seven.
  catalogue.buffDescriptionList = {"生命值提高x%", "伤害提高x%，持续x秒", "爆炸范围提高", "", "", "", ""};
  catalogue.levelSupplyProfileList = {"P0", "P1", "P2", "P3", "P4", "P5", "P6"};
  struct Case {
    LevelSupplyType type;
    float percent;
    std::string expected;
  };
  // The percentage is printed without needless zeros: 20 stays 20, 12.5 keeps its fraction, and
  // one third ends after seven digits. A text with two x gets the number twice, even where the
  // second one counts seconds.
  const Case cases[] = {
      {.type = LevelSupplyType::血量修正百分比, .percent = 20, .expected = "生命值提高20%"},
      {.type = LevelSupplyType::血量修正百分比, .percent = 12.5f, .expected = "生命值提高12.5%"},
      {.type = LevelSupplyType::血量修正百分比, .percent = 1.0f / 3.0f, .expected = "生命值提高0.3333333%"},
      {.type = LevelSupplyType::伤害修正百分比, .percent = 15, .expected = "伤害提高15%，持续15秒"},
      {.type = LevelSupplyType::爆炸范围修正百分比, .percent = 30, .expected = "爆炸范围提高"},  // no "x": unchanged
  };
  for (const auto& c : cases) {
    LevelSupplyData supply;
    supply.levelSupplyType = c.type;
    supply.modifyPercent = c.percent;
    EXPECT_EQ(supply.GetSupplyDescription(catalogue), c.expected);
  }
  LevelSupplyData reload;
  reload.levelSupplyType = LevelSupplyType::装弹速度修正百分比;
  EXPECT_EQ(reload.GetSupplyProfile(catalogue), "P6");
}

// The type used here selects entry 5. Each list is checked for its own length, so both calls
// return an empty text and each warning names the list that was too short.
TEST(LevelSupplyDataDescription, AShortCatalogueListGivesNothingAndSaysWhich) {
  PrefabCategory catalogue;
  catalogue.buffDescriptionList = {"生命值提高x%"};
  LevelSupplyData supply;
  supply.levelSupplyType = LevelSupplyType::射击速度修正百分比;
  supply.modifyPercent = 10;
  Ember::LogCapture log;
  EXPECT_EQ(supply.GetSupplyDescription(catalogue), "");
  EXPECT_EQ(supply.GetSupplyProfile(catalogue), "");
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Warning, "buffDescriptionList has no entry 5"));
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Warning, "levelSupplyProfileList has no entry 5"));
}

// GetWeaponByID searches by the weaponId field and returns the first match, so the second weapon
// with id 7 is never found.
TEST(GlobalDataGetWeaponByID, FindsTheWeaponWithThatIDOrNoneWithALine) {
  GlobalData g;
  g.allWeaponList.resize(3);
  g.allWeaponList[0].weaponId = 1;
  g.allWeaponList[1].weaponId = 7;  // out of id order: the search still finds it
  g.allWeaponList[2].weaponId = 7;
  g.allWeaponList[1].weaponName = "first seven";
  ASSERT_NE(g.GetWeaponByID(7), nullptr);
  EXPECT_EQ(g.GetWeaponByID(7)->weaponName, "first seven");
  // Comparing addresses shows that the result points into the list and is not a copy.
  EXPECT_EQ(g.GetWeaponByID(1), &g.allWeaponList[0]);
  // Id 2 would be a valid position in this list of three, yet no weapon carries it, so it has to
  // miss. The capture is created anew for each id, so a line logged for an earlier one cannot
  // satisfy the check.
  for (int id : {0, -1, 2, 4, 1000}) {
    Ember::LogCapture log;
    EXPECT_EQ(g.GetWeaponByID(id), nullptr) << id;
    EXPECT_TRUE(log.Contains(Ember::LogLevel::Warning, fmt::format("no weapon has the id {}", id)));
  }
}

// Unlike GetWeaponByID, these lookups go by position: id 2 reads index 1. The records carry no ids
// here, so a search by field could not give these results. Ids below 1 or above the list size
// return null.
TEST(GlobalDataLookups, ReadTheCatalogueAtIDMinusOneAndRefuseIDsOutside) {
  GlobalData g;
  g.allWeaponList.resize(2);
  g.allEquipList.resize(1);
  g.allVehicleList.resize(2);
  g.allFragmentList.resize(6);
  EXPECT_EQ(g.FindWeapon(2), &g.allWeaponList[1]);
  EXPECT_EQ(g.FindWeapon(0), nullptr);  // an empty weapon slot is never looked up
  EXPECT_EQ(g.FindWeapon(3), nullptr);
  EXPECT_EQ(g.FindEquip(1), &g.allEquipList[0]);
  EXPECT_EQ(g.FindEquip(2), nullptr);
  EXPECT_EQ(g.FindVehicle(-1), nullptr);
  EXPECT_EQ(g.FindFragment(6), &g.allFragmentList[5]);
  // With the list in enumeration order, by id - 1 and by type give the same entry.
  EXPECT_EQ(g.FragmentOfType(FragmentType::支援装备碎片), g.FindFragment(6));
  EXPECT_EQ(g.FragmentOfType(FragmentType::轻型武器碎片), g.FindFragment(1));
  // With two entries left, a type whose position lies beyond them must give null and not read past
  // the end.
  g.allFragmentList.resize(2);
  EXPECT_EQ(g.FragmentOfType(FragmentType::大型武器碎片), nullptr);
}

TEST(GlobalDataInitNewWeekLogBonus, AppendsAWeekOfSevenZeroBonusesAfterTheExistingWeeks) {
  GlobalData g;
  g.InitNewWeekLogBonus();
  ASSERT_EQ(g.logWeekBonusList.size(), 1u);
  g.logWeekBonusList[0].logDayBonusList[0].logBonusList[0].count = 500;  // a designer fills day 1
  // The second call must add a week behind the first one without resetting it, which the count of
  // 500 makes visible.
  g.InitNewWeekLogBonus();
  ASSERT_EQ(g.logWeekBonusList.size(), 2u);
  EXPECT_EQ(g.logWeekBonusList[0].logDayBonusList[0].logBonusList[0].count, 500);  // left alone
  const auto& days = g.logWeekBonusList[1].logDayBonusList;
  ASSERT_EQ(days.size(), 7u);
  for (const LogDayBonus& day : days) {
    // A day starts with one bonus entry and not with an empty list, so index 0 can be filled in
    // straight away.
    ASSERT_EQ(day.logBonusList.size(), 1u);
    const LogBonus& b = day.logBonusList[0];
    EXPECT_EQ(ToInt(b.bonusType), 0);
    EXPECT_EQ(b.count, 0);
    EXPECT_EQ(b.weaponId, 0);
    EXPECT_EQ(ToInt(b.equipType), 0);
    EXPECT_EQ(b.equipId, 0);
    EXPECT_EQ(ToInt(b.fragmentType), 0);
  }
}

}  // namespace
}  // namespace Vesmark
