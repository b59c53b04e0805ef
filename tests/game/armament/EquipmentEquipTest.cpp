// Equipping, unequipping, swapping and sorting, as the equipment page's drags, popups and
// buttons call them, on the shipped new game (vehicle 1: weapon slots 轻型, 轻型, 中型, two open;
// equipment slots 装甲, 火控, 支援, one open; one weapon and one armour in the warehouse).
#include "tests/game/armament/ArmamentTestSupport.h"

namespace Vesmark::Testing {
namespace {

// Builds the new game in the constructor, so each test starts with the manager running. The exact
// journals in the first test show that start-up itself leaves no screen or guide entries.
class ArmamentEquipTest : public ArmamentTest {
 protected:
  ArmamentEquipTest() { NewGame(); }
  const PrefabCategory& Texts() { return DataManager::PrefabCategory(); }
};

// SwapWeapon takes a warehouse index and then a slot index. A move shortens the warehouse, while
// an exchange leaves its length as it was.
TEST_F(ArmamentEquipTest, DroppingAWarehouseWeaponOnASlotMovesOrExchangesIt) {
  EquipmentManager& m = *manager;
  const int spare = m.playerWeaponList[0].weaponID;
  m.SwapWeapon(0, 2);  // an empty slot: the weapon leaves the warehouse
  EXPECT_EQ(Current().equipWeaponList[2].weaponID, spare);
  EXPECT_TRUE(m.playerWeaponList.empty());
  EXPECT_TRUE(LivePlayerData().playerWeaponList.empty());  // saved
  EXPECT_EQ(guide->hooks, Journal{"EquipWeaponOver"});
  EXPECT_EQ(screens->calls, (Journal{"vehicle", "weapons"}));

  // Passing true also adds the weapon to the warehouse, which the move above emptied, so the new
  // weapon is again index 0.
  m.GetNewWeapon(Config().allWeaponList[0], true);
  const int mounted = Current().equipWeaponList[0].weaponID;
  m.SwapWeapon(0, 0);  // an occupied slot: the two change places
  EXPECT_EQ(Current().equipWeaponList[0].weaponID, Config().allWeaponList[0].weaponId);
  ASSERT_EQ(m.playerWeaponList.size(), 1u);
  EXPECT_EQ(m.playerWeaponList[0].weaponID, mounted);

  // One flag per weapon slot. The hook count stays at 2, one for each completed swap, because the
  // refused swap fires none.
  m.SwitchWeaponSlotInteract({false, true, true});  // the tutorial holds slot 0
  m.SwapWeapon(0, 0);
  EXPECT_EQ(m.playerWeaponList[0].weaponID, mounted);
  EXPECT_EQ(guide->hooks.size(), 2u);
}

// Both weapons have to fit their new slots, and a refusal leaves both in place and shows one tip.
// The slot list and the weapon list match by index, so the test replaces them together.
TEST_F(ArmamentEquipTest, WeaponsExchangeInsideTheVehicleOnlyWhereBothFit) {
  EquipmentManager& m = *manager;
  WeaponData& large = Weapon(WeaponSlotType::大型, ItemRarity::普通, 1);
  WeaponData& light = Weapon(WeaponSlotType::轻型, ItemRarity::普通, 2);
  Current().weaponSlotList = {WeaponSlotType::大型, WeaponSlotType::中型, WeaponSlotType::中型};
  Current().equipWeaponList = {Owned(large), Owned(light), PlayerWeaponData{}};
  m.SwapWeaponInVehicle(0, 1);  // the 大型 weapon does not fit the 中型 slot
  EXPECT_EQ(screens->tips, std::vector<std::string>{Texts().weaponSlotNoMatchTip});
  EXPECT_EQ(Current().equipWeaponList[0].weaponData, &large);

  m.SwapWeaponInVehicle(1, 2);  // into an empty slot it fits: the empty entry moves too
  EXPECT_EQ(Current().equipWeaponList[2].weaponData, &light);
  EXPECT_EQ(Current().equipWeaponList[1].weaponData, nullptr);

  // Slot 1 is 轻型 here and already holds a 大型 weapon, placed by hand. A plain fit check would
  // refuse another 大型 weapon there, so the exchange shows that equal sizes skip that check.
  WeaponData& otherLarge = Weapon(WeaponSlotType::大型, ItemRarity::稀有, 3);
  Current().weaponSlotList = {WeaponSlotType::大型, WeaponSlotType::轻型, WeaponSlotType::中型};
  Current().equipWeaponList[1] = Owned(otherLarge);  // two of one size always exchange
  m.SwapWeaponInVehicle(0, 1);
  EXPECT_EQ(Current().equipWeaponList[0].weaponData, &otherLarge);
  // The count is still the one tip from the first refusal, so both exchanges were silent. Moving
  // weapons within the vehicle does not count as equipping for the guide.
  EXPECT_EQ(screens->tips.size(), 1u);
  EXPECT_TRUE(guide->hooks.empty());
}

// The equip button acts on the item whose popup was opened last, so a popup has to be opened
// before the click. An empty slot takes precedence over an occupied one that would fit.
TEST_F(ArmamentEquipTest, ThePopupsEquipButtonTakesTheFirstEmptySlotOrRefuses) {
  EquipmentManager& m = *manager;
  WeaponData& large = Weapon(WeaponSlotType::大型, ItemRarity::普通, 1);
  // The new game opens two weapon slots at level 2; level 3 brings slot 2 into play. Slot 0 keeps
  // its weapon, which leaves slot 1 as the only empty one.
  Current().weaponSlotLv = 3;
  Current().weaponSlotList = {WeaponSlotType::中型, WeaponSlotType::轻型, WeaponSlotType::大型};
  Current().equipWeaponList[1] = PlayerWeaponData{};
  Current().equipWeaponList[2] = Owned(Config().allWeaponList[0]);
  m.playerWeaponList = {Owned(large)};
  m.OnClickShowWeaponDetailPopup(InventoryType::仓库, 0);
  m.OnClickEquipWeapon();  // the empty 轻型 slot 1 refuses, though the 大型 slot 2 is there
  EXPECT_EQ(screens->tips, std::vector<std::string>{Texts().noWeaponSlotTip});
  EXPECT_EQ(m.playerWeaponList.size(), 1u);
  EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "closeWeapon"), 0);  // the popup stays

