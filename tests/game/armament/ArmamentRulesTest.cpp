// The armament's stateless rules as tables: slot fitting and maps, rarity grades, star levels,
// the popup's slot choice, the warehouse orders, tech-tree node states, decompose refunds and the
// repair quote.
#include <gtest/gtest.h>

#include <deque>

#include "engine/core/Log.h"
#include "game/armament/ArmamentRules.h"
#include "game/armament/EquipmentManager.h"
#include "game/armament/RarityTexts.h"

namespace Vesmark {
namespace {

using namespace ArmamentRules;

// Feeds the armament rules plain values and compares the results, with no scene loaded. Sizes,
// grades, stars, slot choice and tree nodes need only enums and numbers, mostly held in tables
// whose rows are traced so that a failure names its case. Sorting, refunds and repair quotes work
// on player records that point at definitions, so the ArmamentCatalogue fixture or the test itself
// keeps those definitions alive while the rule runs. Refund amounts come from lists set in the
// test, not from the shipped catalogue.
TEST(ArmamentSlots, AWeaponFitsEverySlotNoSmallerThanItself) {
  struct Row {
    WeaponSlotType weapon, slot;
    bool fits;
  };
  const Row rows[] = {
      {.weapon = WeaponSlotType::轻型, .slot = WeaponSlotType::轻型, .fits = true},
      {.weapon = WeaponSlotType::轻型, .slot = WeaponSlotType::大型, .fits = true},  // large slots take all
      {.weapon = WeaponSlotType::中型, .slot = WeaponSlotType::轻型, .fits = false},
      {.weapon = WeaponSlotType::中型, .slot = WeaponSlotType::中型, .fits = true},
      {.weapon = WeaponSlotType::大型, .slot = WeaponSlotType::中型, .fits = false},
      {.weapon = WeaponSlotType::大型, .slot = WeaponSlotType::大型, .fits = true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(EnumName(row.weapon)) + " in " + std::string(EnumName(row.slot)));
    EXPECT_EQ(WeaponFitsSlot(row.weapon, row.slot), row.fits);
  }
  EXPECT_EQ(NextSize(WeaponSlotType::轻型), WeaponSlotType::中型);
  // The largest size has no next one and returns itself, so a caller stepping upwards must not
  // wait for a different value to end its loop.
  EXPECT_EQ(NextSize(WeaponSlotType::大型), WeaponSlotType::大型);
}

TEST(ArmamentSlots, SlotMapsJoinSizesTypesAndFragmentsInOneRange) {
  EXPECT_EQ(GetArmamentSlotType(WeaponSlotType::中型), ArmamentSlotType::中型武器槽);
  EXPECT_EQ(GetArmamentSlotType(WeaponSlotType::大型), ArmamentSlotType::大型武器槽);
  // Slot types share one numbering, weapon slots first and equipment after them. That is why an
  // invalid weapon size falls back to the light slot, while an invalid equipment type falls back
  // to armour at 3.
  EXPECT_EQ(GetArmamentSlotType(static_cast<WeaponSlotType>(7)), ArmamentSlotType::轻型武器槽);  // outside: 0
  EXPECT_EQ(GetArmamentSlotType(EquipSlotType::火控), ArmamentSlotType::火控装备);
  EXPECT_EQ(GetArmamentSlotType(static_cast<EquipSlotType>(-1)), ArmamentSlotType::装甲装备);  // outside: 3
  EXPECT_EQ(GetArmamentSlotType(FragmentType::支援装备碎片), ArmamentSlotType::支援装备);
  // A fragment type covers both weapons and equipment, so its fallback is the start of the whole
  // range, not the start of the equipment part.
  EXPECT_EQ(GetArmamentSlotType(static_cast<FragmentType>(6)), ArmamentSlotType::轻型武器槽);
  EXPECT_EQ(GetFragmentType(WeaponSlotType::大型), FragmentType::大型武器碎片);
  EXPECT_EQ(GetFragmentType(EquipSlotType::支援), FragmentType::支援装备碎片);
}

TEST(ArmamentRarity, GradesTakeTheBaseRarity) {
  // The index is the enum value: 0 to 4 are the base rarities, 5 to 9 their special versions,
  // which take the value less 5, so 8 gives grade 3.
  const int expected[] = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 0};  // 测试中 and past it: 0
  for (int v = 0; v < 12; ++v) {
    SCOPED_TRACE(v);
    EXPECT_EQ(GetRarityLv(static_cast<ItemRarity>(v)), expected[v]);
  }
  EXPECT_EQ(RarityTexts::ShiftItemRarity(ItemRarity::神话_特殊), ItemRarity::神话);
  EXPECT_EQ(RarityTexts::ShiftItemRarity(ItemRarity::测试中), ItemRarity::普通);
  EXPECT_EQ(RarityTexts::GetRarityLevel(ItemRarity::普通_特殊), "LV.C");
  EXPECT_EQ(RarityTexts::GetRarityLevel(ItemRarity::神话), "LV.SS");
  // 测试中 ranks with the lowest grade but has no label of its own, so texts cannot be taken from the
  // grade alone.
  EXPECT_EQ(RarityTexts::GetRarityLevel(ItemRarity::测试中), "");
  EXPECT_EQ(EquipmentManager::GetRarityName(ItemRarity::传说_特殊), "传说");
  EXPECT_EQ(EquipmentManager::GetRarityName(ItemRarity::测试中), "");
}

TEST(ArmamentStars, AWeaponEarnsAStarForItsFirstUpgradeAndOnePerLineAtSix) {
  struct Row {
    const char* name;
    std::vector<int> levels;
    int stars;
  };
  const Row rows[] = {
      {.name = "new weapon", .levels = {1, 1, 1, 1}, .stars = 0},
      {.name = "first upgrade", .levels = {2, 1, 1, 1}, .stars = 1},
      {.name = "one line at six", .levels = {6, 1, 1, 1}, .stars = 2},
      {.name = "two lines at six", .levels = {6, 5, 6, 1}, .stars = 3},
      {.name = "every line at six", .levels = {6, 6, 6, 6}, .stars = 5},  // the most with four lines
      {.name = "no lines", .levels = {}, .stars = 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<WeaponUpgradeItem> lines;
    // The lines all get the same upgrade type, because only their levels matter to the star count.
    for (int lv : row.levels) lines.push_back({UpgradeType::威力, lv});
    // One star for any line above level 1, plus one for each line at six: {6, 5, 6, 1} gives 1 + 2
    // = 3. The line at 5 adds nothing.
    EXPECT_EQ(WeaponStarLv(lines), row.stars);
  }
}

TEST(ArmamentStars, AVehicleCountsItsThreeLevels) {
  struct Row {
    int w, e, a, stars;
  };
  // Weapon and equipment levels weigh alike here: 4/2/1 and 3/3/1 both give two stars. 3/2/2 gives
  // only one, so a single attribute step does not make up for a missing slot step.
  const Row rows[] =
      {
          {.w = 1, .e = 1, .a = 1, .stars = 0}, {.w = 1, .e = 1, .a = 2, .stars = 1},  // one attribute step
          {.w = 1, .e = 1, .a = 5, .stars = 2},                                        // from the fourth step on
          {.w = 2, .e = 1, .a = 1, .stars = 1},                                        // the new game
          {.w = 3, .e = 2, .a = 2, .stars = 1}, {.w = 4, .e = 2, .a = 1, .stars = 2},
          {.w = 3, .e = 3, .a = 1, .stars = 2}, {.w = 4, .e = 4, .a = 4, .stars = 4},
          {.w = 4, .e = 4, .a = 5, .stars = 5},  // fully developed at the default limits
      };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.w << "/" << row.e << "/" << row.a);
    EXPECT_EQ(VehicleStarLv(row.w, row.e, row.a), row.stars);
  }
}

