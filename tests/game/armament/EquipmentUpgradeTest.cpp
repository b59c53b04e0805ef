// Upgrades with fragments, the badges, decomposing, repairs and the popups' lookups, on the
// shipped new game.
#include "game/core/save/PlayerManager.h"
#include "tests/game/armament/ArmamentTestSupport.h"

namespace Vesmark::Testing {
namespace {

// Every test starts from the new game that the constructor sets up and calls the equipment manager
// as the popups' buttons would. Results are read from the manager's live lists, from what the
// recorded screens received and, in places, from the saved player data. The upgrade and decompose
// buttons are not told which item they act on, so a test opens that item's detail popup first.
// Several tests change definitions in the shared configuration, so prices and hit points can be
// worked out by hand.
class ArmamentUpgradeTest : public ArmamentTest {
 protected:
  ArmamentUpgradeTest() { NewGame(); }
  const PrefabCategory& Texts() { return DataManager::PrefabCategory(); }
  // The lookup's result is dereferenced unchecked, so the type must have an entry in the
  // configuration.
  const FragmentData& FragmentsOf(FragmentType type) { return *Config().FragmentOfType(type); }
  // The index counts within the warehouse list. Opening the popup is what selects the weapon for
  // the later upgrade or decompose call.
  void SelectWarehouseWeapon(int index) { manager->OnClickShowWeaponDetailPopup(InventoryType::仓库, index); }
};

// Paying the exact cost brings the stack to zero, and the entry itself must then leave the list
// instead of staying with a count of 0.
TEST_F(ArmamentUpgradeTest, ALineRisesWithExactlyItsCostAndTheEmptiedStackGoes) {
  EquipmentManager& m = *manager;
  // The argument is the line's present level, so this is the price of the step from 1 to 2.
  const int cost = m.GetWeaponUpFragCost(1);
  m.GetNewFragment(FragmentsOf(FragmentType::轻型武器碎片), cost);
  SelectWarehouseWeapon(0);  // the spare 轻型 weapon
  const UpgradeType type = m.playerWeaponList[0].upgradeItemLvList[1].upgradeType;
  m.OnClickUpgradeWeapon(type, 1);
  EXPECT_EQ(m.playerWeaponList[0].upgradeItemLvList[1].upgradeItemLv, 2);
  EXPECT_EQ(m.playerWeaponList[0].weaponStarLv, 1);  // the first upgrade gives the first star
  EXPECT_TRUE(m.playerFragmentList.empty());
  EXPECT_EQ(screens->tips, std::vector<std::string>{Texts().upgradeSuccessTip});
  EXPECT_EQ(screens->calls.back(), "updateWeapon");
  EXPECT_EQ(LivePlayerData().playerWeaponList[0].upgradeItemLvList[1].upgradeItemLv, 2);  // saved

  m.OnClickUpgradeWeapon(type, 1);  // no fragments left: a tip, and the popup refreshed
  EXPECT_EQ(screens->tips.back(), Texts().noFragmentTip);
  EXPECT_EQ(m.playerWeaponList[0].upgradeItemLvList[1].upgradeItemLv, 2);

  // The level is written directly and plenty of fragments are added, so only the maximum level can
  // explain why the button stays silent.
  m.playerWeaponList[0].upgradeItemLvList[1].upgradeItemLv = Config().maxWeaponLv;
  m.GetNewFragment(FragmentsOf(FragmentType::轻型武器碎片), 100);
  screens->tips.clear();
  screens->calls.clear();
  m.OnClickUpgradeWeapon(type, 1);  // at the top the button does nothing at all
  EXPECT_TRUE(screens->tips.empty());
  EXPECT_TRUE(screens->calls.empty());
}

// The armour adds to the vehicle's maximum hit points, so replacing its definition changes the
// maximum, and the current value has to move by the same amount.
TEST_F(ArmamentUpgradeTest, AMountedArmourRisesToItsNextDefinitionAndRaisesTheHitPointsWithTheMaximum) {
  EquipmentManager& m = *manager;
  m.SwapEquip(0, 0);
  // Read after mounting, so the first armour's share is already included in the maximum.
  const int before = Current().GetVehicleMaxHp();
  // The vehicle lacks 30 points here, and the same 30 must be lacking after the upgrade.
  Current().curHp = before - 30;
  // One fragment more than the cost keeps the stack alive, so the remainder of 1 can be checked
  // below.
  m.GetNewFragment(FragmentsOf(FragmentType::装甲装备碎片), m.GetEquipUpgradeFragCost(1) + 1);
  m.OnClickShowEquipDetailPopup(InventoryType::载具, 0);
  m.OnClickUpgradeEquipment();
  // Equipment IDs start at 1 and list positions at 0, hence the subtraction.
  const EquipData& next = Config().allEquipList[static_cast<std::size_t>(Config().allEquipList[0].upgradeEquipId - 1)];
  // The addresses are compared: the mounted item has to point at the configuration's own entry,
  // not at an equal copy.
  EXPECT_EQ(Current().equipEquipmentList[0].equipmentData, &next);
  EXPECT_EQ(Current().equipEquipmentList[0].rarityUpgradeLv, 2);
  EXPECT_GT(Current().GetVehicleMaxHp(), before);
  EXPECT_EQ(Current().curHp, Current().GetVehicleMaxHp() - 30);
  EXPECT_EQ(m.playerFragmentList[0].fragmentCount, 1);

  // A special rarity starts above the top and never rises.
  EquipData& special = Equip(EquipSlotType::装甲, ItemRarity::普通_特殊, 1);
  // A successor is named on purpose, so the refusal comes from the rarity and not from a missing
  // next definition.
  special.upgradeEquipId = 2;
  Current().equipEquipmentList[0] = Owned(special);
  screens->tips.clear();
  m.OnClickUpgradeEquipment();
  EXPECT_EQ(Current().equipEquipmentList[0].equipmentData, &special);
  EXPECT_TRUE(screens->tips.empty());
}

TEST_F(ArmamentUpgradeTest, BadgesOfferUpgradesAndBetterItemsOnlyWhereTheyFit) {
  EquipmentManager& m = *manager;
  PlayerWeaponData topped = Owned(Config().allWeaponList[0]);
  for (WeaponUpgradeItem& line : topped.upgradeItemLvList) line.upgradeItemLv = 6;
  // Stars are derived from the line levels and do not follow a direct write, so they are
  // recalculated here. The function returns the changed weapon, which must be assigned back.
  topped = m.ChangeWeaponStarLv(topped);
  m.GetNewFragment(FragmentsOf(FragmentType::轻型武器碎片), 50);
  EXPECT_EQ(topped.weaponStarLv, 5);
  EXPECT_FALSE(m.GetCanUpgrade(topped));
  EXPECT_TRUE(m.GetCanUpgrade(Owned(Config().allWeaponList[0])));
  EXPECT_FALSE(m.GetCanUpgrade(Owned(Config().allWeaponList[3])));  // no 中型 fragments
  EXPECT_FALSE(m.GetCanUpgrade(5, EquipSlotType::装甲));
  // Level 1 could still rise, but no armour fragments are held.
  EXPECT_FALSE(m.GetCanUpgrade(1, EquipSlotType::装甲));

  // Slots: 轻型 occupied, 轻型 occupied, 中型 empty but not open (two open).
  EXPECT_FALSE(m.GetIsMoreValue(WeaponSlotType::中型, ItemRarity::传说));  // the fitting slot is closed
  EXPECT_TRUE(m.GetIsMoreValue(WeaponSlotType::轻型, ItemRarity::稀有));   // rarer than what is mounted
  EXPECT_FALSE(m.GetIsMoreValue(WeaponSlotType::轻型, ItemRarity::普通_特殊));
  // Level 3 opens the third weapon slot. It is empty and fits 中型, so even a 普通 weapon now counts
  // as better.
  Current().weaponSlotLv = 3;
  EXPECT_TRUE(m.GetIsMoreValue(WeaponSlotType::中型, ItemRarity::普通));
  EXPECT_FALSE(m.GetIsMoreValue(WeaponSlotType::中型, ItemRarity::神话));  // 神话 never shows it
  EXPECT_TRUE(m.GetIsMoreValue(EquipSlotType::装甲, ItemRarity::普通));    // the open, empty armour slot
  EXPECT_FALSE(m.GetIsMoreValue(EquipSlotType::火控, ItemRarity::传说));   // its slot is closed
}

// The refund is a base amount for the rarity plus all fragments already spent on the upgrade
// lines.
TEST_F(ArmamentUpgradeTest, DecomposingAWeaponRefundsItsFragmentsWithOneFlyInEach) {
  EquipmentManager& m = *manager;
  WeaponData& epic = Weapon(WeaponSlotType::中型, ItemRarity::史诗, 4);
  PlayerWeaponData w = Owned(epic);
  // Level 3 means two paid steps, from 1 to 2 and from 2 to 3, which are the first two entries of
  // the cost list.
  w.upgradeItemLvList[0].upgradeItemLv = 3;
  m.playerWeaponList.push_back(w);
  // The spare weapon holds index 0, so the one just appended is at 1.
  SelectWarehouseWeapon(1);
  const GlobalData& c = Config();
  const int expected = c.itemResolveFragList[2] + c.weaponUpFragList[0] + c.weaponUpFragList[1];
  EXPECT_EQ(m.GetResolveFragmentCount(w), expected);
  m.OnClickDecomposeArmament();
  EXPECT_EQ(m.GetFragmentCount(WeaponSlotType::中型), expected);
  EXPECT_EQ(m.playerWeaponList.size(), 1u);
  // One animation is counted per fragment, not one per stack.
  EXPECT_EQ(screens->itemAnims, expected);
  EXPECT_EQ(LivePlayerData().playerFragmentList.size(), 1u);
}

TEST_F(ArmamentUpgradeTest, DecomposingAMountedArmourLowersBothHitPointsNeverBelowZero) {
  EquipmentManager& m = *manager;
  m.SwapEquip(0, 0);
  // Fewer points than the armour contributes, so a plain subtraction would end below zero.
  Current().curHp = 10;
  m.OnClickShowEquipDetailPopup(InventoryType::载具, 0);
  m.OnClickDecomposeArmament();
  EXPECT_EQ(Current().equipEquipmentList[0].equipmentData, nullptr);
  EXPECT_EQ(Current().GetVehicleMaxHp(), Config().allVehicleList[0].vehicleHp);
  EXPECT_EQ(Current().curHp, 0);
  // An armour that was never upgraded returns only the base amount of its rarity.
  EXPECT_EQ(m.GetFragmentCount(EquipSlotType::装甲), Config().itemResolveFragList[0]);
}

TEST_F(ArmamentUpgradeTest, ARepairIsQuotedThenPaidInFullOrWithAllTheGold) {
  EquipmentManager& m = *manager;
  VehicleData& d = DataManager::GlobalData().allVehicleList[0];
  // With these values the full price covers 100 points, so each missing point costs 10 gold.
  d.vehicleHp = 100;
  d.fixPrice = 1000;
  Current().curHp = 100;
  PlayerManager::SetCoin(250);
  m.UpdateFixVehiclePopupUI();
  EXPECT_EQ(screens->tips, std::vector<std::string>{Texts().noNeedFixTip});

  Current().curHp = 50;
  PlayerManager::SetCoin(0);
  m.UpdateFixVehiclePopupUI();
  EXPECT_EQ(screens->tips.back(), "<no money>");
  EXPECT_TRUE(screens->fixText.empty());

  PlayerManager::SetCoin(250);
  m.UpdateFixVehiclePopupUI();
  // Half the points are missing, so the quote is 1000 * 50 / 100 = 500. The 250 gold held covers
  // half of that, which restores 25 of the 50 points and gives a rate of 75 percent.
  EXPECT_EQ(m.curFixPrice, 500);
  EXPECT_EQ(m.fixRate, 75);
  EXPECT_NE(screens->fixText.find(">250</color>"), std::string::npos) << screens->fixText;
  EXPECT_NE(screens->fixText.find(">75%</color>"), std::string::npos) << screens->fixText;
  m.OnClickFixCurVehicleHp();
  EXPECT_EQ(Current().curHp, 75);
  EXPECT_EQ(PlayerManager::GetCoin(), 0);
  EXPECT_EQ(screens->tips.back(), Texts().fixPartialTip);
  EXPECT_EQ(LivePlayerData().playerVehicleList[0].curHp, 75);

  PlayerManager::SetCoin(1000);
  // The quote has to be made again because the hit points changed: 25 missing points now cost 250,
  // leaving 750 of the 1000 gold.
  m.UpdateFixVehiclePopupUI();
  EXPECT_NE(screens->fixText.find(">250</color>金币完全修复"), std::string::npos) << screens->fixText;
  m.OnClickFixCurVehicleHp();
  EXPECT_EQ(Current().curHp, 100);
  EXPECT_EQ(PlayerManager::GetCoin(), 750);
  EXPECT_EQ(screens->tips.back(), Texts().fixCompleteTip);
}

TEST_F(ArmamentUpgradeTest, RecoveringEveryVehicleRestoresDestroyedOnesToo) {
  EquipmentManager& m = *manager;
  m.GetNewVehicle(Config().allVehicleList[1]);
  m.playerVehicleList[0].curHp = 0;
  m.playerVehicleList[1].curHp = 3;
  m.RecoveryAllVehiclePercentHp(10);
  // The percentage is taken from the maximum and added to 0, so a destroyed vehicle ends at
  // exactly a tenth.
  EXPECT_EQ(m.playerVehicleList[0].curHp, m.playerVehicleList[0].GetVehicleMaxHp() / 10);
  m.RecoveryAllVehicleAllHp();
  for (const PlayerVehicleData& v : m.playerVehicleList) EXPECT_EQ(v.curHp, v.GetVehicleMaxHp());
}

TEST_F(ArmamentUpgradeTest, DisplayedGainsNeverDivideByZero) {
  EquipmentManager& m = *manager;
  WeaponData& still = Weapon(WeaponSlotType::轻型);
  // The displayed rate is one divided by the interval. An interval of 0 must give the table's
  // maximum instead, which fills the bar.
  still.fireInterval = 0;
  still.upgradeWeaponItemList.clear();
  const PlayerWeaponData w = Owned(still);
  EXPECT_EQ(m.GetUpgradeGainValue(w, UpgradeType::射速), m.GetMaxUpgradeGainValue(UpgradeType::射速));
  EXPECT_EQ(m.GetUpgradeGainFill(w, UpgradeType::射速), 1.0f);
  DataManager::GlobalData().maxUpgradeValueList[1].maxUpgradeItemValue = 0;  // a bar without a maximum shows full
  EXPECT_EQ(m.GetUpgradeGainFill(Owned(Config().allWeaponList[0]), UpgradeType::射速), 1.0f);

  WeaponData& paced = Weapon(WeaponSlotType::轻型);
  paced.fireInterval = 0.08f;
  // Without upgrade entries only the base value counts: 1 / 0.08 = 12.5.
  paced.upgradeWeaponItemList.clear();
  EXPECT_FLOAT_EQ(m.GetUpgradeGainValue(Owned(paced), UpgradeType::射速), 12.5f);
  // Accuracy is shown as 100 minus the offset, so a smaller offset reads as a higher value.
  EXPECT_FLOAT_EQ(m.GetUpgradeGainValue(Owned(paced), UpgradeType::精度), 100 - paced.shootOffset);
}

TEST_F(ArmamentUpgradeTest, InfoPopupsTakeTheirTitleAndTextFromTheTables) {
  EquipmentManager& m = *manager;
  // The special rarity is described with the plain rarity's word.
  m.OnClickShowRarityInfo(ItemRarity::史诗_特殊, {});
  EXPECT_EQ(screens->detailTitle, "LV.A");
  EXPECT_EQ(screens->detailText, "史诗物品");
  m.OnClickShowUpgradeItemInfo(UpgradeType::弹匣容量, {});
  EXPECT_EQ(screens->detailTitle, Texts().magazineCapacityName);
  EXPECT_EQ(screens->detailText, Texts().magazineCapacityUpTip);
  // The same enum feeds two popups: the one above explains the upgrade, this one its effect.
  m.OnClickShowUpItemEffectInfo(UpgradeType::射速, {});
  EXPECT_EQ(screens->detailText, Texts().shootSpEffect);
  m.OnClickShowFragmentInfo(FragmentType::火控装备碎片, {});
  EXPECT_EQ(screens->detailTitle, Texts().fireControlFragName);
  EXPECT_EQ(screens->detailText, Texts().fireControlFragEffect);
  m.OnClickShowUpgradeItemInfo(static_cast<UpgradeType>(9), {});  // outside the table: no text
  EXPECT_EQ(screens->detailText, "");
}

}  // namespace
}  // namespace Vesmark::Testing