  Current().equipWeaponList[1] = Owned(Config().allWeaponList[0]);  // no empty slot: the first that fits
  // The refusal kept the selection, so the second click needs no new popup. With no slot empty, 中型
  // and 轻型 are passed over and the weapon changes places with the one in slot 2.
  const int exchanged = Current().equipWeaponList[2].weaponID;
  m.OnClickEquipWeapon();
  EXPECT_EQ(Current().equipWeaponList[2].weaponData, &large);
  ASSERT_EQ(m.playerWeaponList.size(), 1u);
  EXPECT_EQ(m.playerWeaponList[0].weaponID, exchanged);
  // The selection follows the weapon from the warehouse to its new slot, so later popup actions
  // address the mounted weapon.
  EXPECT_EQ(m.currentArmamentData.InventoryType, InventoryType::载具);
  EXPECT_EQ(m.currentArmamentData.vehicleArmamentId, 2);
  EXPECT_EQ(screens->calls.back(), "closeWeapon");
}

// Only the first empty slot is considered. Slot 1 is 火控 and empty from the start, yet the piece is
// refused until slot 0 is filled and slot 1 becomes the first empty one.
TEST_F(ArmamentEquipTest, EquipmentGoesOnlyIntoASlotOfItsOwnType) {
  EquipmentManager& m = *manager;
  EquipData& fire = Equip(EquipSlotType::火控, ItemRarity::普通, 2);
  Current().equipSlotLv = 3;
  m.playerEquipList = {Owned(fire)};
  m.OnClickShowEquipDetailPopup(InventoryType::仓库, 0);
  m.OnClickEquipEquipment();  // every slot empty: the first is 装甲
  EXPECT_EQ(screens->tips, std::vector<std::string>{DataManager::PrefabCategory().noEquipSlotTip});
  EXPECT_EQ(Current().equipEquipmentList[0].equipmentData, nullptr);

  EquipData& armour = Equip(EquipSlotType::装甲, ItemRarity::普通, 1);
  Current().equipEquipmentList[0] = Owned(armour);
  m.OnClickEquipEquipment();
  EXPECT_EQ(Current().equipEquipmentList[1].equipmentData, &fire);
  EXPECT_TRUE(m.playerEquipList.empty());
  EXPECT_EQ(screens->calls.back(), "closeEquip");
}

// The damage, maximum minus current hit points, is what stays constant. With a base of 100 and an
// armour share of 20, 50/100 becomes 70/120 when mounted and 50/100 again when unmounted.
TEST_F(ArmamentEquipTest, MountingArmourOnADamagedVehicleRaisesBothHitPointsAndUnmountingKeepsTheDamage) {
  EquipmentManager& m = *manager;
  const int base = Current().GetVehicleMaxHp();
  const int share = Config().allEquipList[0].hpValue;
  Current().curHp = base - 50;
  m.OnClickShowEquipDetailPopup(InventoryType::仓库, 0);
  m.OnClickEquipEquipment();
  EXPECT_EQ(Current().GetVehicleMaxHp(), base + share);
  EXPECT_EQ(Current().curHp, base + share - 50);
  EXPECT_EQ(LivePlayerData().playerVehicleList[0].curHp, base + share - 50);  // saved

  // The same button has two roles: the first click enters select mode, the second unequips the
  // slots the page reports as selected and leaves the mode.
  m.OnClickDisassembleSelect();  // select mode on
  EXPECT_TRUE(m.isSelectDisassembleBtn);
  m.OnClickShowWeaponDetailPopup(InventoryType::载具, 0);  // weapon cards do not open meanwhile
  EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "openWeapon"), 0);
  screens->selectedEquipSlots = {0};
  // Cleared so that the exact comparison below covers the second click alone, including the order
  // of its three screen calls.
  screens->calls.clear();
  m.OnClickDisassembleSelect();
  EXPECT_FALSE(m.isSelectDisassembleBtn);
  EXPECT_EQ(Current().GetVehicleMaxHp(), base);
  EXPECT_EQ(Current().curHp, base - 50);
  EXPECT_EQ(m.playerEquipList.size(), 1u);
  EXPECT_EQ(screens->calls, (Journal{"page", "noToggles", "noHighlight"}));
}