TEST(ArmamentPopupSlot, EmptySlotsComeFirstAndAnUnfittingOneRefuses) {
  struct Row {
    const char* name;
    SlotChoice choice;
    // No value means that the popup refuses to equip. Slot 0 is a valid answer and must not be
    // confused with it.
    std::optional<int> slot;
  };
  // The first empty open slot decides alone: if the weapon does not fit there, the answer is a
  // refusal, even when a later slot would take it. Occupied slots are tried, in order, only when
  // no open slot is empty. Slots at or past openSlots are not considered, whatever their flags
  // say.
  const Row rows[] = {
      {.name = "three open, first empty fits",
       .choice = {.openSlots = 3, .occupied = {true, false, false}, .fits = {true, true, true}},
       .slot = 1},
      {.name = "three open, first empty too small refuses though an occupied slot fits",
       .choice = {.openSlots = 3, .occupied = {true, false, true}, .fits = {false, false, true}},
       .slot = std::nullopt},
      {.name = "three open, all occupied: first that fits is exchanged",
       .choice = {.openSlots = 3, .occupied = {true, true, true}, .fits = {false, false, true}},
       .slot = 2},
      {.name = "two open, empty slot 0 too small refuses without trying slot 1",
       .choice = {.openSlots = 2, .occupied = {false, false, false}, .fits = {false, true, true}},
       .slot = std::nullopt},
      {.name = "two open, slot 1 empty",
       .choice = {.openSlots = 2, .occupied = {true, false, false}, .fits = {true, true, true}},
       .slot = 1},
      {.name = "two open, both occupied, slot 2 never considered",
       .choice = {.openSlots = 2, .occupied = {true, true, false}, .fits = {false, false, true}},
       .slot = std::nullopt},
      {.name = "one open, occupied but fits",
       .choice = {.openSlots = 1, .occupied = {true, false, false}, .fits = {true, true, true}},
       .slot = 0},
      {.name = "one open, does not fit",
       .choice = {.openSlots = 1, .occupied = {false, false, false}, .fits = {false, true, true}},
       .slot = std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ChoosePopupSlot(row.choice), row.slot);
  }
}

