// The inventory: the new game, grants and a new weapon's rolls, the fragment stacks, the bonus
// fields and how the hit points follow the maximum, the log-in from a save, the section saved.
#include <set>

#include "engine/core/Random.h"
#include "game/armament/ArmamentDebugOperations.h"
#include "game/armament/ArmamentReport.h"
#include "tests/game/armament/ArmamentTestSupport.h"

namespace Vesmark::Testing {
namespace {

// Checks the state start-up leaves behind, with no operation in between: vehicle, levels, mounted
// and stored weapons, equipment, and the copy in the live save.
TEST_F(ArmamentTest, ANewGameGetsTheInitialVehicleWithTwoWeaponSlotsAndOneEquipment) {
  EquipmentManager& m = NewGame();
  const GlobalData& c = Config();
  ASSERT_EQ(m.playerVehicleList.size(), 1u);
  const PlayerVehicleData& v = m.playerVehicleList[0];
  EXPECT_EQ(v.vehicleDataId, c.initialVehicle.vehicleId);
  // Compares addresses: the owned vehicle points at the catalogue's own entry, not at a copy of
  // it.
  EXPECT_EQ(v.vehicleData, &c.allVehicleList[0]);
  EXPECT_EQ(v.weaponSlotLv, 2);
  EXPECT_EQ(v.equipSlotLv, 1);
  EXPECT_EQ(v.attributeLv, 1);
  EXPECT_EQ(v.curHp, c.initialVehicle.vehicleHp);
  // Default weapons in order: the first into slot 0 (it fits), the next into slot 1, the rest in
  // the warehouse.
  const auto& defaults = c.initialVehicle.defaultWeaponDataIdList;
  ASSERT_GE(defaults.size(), 3u);
  EXPECT_EQ(v.equipWeaponList[0].weaponID, defaults[0]);
  EXPECT_EQ(v.equipWeaponList[1].weaponID, defaults[1]);
  EXPECT_EQ(v.equipWeaponList[2].weaponData, nullptr);
  // Two default weapons are mounted and the others stored, so three defaults leave one in the
  // warehouse.
  ASSERT_EQ(m.playerWeaponList.size(), defaults.size() - 2);
  EXPECT_EQ(m.playerWeaponList[0].weaponID, defaults[2]);
  ASSERT_EQ(m.playerEquipList.size(), 1u);
  EXPECT_EQ(m.playerEquipList[0].equipmentID, c.allEquipList[0].equipId);
  EXPECT_EQ(m.playerEquipList[0].rarityUpgradeLv, ToInt(c.allEquipList[0].equipRarity) + 1);
  EXPECT_TRUE(m.playerFragmentList.empty());
  EXPECT_TRUE(m.GetIsEquipWeapon());
  // The log-in saved the section.
  const PlayerData& data = LivePlayerData();
  EXPECT_EQ(data.playerVehicleList.size(), 1u);
  EXPECT_EQ(data.playerWeaponList.size(), m.playerWeaponList.size());
  EXPECT_EQ(data.playerEquipList.size(), 1u);
  // Nothing of a new game is a repair of a saved one.
  EXPECT_EQ(log.Count(Ember::LogLevel::Warning), 0) << "a new game logged a warning";
}

// Slot 0 checks the weapon's size and slot 1 does not. A single 大型 weapon on a vehicle with three
// 轻型 slots therefore ends up in slot 1 and leaves slot 0 empty.
TEST_F(ArmamentTest, ADefaultWeaponTooLargeForSlotZeroWaitsInTheWarehouseAndTheNewGameMovesItToSlotOne) {
  EquipmentManager& m = NewGame();
  GlobalData& c = DataManager::GlobalData();
  c.allWeaponList[0].weaponSlotType = WeaponSlotType::大型;
  VehicleData& d = c.allVehicleList[0];
  d.weaponSlotList = {WeaponSlotType::轻型, WeaponSlotType::轻型, WeaponSlotType::轻型};
  d.defaultWeaponDataIdList = {c.allWeaponList[0].weaponId};
  // Run again after the edits, because the first new game was built from the unedited definitions.
  // It replaces the lists rather than adding to them, as the empty warehouse below shows.
  m.InitManager();
  const PlayerVehicleData& v = m.playerVehicleList[0];
  EXPECT_EQ(v.equipWeaponList[0].weaponData, nullptr);
  EXPECT_EQ(v.equipWeaponList[1].weaponID, c.allWeaponList[0].weaponId);  // whatever slot 1's size
  EXPECT_TRUE(m.playerWeaponList.empty());
}

// Whole-number rolls with bound n run from -n to n-1, so 2 gives -2, -1, 0 and 1, and 1 gives -1
// and 0. The fractional rolls are only checked to lie between -n and n.
TEST_F(ArmamentTest, AWeaponsRollsStayWithinTheirBoundsAndOneSeedGivesTheSameWeapon) {
  EquipmentManager& m = NewGame();
  WeaponData& d = Weapon(WeaponSlotType::轻型);
  d.magazineCapacityRandom = 2;
  d.bulletPerShotRandom = 1;
  d.shootOffsetRandom = 0.5f;
  d.bulletDamageRandom = 0;
  d.crosshairSizeRandom = 3;
  std::set<int> magazine, perShot;
  // The sets are compared exactly below, so each possible value has to turn up. With four roughly
  // equally likely values, missing one in 400 draws is practically impossible.
  for (int i = 0; i < 400; ++i) {
    const PlayerWeaponData w = m.GetNewWeapon(d, false);
    magazine.insert(w.magazineCapacityRandom);
    perShot.insert(w.bulletPerShotRandom);
    EXPECT_GE(w.shotOffsetRandom, -0.5f);
    EXPECT_LE(w.shotOffsetRandom, 0.5f);
    EXPECT_GE(w.crossHairSizeRandom, -3.0f);
    EXPECT_LE(w.crossHairSizeRandom, 3.0f);
    EXPECT_EQ(w.bulletDamageRandom, 0.0f);  // a bound of 0 gives 0
    EXPECT_EQ(w.weaponStarLv, 0);
    EXPECT_EQ(w.upgradeItemLvList.size(), d.upgradeWeaponItemList.size());
  }
  EXPECT_EQ(magazine, (std::set<int>{-2, -1, 0, 1}));  // the top is never drawn
  EXPECT_EQ(perShot, (std::set<int>{-1, 0}));
  // The one weapon is the new game's own; the 400 calls above only returned their results.
  EXPECT_TRUE(m.playerWeaponList.size() == 1u);  // isAddList false adds nothing

  // Seeding again right before the second call makes both calls consume the same random sequence,
  // so the rolls can be compared exactly, even the fractional ones.
  engine.GetRandom().Seed(77);
  const PlayerWeaponData first = m.GetNewWeapon(d, true);
  engine.GetRandom().Seed(77);
  const PlayerWeaponData second = m.GetNewWeapon(d, true);
  EXPECT_EQ(first.magazineCapacityRandom, second.magazineCapacityRandom);
  EXPECT_EQ(first.shotOffsetRandom, second.shotOffsetRandom);
  EXPECT_EQ(first.crossHairSizeRandom, second.crossHairSizeRandom);
  EXPECT_EQ(m.playerWeaponList.size(), 3u);
}

// Grants with the same definition add up: 0 and 5 make 5, 4 and 3 make 7. The grant of zero has
// already fixed its stack's place, so fragments[2] stays ahead of fragments[0].
TEST_F(ArmamentTest, FragmentGrantsStackPerDefinitionAndACountOfZeroStillMakesTheStack) {
  EquipmentManager& m = NewGame();
  const auto& fragments = Config().allFragmentList;
  m.GetNewFragment(fragments[2], 0);
  ASSERT_EQ(m.playerFragmentList.size(), 1u);
  EXPECT_EQ(m.playerFragmentList[0].fragmentCount, 0);
  m.GetNewFragment(fragments[0], 4);
  m.GetNewFragment(fragments[2], 5);
  m.GetNewFragment(fragments[0], 3);
  ASSERT_EQ(m.playerFragmentList.size(), 2u);  // first acquisition first
  EXPECT_EQ(m.playerFragmentList[0].fragmentID, fragments[2].fragmentId);
  EXPECT_EQ(m.playerFragmentList[0].fragmentCount, 5);
  EXPECT_EQ(m.playerFragmentList[1].fragmentCount, 7);
  // The count is looked up by slot type through overloads for weapons and equipment. A type
  // without a stack counts as 0.
  EXPECT_EQ(m.GetFragmentCount(WeaponSlotType::轻型), 7);
  EXPECT_EQ(m.GetFragmentCount(WeaponSlotType::大型), 5);
  EXPECT_EQ(m.GetFragmentCount(EquipSlotType::火控), 0);
}

// Outside loading, new hit points are the new maximum minus the old damage, but not below 0. At
// 80/100 the damage is 20, so a maximum of 120 gives 100; at 10/120 it is 110, so a maximum of 100
// gives 0. When loading, the saved value is only clamped between 0 and the maximum.
TEST_F(ArmamentTest, TheHitPointsKeepTheirDamageWhenTheMaximumChanges) {
  EquipmentManager& m = NewGame();
  VehicleData& d = DataManager::GlobalData().allVehicleList[0];
  d.vehicleHp = 100;
  EquipData& armour = Equip(EquipSlotType::装甲);
  armour.hpValue = 20;
  // One change of loadout: the hit points before it, whether the armour is mounted before and
  // after, and the mode of the second calculation. The maximum is 100 without the armour and 120
  // with it.
  struct Row {
    const char* name;
    int curHp;
    bool mountedBefore, mountedAfter, isLoading;
    int expectedHp, expectedMax;
  };
  const Row rows[] = {
      {.name = "armour on 80/100",
       .curHp = 80,
       .mountedBefore = false,
       .mountedAfter = true,
       .isLoading = false,
       .expectedHp = 100,
       .expectedMax = 120},
      {.name = "armour off again",
       .curHp = 100,
       .mountedBefore = true,
       .mountedAfter = false,
       .isLoading = false,
       .expectedHp = 80,
       .expectedMax = 100},
      {.name = "armour off 10/120 stops at 0",
       .curHp = 10,
       .mountedBefore = true,
       .mountedAfter = false,
       .isLoading = false,
       .expectedHp = 0,
       .expectedMax = 100},
      {.name = "loading keeps the saved hit points",
       .curHp = 90,
       .mountedBefore = false,
       .mountedAfter = true,
       .isLoading = true,
       .expectedHp = 90,
       .expectedMax = 120},
      {.name = "loading clamps to the maximum",
       .curHp = 500,
       .mountedBefore = false,
       .mountedAfter = true,
       .isLoading = true,
       .expectedHp = 120,
       .expectedMax = 120},
      {.name = "loading clamps a negative value to 0",
       .curHp = -5,
       .mountedBefore = false,
       .mountedAfter = false,
       .isLoading = true,
       .expectedHp = 0,
       .expectedMax = 100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PlayerVehicleData v = m.GetInitPlayerVehicleData(d);
    if (row.mountedBefore) v.equipEquipmentList[0] = Owned(armour);
    // This first pass fills the bonus fields for the loadout before the change, which gives the
    // second pass an old maximum to measure damage against.
    v = m.CalculateCurVehicleAttribute(v, true);
    // Set after the first pass, which would otherwise clamp values such as 500 or -5 before the
    // pass under test sees them.
    v.curHp = row.curHp;
    v.equipEquipmentList[0] = row.mountedAfter ? Owned(armour) : PlayerEquipData{};
    v = m.CalculateCurVehicleAttribute(v, row.isLoading);
    EXPECT_EQ(v.GetVehicleMaxHp(), row.expectedMax);
    EXPECT_EQ(v.curHp, row.expectedHp);
  }
}

// Attribute steps and equipment feed the same bonus fields: the flat hit points of 90 are 50 from
// a step plus 40 from the armour, and the flat defence of 5 is 2 plus 3.
TEST_F(ArmamentTest, BonusFieldsComeFromTheAttributeStepsAndTheEquipmentsOwnType) {
  EquipmentManager& m = NewGame();
  VehicleData d = Config().allVehicleList[0];
  // In each step the first number is the percentage and the second the flat amount, as the
  // expected 10 percent and the 50 within curHpValue show.
  d.upgradeAttributeItemList = {{UpgradeAttributeType::结构强度, 10, 50},
                                {UpgradeAttributeType::装甲强度, 5, 2},
                                {UpgradeAttributeType::移动速度, 20, 1}};
  EquipData& armour = Equip(EquipSlotType::装甲);
  armour.hpValue = 40;
  armour.defValue = 3;
  armour.immuneBombCount = 2;
  EquipData& fire = Equip(EquipSlotType::火控);
  fire.loadSpMul = 10;
  fire.shootSpMul = 5;
  fire.bulletCapacityMul = 20;
  fire.autoShootAccuracyMul = 30;
  EquipData& support = Equip(EquipSlotType::支援);
  PlayerVehicleData v = m.GetInitPlayerVehicleData(d);
  // Level n applies n-1 steps, so level 3 leaves out the 移动速度 step and curSpValue stays 0.
  v.attributeLv = 3;  // the first two steps
  // The slot does not matter, only the piece's own type.
  v.equipEquipmentList = {Owned(fire), Owned(support), Owned(armour)};
  v = m.CalculateCurVehicleAttribute(v, false);
  EXPECT_FLOAT_EQ(v.curHpValue, 90);
  EXPECT_FLOAT_EQ(v.curHpPct, 10);
  EXPECT_FLOAT_EQ(v.curDefValue, 5);
  EXPECT_FLOAT_EQ(v.curDefPct, 5);
  EXPECT_FLOAT_EQ(v.curSpValue, 0);
  EXPECT_EQ(v.immuneBombCount, 2);
  EXPECT_FLOAT_EQ(v.reloadSpPct, 10);
  EXPECT_FLOAT_EQ(v.shootSpPct, 5);
  EXPECT_FLOAT_EQ(v.magazineCapacityPct, 20);
  EXPECT_FLOAT_EQ(v.autoShootAccuracy, 30);
  // The flat bonus is added before the percentage, and the result is cut to a whole number: a base
  // defence of 10 gives 15 * 1.05 = 15.75, hence 15.
  EXPECT_EQ(m.GetVehicleDef(v), static_cast<int>((d.vehicleDefense + 5) * 1.05f));
  EXPECT_EQ(v.curHp, v.GetVehicleMaxHp());  // undamaged stays undamaged

  // Support equipment alone changes no field.
  PlayerVehicleData plain = m.GetInitPlayerVehicleData(d);
  plain.equipEquipmentList[1] = Owned(support);
  plain = m.CalculateCurVehicleAttribute(plain, false);
  // A fresh vehicle has attribute level 1 and so no steps applied, which leaves the definition's
  // own hit points as the maximum.
  EXPECT_EQ(plain.GetVehicleMaxHp(), d.vehicleHp);
  EXPECT_FLOAT_EQ(plain.shootSpPct + plain.reloadSpPct + plain.curDefValue + plain.curHpValue, 0);
}

// A returning player's save whose ids the catalogue no longer has.
TEST_F(ArmamentTest, TheLogInLeavesOutIDsTheCatalogueDoesNotHold) {
  // Damages a valid save in several places and loads it again. Unknown vehicles, stored weapons
  // and fragments are dropped from their lists, while an unknown mounted weapon only empties its
  // slot, because slots are addressed by position.
  EquipmentManager& m = NewGame();
  PlayerData data = LivePlayerData();
  const int vehicles = static_cast<int>(Config().allVehicleList.size());
  PlayerVehicleData lost = data.playerVehicleList[0];
  // The unknown vehicle goes in front of the known one, so dropping it shifts the list and the
  // saved index 1 has to become 0.
  lost.vehicleDataId = vehicles + 5;
  PlayerVehicleData second = data.playerVehicleList[0];
  second.equipWeaponList[1].weaponID = 999;
  second.equipEquipmentList.resize(1);  // short lists are filled up
  // Marks the surviving vehicle and shows that loading keeps saved hit points instead of refilling
  // them.
  second.curHp = 77;
  data.playerVehicleList = {lost, second};
  data.currentVehicleIndex = 1;
  PlayerWeaponData ghost = data.playerWeaponList[0];
  ghost.weaponID = 999;
  data.playerWeaponList.insert(data.playerWeaponList.begin(), ghost);
  PlayerFragmentData fragment{.fragmentID = 42, .fragmentCount = 3};
  data.playerFragmentList = {fragment};
  // LoadData reads the live save, so the altered copy has to be in place first. The local copy is
  // kept to compare warehouse sizes afterwards.
  LivePlayerData() = data;

  m.LoadData();
  ASSERT_EQ(m.playerVehicleList.size(), 1u);
  EXPECT_EQ(m.currentVehicleIndex, 0);  // the selection follows its vehicle
  const PlayerVehicleData& v = m.playerVehicleList[0];
  EXPECT_EQ(v.curHp, 77);
  EXPECT_EQ(v.equipWeaponList.size(), 3u);
  EXPECT_EQ(v.equipWeaponList[1].weaponData, nullptr);
  EXPECT_EQ(v.equipEquipmentList.size(), 3u);
  EXPECT_NE(v.equipWeaponList[0].weaponData, nullptr);
  EXPECT_EQ(m.playerWeaponList.size(), data.playerWeaponList.size() - 1);
  EXPECT_TRUE(m.playerFragmentList.empty());
  // Each message gives the id, and for list entries also the position, so a dropped record can be
  // traced in the save.
  EXPECT_TRUE(log.Contains("vehicle id " + std::to_string(vehicles + 5) + " is not in the catalogue"));
  EXPECT_TRUE(log.Contains("equipWeaponList[1]: weapon id 999 is not in the catalogue"));
  EXPECT_TRUE(log.Contains("playerFragmentList[0]: fragment id 42"));
}

// With the only vehicle unknown the list ends up empty and index 0 names no element.
// GetCurrentVehicleData still has to answer, with a record that has no definition and no hit
// points.
TEST_F(ArmamentTest, ASaveWithoutAnyKnownVehicleLeavesNoVehicleInUse) {
  EquipmentManager& m = NewGame();
  LivePlayerData().playerVehicleList[0].vehicleDataId = 0;
  LivePlayerData().currentVehicleIndex = 3;
  m.LoadData();
  EXPECT_TRUE(m.playerVehicleList.empty());
  EXPECT_EQ(m.currentVehicleIndex, 0);
  EXPECT_EQ(m.GetCurrentVehicleData().vehicleData, nullptr);
  EXPECT_EQ(m.GetCurrentVehicleData().curHp, 0);  // the start buttons refuse it
  EXPECT_FALSE(m.GetIsEquipWeapon());
}

// The lookups are static and take plain enum values, so casts such as 6, 9 and -1 check that
// numbers outside the tables do not pick a neighbouring entry.
TEST_F(ArmamentTest, NamesPicturesAndColoursFollowTheirTables) {
  NewGame();
  EXPECT_EQ(EquipmentManager::GetArmamentSlotTypeName(ArmamentSlotType::火控装备), "火控装备槽位");
  EXPECT_EQ(EquipmentManager::GetArmamentSlotTypeName(static_cast<ArmamentSlotType>(6)), "");
  EXPECT_EQ(EquipmentManager::GetEquipTypeName(EquipSlotType::支援), "支援装备");
  EXPECT_EQ(EquipmentManager::GetFragmentName(FragmentType::中型武器碎片), "中型武器碎片");
  EXPECT_EQ(EquipmentManager::GetFragmentName(static_cast<FragmentType>(9)), "");
  EXPECT_EQ(EquipmentManager::GetHpColor(), "4CD964");
  const auto& icons = DataManager::PrefabCategory().armamentSlotIconList;
  // Checked only when the icon list is long enough, since reading entry 4 of a shorter list would
  // be out of bounds.
  if (icons.size() > 4) EXPECT_EQ(EquipmentManager::GetArmamentSlotTypeSprite(ArmamentSlotType::火控装备), icons[4]);
  EXPECT_EQ(EquipmentManager::GetArmamentSlotTypeSprite(static_cast<ArmamentSlotType>(-1)), "");
}

// Both operations start from a new game and write the live save themselves; the test makes no save
// call of its own.
TEST_F(ArmamentTest, TheDebugOperationsGrantFragmentsAndEveryVehicleButTheLastAndSave) {
  EquipmentManager& m = NewGame();
  DebugOperations::GetLotFragment(m);
  ASSERT_EQ(m.playerFragmentList.size(), Config().allFragmentList.size());
  for (const PlayerFragmentData& f : m.playerFragmentList) EXPECT_EQ(f.fragmentCount, 999);
  EXPECT_EQ(LivePlayerData().playerFragmentList.size(), m.playerFragmentList.size());

  DebugOperations::UnlockAllVehicle(m);
  ASSERT_EQ(m.playerVehicleList.size(), Config().allVehicleList.size() - 1);
  for (std::size_t i = 0; i < m.playerVehicleList.size(); ++i) {
    const PlayerVehicleData& v = m.playerVehicleList[i];
    SCOPED_TRACE(i);
    // The ids follow catalogue order from 1 without gaps, so the vehicle the player already had
    // does not appear twice.
    EXPECT_EQ(v.vehicleDataId, static_cast<int>(i) + 1);
    EXPECT_EQ(v.weaponSlotLv, 4);
    EXPECT_EQ(v.equipSlotLv, 4);
    EXPECT_EQ(v.attributeLv, 5);
    // Attribute level 5 can raise the maximum, and an undamaged vehicle has to remain undamaged,
    // so both numbers rise together.
    EXPECT_EQ(v.curHp, v.GetVehicleMaxHp());  // the attribute steps raised both
  }
  EXPECT_EQ(LivePlayerData().playerVehicleList.size(), m.playerVehicleList.size());
}

// The report has to cope with a null manager, for which it gives JSON null. Otherwise it describes
// the vehicle in use, so the armour is mounted first to make the slot and bonus entries worth
// checking.
TEST_F(ArmamentTest, TheReportShowsTheVehicleInUseWithItsSlotsAndBonuses) {
  EquipmentManager& m = NewGame();
  EXPECT_EQ(ArmamentReport(nullptr), nlohmann::json(nullptr));
  ASSERT_EQ(LiveEquipmentManager(), &m);
  m.SwapEquip(0, 0);  // the new game's armour into its armour slot
  // Taken after the swap, because the report is a value and would not follow later changes.
  const nlohmann::json r = ArmamentReport(&m);
  EXPECT_EQ(r["vehicleDataId"], 1);
  EXPECT_EQ(r["weaponSlotLv"], 2);
  EXPECT_EQ(r["equipSlots"][0]["equipmentID"], Config().allEquipList[0].equipId);
  EXPECT_EQ(r["equipSlots"][0]["type"], "装甲");
  EXPECT_EQ(r["weaponSlots"].size(), 3u);
  EXPECT_EQ(r["bonus"]["curHpValue"], Config().allEquipList[0].hpValue);
  // At attribute level 1 no percentage applies, so the maximum is the vehicle's own hit points
  // plus the armour's flat share.
  EXPECT_EQ(r["maxHp"], Config().allVehicleList[0].vehicleHp + Config().allEquipList[0].hpValue);
  EXPECT_EQ(r["curHp"], r["maxHp"]);
  // A count, not a list: the new game's single piece has left the warehouse for its slot.
  EXPECT_EQ(r["warehouseEquipment"], 0);
}

}  // namespace
}  // namespace Vesmark::Testing