// An empty slot still has a record in the vehicle's list, and unequipping must not carry that
// blank record into the warehouse or the save. Both the drag and the select button are tried.
TEST_F(ArmamentEquipTest, UnequippingAnEmptySlotLeavesTheWarehouseAlone) {
  EquipmentManager& m = *manager;
  const std::size_t weapons = m.playerWeaponList.size();
  // The first argument chooses the kind, true for a weapon and false for equipment; the second is
  // the slot index.
  m.DisassembleDragArmament(true, 2);  // slot 2 holds nothing
  m.DisassembleDragArmament(false, 1);
  screens->selectedWeaponSlots = {2};
  m.OnClickDisassembleSelect();
  m.OnClickDisassembleSelect();
  EXPECT_EQ(m.playerWeaponList.size(), weapons);
  EXPECT_EQ(m.playerEquipList.size(), 1u);
  for (const PlayerWeaponData& w : LivePlayerData().playerWeaponList) EXPECT_GE(w.weaponID, 1);
  EXPECT_TRUE(guide->hooks.empty());

  m.DisassembleDragArmament(true, 1);  // an occupied slot
  EXPECT_EQ(m.playerWeaponList.size(), weapons + 1);
  EXPECT_EQ(Current().equipWeaponList[1].weaponData, nullptr);
  EXPECT_EQ(guide->hooks, Journal{"DisassembleOver"});
  // With this flag off the drag is ignored, so slot 0 keeps its weapon although it is occupied.
  m.canDragDisassemble = false;
  m.DisassembleDragArmament(true, 0);
  EXPECT_NE(Current().equipWeaponList[0].weaponData, nullptr);
}

// With two vehicles the valid indices are 0 and 1, so -1 becomes 0 and 7 becomes 1.
TEST_F(ArmamentEquipTest, SwitchingTheVehicleInUseClampsTheIndexAndSaves) {
  EquipmentManager& m = *manager;
  m.GetNewVehicle(Config().allVehicleList[1]);
  struct Row {
    int index, expected;
  };
  // The expected index goes from 0 to 1, 0 and 1 again, so each row has to change it and a call
  // that did nothing would fail.
  const Row rows[] = {{.index = 1, .expected = 1}, {.index = -1, .expected = 0}, {.index = 7, .expected = 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    m.SwitchCurrentVehicle(row.index);
    EXPECT_EQ(m.currentVehicleIndex, row.expected);
    EXPECT_EQ(LivePlayerData().currentVehicleIndex, row.expected);
  }
}

// The first flag of SetDetailInteract gates weapon popups and the second gates equipment popups.
// The third stays true throughout this test.
TEST_F(ArmamentEquipTest, ThePopupsAndTheSortRuleFollowTheirGates) {
  EquipmentManager& m = *manager;
  m.SetDetailInteract(false, true, true);
  m.OnClickShowWeaponDetailPopup(InventoryType::仓库, 0);
  EXPECT_TRUE(guide->hooks.empty());
  m.SetDetailInteract(true, false, true);
  m.OnClickShowWeaponDetailPopup(InventoryType::载具, 1);
  EXPECT_EQ(guide->hooks, Journal{"OpenDetailPageOver"});
  EXPECT_EQ(m.GetCurrentWeaponData().weaponID, Current().equipWeaponList[1].weaponID);
  m.OnClickShowEquipDetailPopup(InventoryType::仓库, 0);
  // A refused popup leaves the selection alone, so it still names the weapon opened just before.
  EXPECT_EQ(m.currentArmamentData.armamentType, ArmamentType::武器);  // the equipment gate is shut

  // A 中型 weapon before the 轻型 one.
  m.playerWeaponList.insert(m.playerWeaponList.begin(), m.GetNewWeapon(Config().allWeaponList[3], false));
  // Choosing a rule sorts at once and saves the result. The weapon put in front by hand gives the
  // sort something to move: 轻型 has to come before 中型.
  m.OnClickSwitchSortType(SortRule::按槽位);
  EXPECT_EQ(m.sortRule, SortRule::按槽位);
  EXPECT_EQ(m.playerWeaponList.front().weaponData->weaponSlotType, WeaponSlotType::轻型);
  EXPECT_EQ(LivePlayerData().playerWeaponList.front().weaponID, m.playerWeaponList.front().weaponID);
}

}  // namespace
}  // namespace Vesmark::Testing