TEST(ArmamentTechTree, NodesAreDevelopedStrictlyLeftToRight) {
  struct Row {
    int rowLv;
    std::vector<DevelopNodeState> nodes;
  };
  // Row levels start at 1, so node i is developed when i < level - 1 and is the next to develop
  // when i == level - 1. At level 2, node 0 is developed, node 1 is next and node 2 must wait; at
  // level 4 all three are developed and none is next.
  const Row rows[] = {
      {.rowLv = 1, .nodes = {{false, true}, {false, false}, {false, false}}},
      {.rowLv = 2, .nodes = {{true, false}, {false, true}, {false, false}}},  // the new game's weapon row
      {.rowLv = 4, .nodes = {{true, false}, {true, false}, {true, false}}},   // the whole row
  };
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < row.nodes.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "level " << row.rowLv << " node " << i);
      const DevelopNodeState s = NodeState(row.rowLv, static_cast<int>(i));
      EXPECT_EQ(s.isDeveloped, row.nodes[i].isDeveloped);
      EXPECT_EQ(s.isCanDevelop, row.nodes[i].isCanDevelop);
    }
  }
}

// Builds player records whose definitions belong to the fixture. The records hold plain pointers
// to them, so they are valid only while the test runs.
class ArmamentCatalogue : public ::testing::Test {
 protected:
  PlayerWeaponData Weapon(WeaponSlotType size, ItemRarity rarity, std::vector<int> levels, int stars = 0) {
    // Each call makes a definition of its own, so two records never share a size or rarity by
    // accident.
    WeaponData& d = weaponDefs.emplace_back();
    d.weaponSlotType = size;
    d.weaponRarity = rarity;
    PlayerWeaponData w;
    w.weaponID = 1;
    w.weaponData = &d;
    for (int lv : levels) w.upgradeItemLvList.push_back({UpgradeType::威力, lv});
    // The star level is set separately and not worked out from the levels, so a sorting test can
    // choose it freely.
    w.weaponStarLv = stars;
    return w;
  }
  PlayerEquipData Equip(EquipSlotType type, ItemRarity rarity, int rarityLv) {
    EquipData& d = equipDefs.emplace_back();
    d.equipType = type;
    d.equipRarity = rarity;
    return {.equipmentID = 1, .equipmentData = &d, .rarityUpgradeLv = rarityLv};
  }
  GlobalData config;
  // A deque keeps its elements in place when more are added at the end. In a vector, growth would
  // move the definitions and leave the weaponData pointers of earlier records dangling.
  std::deque<WeaponData> weaponDefs;
  std::deque<EquipData> equipDefs;
};

