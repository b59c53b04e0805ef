// The stat getters of owned weapons and vehicles, one table per record. Whole-number results drop
// the fraction toward zero (also below zero); fire interval and spread never go below 0.
#include <gtest/gtest.h>

#include "game/core/config/WeaponManager.h"
#include "game/core/save/PlayerVehicleData.h"
#include "game/core/save/PlayerWeaponData.h"
#include "tests/game/core/save/SaveTestSupport.h"

namespace Vesmark {
namespace {

using Testing::Line;

// Six upgrade lines, one of each type, in the type order.
WeaponData Definition() {
  WeaponData d;
  d.bulletDamage = 10;
  d.fireInterval = 0.5f;
  d.shootOffset = 2;
  d.magazineCapacity = 30;
  d.hurtRadius = 3;
  d.bulletPerShot = 1;
  d.reloadTime = 2;
  d.crosshairSize = 20;
  d.crosshairExpandSpeed = 5;
  d.breakRadius = 4;
  // The order matters: Owned pairs the level at index i with the line at index i, and the rows
  // list their levels in this order.
  d.upgradeWeaponItemList = {Line(UpgradeType::威力, 10, 2),     Line(UpgradeType::射速, 10, 0.05f),
                             Line(UpgradeType::精度, 5, 0.5f),   Line(UpgradeType::弹匣容量, 10, 5),
                             Line(UpgradeType::伤害范围, 20, 1), Line(UpgradeType::弹丸数量, 50, 1)};
  return d;
}

// Builds an owned weapon whose levels follow the definition's lines by index, so there must be no
// more levels than lines. The record keeps a pointer to the definition, which therefore has to
// outlive it.
PlayerWeaponData Owned(const WeaponData& d, std::vector<int> levels) {
  PlayerWeaponData w;
  w.weaponID = 1;
  w.weaponData = &d;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    w.upgradeItemLvList.push_back({d.upgradeWeaponItemList[i].upgradeItemType, levels[i]});
  }
  // The rolls below are added to the base values before upgrades apply: damage starts from 10 +
  // 1.5 = 11.5 and the magazine from 30 + 2 = 32.
  w.bulletDamageRandom = 1.5f;
  w.magazineCapacityRandom = 2;
  w.shotOffsetRandom = 0.5f;
  w.bulletPerShotRandom = 1;
  w.reloadTimeRandom = 0.5f;
  w.crossHairSizeRandom = 2;
  w.crossHairExpandAmountRandom = 1;
  w.fireIntervalRandom = 0.2f;  // rolled and kept, used by no formula
  return w;
}

// One set of upgrade levels with the results expected from it. Reload time and the crosshair
// values have no column because no upgrade line changes them.
struct WeaponRow {
  const char* behaviour;
  std::vector<int> levels;  // per line: damage, fire rate, spread, magazine, radius, pellets
  int damage;
  float fireInterval;
  float shootOffset;
  int magazine;
  float damageRange;
  int pellets;
};

TEST(PlayerWeaponStats, FollowTheFormulasAtSeveralLevels) {
  const WeaponData d = Definition();
  // Two rows go past zero before the clamp. Spread at level 10 is 2 + 0.5 - 10 x 0.5 = -2.5, and
  // the fire interval at level 12 is 0.5 - 11 x 0.05 = -0.05; both must come out as 0. Fire rate
  // counts level - 1 steps, where the other lines count the full level.
  const WeaponRow rows[] = {
      // 1.1 x 13.5 = 14.85; 0.5 / 1; 2 / 1.05; 1.1 x 37 = 40.7; 1.2 x 4; 1.5 x 3 = 4.5
      {"every line at level 1: one step of bonus everywhere but the fire interval",
       {1, 1, 1, 1, 1, 1},
       14,
       0.5f,
       2.0f / 1.05f,
       40,
       4.8f,
       4},
      // 1.3 x 17.5 = 22.75; (0.5 - 0.1) / 1.2; (2.5 - 1.5) / 1.15; 1.3 x 47 = 61.1; 1.6 x 6; 2.5 x 5 = 12.5
      {"every line at level 3", {3, 3, 3, 3, 3, 3}, 22, 0.4f / 1.2f, 1.0f / 1.15f, 61, 9.6f, 12},
      {"a spread line past the base gives 0, never less", {1, 1, 10, 1, 1, 1}, 14, 0.5f, 0.0f, 40, 4.8f, 4},
      {"a fire-rate line past the base gives 0", {1, 12, 1, 1, 1, 1}, 14, 0.0f, 2.0f / 1.05f, 40, 4.8f, 4},
      // Lines at level 0 give nothing; the fire-rate line then counts level - 1 = -1.
      {"lines at level 0", {0, 0, 0, 0, 0, 0}, 11, 0.55f / 0.9f, 2.5f, 32, 3.0f, 2},
  };
  for (const WeaponRow& row : rows) {
    SCOPED_TRACE(row.behaviour);
    const PlayerWeaponData w = Owned(d, row.levels);
    EXPECT_EQ(w.GetBulletDamage(), row.damage);
    EXPECT_NEAR(w.GetFireInterval(), row.fireInterval, 1e-5);
    EXPECT_NEAR(w.GetShootOffset(), row.shootOffset, 1e-5);
    EXPECT_EQ(w.GetMagazineCapacity(), row.magazine);
    EXPECT_NEAR(w.GetDamageRange(), row.damageRange, 1e-5);
    EXPECT_EQ(w.GetBulletPerShot(), row.pellets);
    // The same in each row, being base plus roll: 2 + 0.5 here, then 20 + 2 and 5 + 1 for the
    // crosshair.
    EXPECT_FLOAT_EQ(w.GetReloadTime(), 2.5f);
    EXPECT_FLOAT_EQ(w.GetCrossHairSize(), 22);
    EXPECT_FLOAT_EQ(w.GetCrossHairExpandAmount(), 6);
  }
}

TEST(PlayerWeaponStats, SumOnlyTheLinesOfTheirTypeAndTruncateTowardZero) {
  WeaponData d = Definition();
  // Two damage lines surround a spread line with large numbers, so counting the wrong type would
  // show at once: 1.7 x 68.5 gives 116 instead of 22.
  d.upgradeWeaponItemList = {Line(UpgradeType::威力, 10, 2), Line(UpgradeType::精度, 50, 50),
                             Line(UpgradeType::威力, 0, 3)};
  PlayerWeaponData w = Owned(d, {2, 1, 1});
  // (1 + 0.2) x (10 + 1.5 + 4 + 3) = 22.2
  EXPECT_EQ(w.GetBulletDamage(), 22);

  // A fire-rate line at level 3, value 0.05, percent 10, interval 0.5: (0.5 - 0.1) / 1.2.
  WeaponData rate = Definition();
  // With a single line in the definition, the fire-rate level sits at index 0, so Owned gets just
  // one level.
  rate.upgradeWeaponItemList = {Line(UpgradeType::射速, 10, 0.05f)};
  EXPECT_NEAR(Owned(rate, {3}).GetFireInterval(), 0.3333333f, 1e-6);

  // (1 + 0.1) x (-5 + 1.5 + 2) = -1.65: toward zero is -1, not -2.
  WeaponData negative = Definition();
  negative.bulletDamage = -5;
  EXPECT_EQ(Owned(negative, {1, 1, 1, 1, 1, 1}).GetBulletDamage(), -1);

  // No definition is assigned and no levels are added, and the getters must still answer 0.
  PlayerWeaponData empty;
  EXPECT_EQ(empty.GetBulletDamage(), 0);
  EXPECT_EQ(empty.GetFireInterval(), 0);
  EXPECT_EQ(empty.GetReloadTime(), 0);
}

// The first two lines of fields are the bonuses put on the vehicle, and the rest are the results
// expected from them.
struct VehicleRow {
  const char* behaviour;
  // The flat value is added to the base before the percentage scales the sum, with 25 meaning 25%:
  // defence 100 + 1 at -50% is 50.5, kept as 50.
  float hpValue, hpPct, defValue, defPct, spValue, spPct;
  // Reload and shoot bonuses divide a time instead of multiplying it, so +100% shoot speed halves
  // the interval from 0.5 to 0.25.
  float magazinePct, reloadPct, shootPct, pelletPct, bombPct;
  // originMaxHp includes the flat hit points but not the percentage: 400 + 50 = 450, which +25%
  // then takes to 562 in maxHp.
  int originMaxHp, maxHp, def;
  float speed;
  // Scales the weapon's already truncated capacity: 1.5 x 40 = 60, whereas the unrounded 40.7
  // would give 61.
  int magazine;
  float reload, fireInterval;
  int pellets;
  // The hurt range starts from the weapon's upgraded radius, 4.8, but the break range starts from
  // the definition's 4, which the radius line leaves alone.
  float hurtRange, breakRange;
};

TEST(PlayerVehicleStats, FollowTheFormulasWithTheirBonuses) {
  const WeaponData d = Definition();
  const PlayerWeaponData w = Owned(d, {1, 1, 1, 1, 1, 1});  // magazine 40, pellets 4, radius 4.8
  VehicleData base;
  base.vehicleHp = 400;
  base.vehicleDefense = 100;
  base.vehicleSpeed = 10;
  const VehicleRow rows[] = {
      {"no bonuses", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 400, 400, 100, 10, 40, 2.5f, 0.5f, 4, 4.8f, 4},
      // 450 x 1.25 = 562.5; 115 x 1.1 = 126.5; 12 x 1.5; 1.5 x 40; 2.5 / 1.25; 0.5 / 2; 1.5 x 4; 4.8 x 1.5
      {"the edge case's hit points and one bonus of each kind",
       50,
       25,
       15,
       10,
       2,
       50,
       50,
       25,
       100,
       50,
       50,
       450,
       562,
       126,
       18,
       60,
       2,
       0.25f,
       6,
       7.2f,
       6},
      // 1.1 x 40 = 44; 1.3 x 4 = 5.2; 0.75 x 400 = 300; 0.5 x 101 = 50.5
      {"fractions dropped", 0.5f, -25, 1, -50, 0, 0, 10, 0, 0, 30, 0, 400, 300, 50, 10, 44, 2.5f, 0.5f, 5, 4.8f, 4},
  };
  for (const VehicleRow& row : rows) {
    SCOPED_TRACE(row.behaviour);
    // A new vehicle for each row, so no bonus carries over from the row before.
    PlayerVehicleData v;
    v.vehicleData = &base;
    v.curHpValue = row.hpValue;
    v.curHpPct = row.hpPct;
    v.curDefValue = row.defValue;
    v.curDefPct = row.defPct;
    v.curSpValue = row.spValue;
    v.curSpPct = row.spPct;
    v.magazineCapacityPct = row.magazinePct;
    v.reloadSpPct = row.reloadPct;
    v.shootSpPct = row.shootPct;
    v.perBulletNumPct = row.pelletPct;
    v.bombRangePct = row.bombPct;
    EXPECT_EQ(v.GetVehicleOriginMaxHp(), row.originMaxHp);
    EXPECT_EQ(v.GetVehicleMaxHp(), row.maxHp);
    EXPECT_EQ(v.GetVehicleDef(), row.def);
    EXPECT_NEAR(v.GetVehicleSpeed(), row.speed, 1e-5);
    EXPECT_EQ(v.GetWeaponMagazineCapacity(w), row.magazine);
    EXPECT_NEAR(v.GetWeaponReloadTime(w), row.reload, 1e-5);
    EXPECT_NEAR(v.GetWeaponFireInterval(w), row.fireInterval, 1e-5);
    EXPECT_EQ(v.GetPerBulletCount(w), row.pellets);
    EXPECT_NEAR(v.GetBombHurtRange(w), row.hurtRange, 1e-5);
    EXPECT_NEAR(v.GetBombBreakRange(w), row.breakRange, 1e-5);
  }
}

TEST(TruncateToInt, DropsTheFractionTowardZeroAndStaysInRange) {
  EXPECT_EQ(TruncateToInt(562.5f), 562);
  EXPECT_EQ(TruncateToInt(-562.5f), -562);
  EXPECT_EQ(TruncateToInt(-0.9f), 0);
  EXPECT_EQ(TruncateToInt(1e20f), std::numeric_limits<int>::max());
  EXPECT_EQ(TruncateToInt(-1e20f), std::numeric_limits<int>::min());
  EXPECT_EQ(TruncateToInt(std::nanf("")), 0);
}

TEST(WeaponManagerLookups, FindTheFirstWeaponByNameOrOwnIDOrNone) {
  GlobalData g = Testing::SmallCatalogue();
  // The third weapon takes the first one's name and ID, so getting element 0 back proves that the
  // earliest match wins.
  g.allWeaponList[2].weaponName = "W1";
  g.allWeaponList[2].weaponId = 1;
  // Compares addresses, because the list returned must be the catalogue's own and not a copy. The
  // lookups below likewise return pointers into it, valid only while that list stays unchanged.
  EXPECT_EQ(&WeaponManager::TotalWeaponList(g), &g.allWeaponList);
  EXPECT_EQ(WeaponManager::GetWeapon(g, "W1"), &g.allWeaponList[0]);
  EXPECT_EQ(WeaponManager::GetWeapon(g, "nope"), nullptr);
  EXPECT_EQ(WeaponManager::GetWeaponByID(g, 1), &g.allWeaponList[0]);
  EXPECT_EQ(WeaponManager::GetWeaponByID(g, 2), &g.allWeaponList[1]);
  EXPECT_EQ(WeaponManager::GetWeaponByID(g, 9), nullptr);
}

}  // namespace
}  // namespace Vesmark