TEST_F(ArmamentCatalogue, WarehouseOrdersByRarityStarsOrSlot) {
  std::vector<PlayerEquipData> equipment = {Equip(EquipSlotType::火控, ItemRarity::神话, 5),
                                            Equip(EquipSlotType::装甲, ItemRarity::普通_特殊, 6),
                                            Equip(EquipSlotType::支援, ItemRarity::稀有, 2)};
  SortEquipment(equipment, SortRule::按星级);  // the rarity value: a special rarity before 神话
  EXPECT_EQ(equipment[0].equipmentData->equipRarity, ItemRarity::普通_特殊);
  EXPECT_EQ(equipment[1].equipmentData->equipRarity, ItemRarity::神话);
  // By grade the three rank 神话 at 4, 稀有 at 1 and 普通_特殊 at 0, so the piece that led the previous
  // order is now last.
  SortEquipment(equipment, SortRule::按稀有度);  // the grade: 普通_特殊 counts as 普通
  EXPECT_EQ(equipment[0].equipmentData->equipRarity, ItemRarity::神话);
  EXPECT_EQ(equipment[2].equipmentData->equipRarity, ItemRarity::普通_特殊);
  // Slots sort upwards, armour first, while rarity and stars sort from high to low.
  SortEquipment(equipment, SortRule::按槽位);
  EXPECT_EQ(equipment[0].equipmentData->equipType, EquipSlotType::装甲);
  EXPECT_EQ(equipment[2].equipmentData->equipType, EquipSlotType::支援);

  std::vector<PlayerWeaponData> weapons = {Weapon(WeaponSlotType::大型, ItemRarity::稀有, {1}, 0),
                                           Weapon(WeaponSlotType::轻型, ItemRarity::史诗, {2}, 3),
                                           Weapon(WeaponSlotType::中型, ItemRarity::传说_特殊, {1}, 1)};
  // The grades are 3, 2 and 1, so the special legendary leads. The same vector is sorted again
  // below; the keys differ in every sort, so the order left by the previous one does not matter.
  SortWeapons(weapons, SortRule::按稀有度);
  EXPECT_EQ(weapons[0].weaponData->weaponRarity, ItemRarity::传说_特殊);
  SortWeapons(weapons, SortRule::按星级);
  EXPECT_EQ(weapons[0].weaponStarLv, 3);
  EXPECT_EQ(weapons[2].weaponStarLv, 0);
  SortWeapons(weapons, SortRule::按槽位);
  EXPECT_EQ(weapons[0].weaponData->weaponSlotType, WeaponSlotType::轻型);
  EXPECT_EQ(weapons[2].weaponData->weaponSlotType, WeaponSlotType::大型);
}

TEST_F(ArmamentCatalogue, DecomposingRefundsTheBaseAmountAndEveryUpgradeSpent) {
  // The lists are indexed from 0: the base amount by rarity grade, so 史诗 with grade 2 gives 3, and
  // the upgrade costs by level - 1, so a weapon line at 3 has paid 3 + 5.
  config.itemResolveFragList = {1, 2, 3, 4, 5};
  config.weaponUpFragList = {3, 5, 7, 9, 12};
  config.equipRarityUpFragList = {3, 5, 7, 10};
  // The refund is computed while the table is built, so each row stores a finished number beside
  // the sum worked out by hand.
  struct Row {
    const char* name;
    int refund;
    int expected;
  };
  const Row rows[] = {
      {.name = "new common weapon",
       .refund = ResolveFragmentCount(Weapon(WeaponSlotType::轻型, ItemRarity::普通, {1, 1}), config),
       .expected = 1},
      {.name = "epic weapon with one line at 3: base 3 + the costs of levels 1 and 2",
       .refund = ResolveFragmentCount(Weapon(WeaponSlotType::中型, ItemRarity::史诗, {3, 1, 1}), config),
       .expected = 3 + 3 + 5},
      {.name = "special rarity counts as its base",
       .refund = ResolveFragmentCount(Weapon(WeaponSlotType::中型, ItemRarity::史诗_特殊, {1, 2}), config),
       .expected = 3 + 3},
      {.name = "equipment upgraded into its next definition: the base of its current rarity only",
       .refund = ResolveFragmentCount(Equip(EquipSlotType::装甲, ItemRarity::史诗, 3), config),
       .expected = 3},
      {.name = "equipment whose level runs ahead of its definition adds those upgrades",
       .refund = ResolveFragmentCount(Equip(EquipSlotType::装甲, ItemRarity::稀有, 4), config),
       .expected = 2 + 5 + 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.refund, row.expected);
  }
}

TEST(ArmamentRepair, QuotesInIntegersAndNeverLowersHitPoints) {
  struct Row {
    const char* name;
    int curHp, baseHp, fixPrice, gold;
    RepairQuote expected;
  };
  // The price is missing points * fixPrice / maximum, cut to an integer: 50 * 1000 / 100 = 500.
  // When gold falls short it buys gold * maximum / fixPrice points: 250 * 100 / 1000 = 25, so 50
  // becomes 75. In the last row 5 * 300 / 3000 gives 0 points, so the vehicle stays at 298.
  const Row rows[] = {
      {.name = "half repaired with half the price",
       .curHp = 50,
       .baseHp = 100,
       .fixPrice = 1000,
       .gold = 250,
       .expected = {.maxHp = 100, .price = 500, .targetHp = 75, .fixRate = 75, .needed = true, .partial = true}},
      {.name = "enough gold: full",
       .curHp = 50,
       .baseHp = 100,
       .fixPrice = 1000,
       .gold = 500,
       .expected = {.maxHp = 100, .price = 500, .targetHp = 100, .needed = true}},
      {.name = "undamaged", .curHp = 100, .baseHp = 100, .fixPrice = 1000, .gold = 250, .expected = {.maxHp = 100}},
      {.name = "price with fractions: 1000 / 300 per point, 1 missing",
       .curHp = 299,
       .baseHp = 300,
       .fixPrice = 1000,
       .gold = 10,
       .expected = {.maxHp = 300, .price = 3, .targetHp = 300, .needed = true}},
      {.name = "integer price: 49 missing of 4900 at 100 costs 1, not 0",
       .curHp = 4851,
       .baseHp = 4900,
       .fixPrice = 100,
       .gold = 0,
       .expected = {.maxHp = 4900, .price = 1, .targetHp = 4851, .fixRate = 99, .needed = true, .partial = true}},
      {.name = "a price that rounds to 0 repairs fully",
       .curHp = 290,
       .baseHp = 300,
       .fixPrice = 1,
       .gold = 1,
       .expected = {.maxHp = 300, .price = 0, .targetHp = 300, .needed = true}},
      {.name = "too little gold for one point keeps the hit points (never 297 of 300)",
       .curHp = 298,
       .baseHp = 300,
       .fixPrice = 3000,
       .gold = 5,
       .expected = {.maxHp = 300, .price = 20, .targetHp = 298, .fixRate = 99, .needed = true, .partial = true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    VehicleData d;
    d.vehicleHp = row.baseHp;
    d.fixPrice = row.fixPrice;
    PlayerVehicleData v;
    // The record points at a local definition, so both are made anew for each row and used within
    // it. Its development levels keep their defaults, and the maximum is then expected to equal
    // the base hit points.
    v.vehicleData = &d;
    v.curHp = row.curHp;
    const RepairQuote q = QuoteRepair(v, row.gold);
    EXPECT_EQ(q.maxHp, row.expected.maxHp);
    EXPECT_EQ(q.needed, row.expected.needed);
    // An undamaged vehicle has nothing to quote: only maxHp and needed are fixed by the table, and
    // the other fields are not compared.
    if (!row.expected.needed) continue;
    EXPECT_EQ(q.price, row.expected.price);
    EXPECT_EQ(q.partial, row.expected.partial);
    EXPECT_EQ(q.targetHp, row.expected.targetHp);
    // The rate is checked only for a partial repair, where it is the target as a whole percentage:
    // 298 * 100 / 300 gives 99. The rows for a full repair leave it out.
    if (row.expected.partial) EXPECT_EQ(q.fixRate, row.expected.fixRate);
  }
}

}  // namespace
}  // namespace Vesmark
