// The tech tree on the shipped catalogue (nine vehicles; limits 4, 4 and 5): the branches the
// vehicle page gets, what nodes cost, developing strictly left to right, the next vehicle.
#include "game/core/save/PlayerManager.h"
#include "tests/game/armament/ArmamentTestSupport.h"

namespace Vesmark::Testing {
namespace {

// Each test starts from a new game with enough development points that price never stops a step
// unless the test empties the purse. Develop stands in for the player: it has the manager build
// the vehicle page, takes the node's flags from the recorded branch and hands them back through
// the detail popup and its button. Page building and developing are therefore tested together,
// since a wrong flag on the page leads to a wrong step. Results are read from the vehicle in use,
// the saved data, the tips and the page.
class VehicleDevelopTest : public ArmamentTest {
 protected:
  VehicleDevelopTest() {
    NewGame();
    PlayerManager::SetDevelopPoint(100000);
  }
  const PrefabCategory& Texts() { return DataManager::PrefabCategory(); }
  // A tap on a node of the vehicle in use and the popup's button, as the page would pass them.
  void Develop(VehicleDevelopType type, int index) {
    // The page is rebuilt before every tap because the flags recorded earlier may no longer match
    // the vehicle. Branch 0 is the vehicle in use only while that vehicle comes first among those
    // of its type, as it does in these tests.
    manager->UpdateVehiclePage();
    const VehicleTechTreeBranch& b = screens->branches[0];
    const auto& row = type == VehicleDevelopType::武器槽位   ? b.weaponDevelopItemList
                      : type == VehicleDevelopType::装备槽位 ? b.equipDevelopItemList
                                                             : b.attributeDevelopItemList;
    const VehicleDevelopItem& node = row[static_cast<std::size_t>(index)];
    // Opening the detail comes first: it tells the manager the vehicle, row and node, while the
    // button call below passes only the two flags.
    manager->OnClickOpenDevelopDetail(manager->currentVehicleIndex, type, index, node.isCanDevelop, node.isDeveloped);
    manager->OnClickDevelopVehicle(node.isCanDevelop, node.isDeveloped);
  }
};

TEST_F(VehicleDevelopTest, ANewGamesTreeHasItsFirstWeaponNodeDevelopedAndTheNextOneOpen) {
  manager->UpdateVehiclePage();
  EXPECT_EQ(screens->calls.front(), "toggle:装甲车");
  // The page holds one branch for each vehicle of the shown type, whether owned or not.
  ASSERT_EQ(screens->branches.size(), Config().armorVehicleList.size());
  const VehicleTechTreeBranch& own = screens->branches[0];
  EXPECT_TRUE(own.isUnlock);
  EXPECT_TRUE(own.isCurrentVehicle);
  EXPECT_EQ(own.vehicleStarLv, 1);
  ASSERT_EQ(own.weaponDevelopItemList.size(), 3u);
  // A new game has weapon slot level 2, one above the number of developed nodes. So node 0 is
  // done, node 1 is open and node 2 waits for node 1.
  EXPECT_TRUE(own.weaponDevelopItemList[0].isDeveloped);
  EXPECT_TRUE(own.weaponDevelopItemList[1].isCanDevelop);
  EXPECT_FALSE(own.weaponDevelopItemList[2].isCanDevelop);
  EXPECT_EQ(own.weaponDevelopItemList[2].itemName, "升级槽位");
  ASSERT_EQ(own.equipDevelopItemList.size(), 3u);
  EXPECT_TRUE(own.equipDevelopItemList[0].isCanDevelop);
  EXPECT_EQ(own.equipDevelopItemList[2].itemName, "新载具");
  // The node is visible from the start but stays closed until the other nodes are developed. It
  // ends its row, so no arrow leaves it.
  EXPECT_TRUE(own.equipDevelopItemList[2].isShow);
  EXPECT_FALSE(own.equipDevelopItemList[2].isCanDevelop);
  EXPECT_FALSE(own.equipDevelopItemList[2].isShowArrow);
  EXPECT_EQ(own.attributeDevelopItemList.size(), 4u);

  const VehicleTechTreeBranch& next = screens->branches[1];
  EXPECT_FALSE(next.isUnlock);
  // A vehicle the player does not own has no position in the player's list, which -1 marks, and it
  // has no stars.
  EXPECT_EQ(next.vehicleIndex, -1);
  EXPECT_EQ(next.vehicleStarLv, 0);
  // The tip names the preceding vehicle, whose last equipment node unlocks this one.
  EXPECT_EQ(next.unlockTip, "通过研发<color=#E0A229>装甲车</color>类型中的<color=#E0A229>" +
                                Config().allVehicleList[0].vehicleName + "</color>解锁");
  // Even the first node of each row stays closed while the vehicle is not owned.
  for (const auto* row : {&next.weaponDevelopItemList, &next.equipDevelopItemList, &next.attributeDevelopItemList})
    for (const VehicleDevelopItem& node : *row) EXPECT_FALSE(node.isDeveloped || node.isCanDevelop);
}

TEST_F(VehicleDevelopTest, NodesAreDevelopedStrictlyLeftToRightAndPaidInDevelopmentPoints) {
  EquipmentManager& m = *manager;
  // Node 2 has neither flag set, so the manager answers with the tip about the earlier node and
  // changes nothing.
  Develop(VehicleDevelopType::武器槽位, 2);  // still locked
  EXPECT_EQ(screens->tips.back(), Texts().developBeforeTip);
  Develop(VehicleDevelopType::武器槽位, 0);  // developed by the new game
  EXPECT_EQ(screens->tips.back(), Texts().haveDevelopTip);
  EXPECT_EQ(Current().weaponSlotLv, 2);

  const int cost = m.GetDevelopCost(VehicleDevelopType::武器槽位, 1, 0);
  // The cost list is indexed by node, so node 1 reads the second entry.
  EXPECT_EQ(cost, Config().allVehicleList[0].vehicleWeaponUpCostList[1]);
  Develop(VehicleDevelopType::武器槽位, 1);  // opens weapon slot 2
  EXPECT_EQ(Current().weaponSlotLv, 3);
  EXPECT_EQ(PlayerManager::GetDevelopPoint(), 100000 - cost);
  EXPECT_EQ(screens->tips.back(), Texts().developSuccessTip);
  EXPECT_EQ(LivePlayerData().playerVehicleList[0].weaponSlotLv, 3);  // saved
  // Develop builds the page only before the tap, so this flag shows that a successful step also
  // sends the page again.
  EXPECT_TRUE(screens->branches[0].weaponDevelopItemList[2].isCanDevelop);

  // The last weapon node enlarges slot canUpgradeWeaponSlotId - 1 and keeps its weapon.
  const int slot = Config().allVehicleList[0].canUpgradeWeaponSlotId - 1;
  // Slot type and weapon ID are noted before the step, since the step changes the type in place.
  const WeaponSlotType before = Current().weaponSlotList[static_cast<std::size_t>(slot)];
  const int weapon = Current().equipWeaponList[static_cast<std::size_t>(slot)].weaponID;
  Develop(VehicleDevelopType::武器槽位, 2);
  EXPECT_EQ(Current().weaponSlotLv, 4);
  // The slot types are ordered by size, so enlarging is one step up in the enum, for example from
  // 轻型 to 中型.
  EXPECT_EQ(ToInt(Current().weaponSlotList[static_cast<std::size_t>(slot)]), ToInt(before) + 1);
  EXPECT_EQ(Current().equipWeaponList[static_cast<std::size_t>(slot)].weaponID, weapon);

  // The attribute row's first node is open, so only the empty purse can stop this step.
  PlayerManager::SetDevelopPoint(0);
  screens->calls.clear();
  Develop(VehicleDevelopType::载具属性, 0);  // too few points: the go-to-shop popup
  EXPECT_EQ(screens->calls.back(), "goToShop");
  EXPECT_EQ(Current().attributeLv, 1);
}

TEST_F(VehicleDevelopTest, TheNewVehicleNodeOpensLastAndAddsTheNextVehicleOnce) {
  EquipmentManager& m = *manager;
  // Weapon node 0 is already developed in a new game, so this row starts at node 1.
  Develop(VehicleDevelopType::武器槽位, 1);
  Develop(VehicleDevelopType::武器槽位, 2);
  Develop(VehicleDevelopType::装备槽位, 0);
  Develop(VehicleDevelopType::装备槽位, 1);
  for (int i = 0; i < 3; ++i) Develop(VehicleDevelopType::载具属性, i);
  // Both slot rows are finished and three of the four attribute nodes are done. The check must
  // still refuse, because it needs all three rows complete.
  EXPECT_FALSE(m.CanDevelopNewVehicle(Current()));  // one attribute step still missing
  Develop(VehicleDevelopType::载具属性, 3);
  EXPECT_TRUE(m.CanDevelopNewVehicle(Current()));
  EXPECT_TRUE(screens->branches[0].equipDevelopItemList[2].isCanDevelop);

  const int points = PlayerManager::GetDevelopPoint();
  Develop(VehicleDevelopType::装备槽位, 2);
  ASSERT_EQ(m.playerVehicleList.size(), 2u);
  // Vehicle IDs start at 1, so ID 2 is the entry at index 1, the same entry that supplies the
  // price below.
  EXPECT_EQ(m.playerVehicleList[1].vehicleDataId, 2);
  EXPECT_NE(m.playerVehicleList[1].equipWeaponList[0].weaponData, nullptr);  // its default weapons
  EXPECT_EQ(PlayerManager::GetDevelopPoint(), points - Config().allVehicleList[1].unlockDevelopPoint);
  EXPECT_EQ(guide->hooks, Journal{"StartIntroSwitchVehicle"});
  // Gaining a vehicle does not switch to it; the player stays in the old one.
  EXPECT_EQ(m.currentVehicleIndex, 0);
  EXPECT_EQ(EquipmentManager::GetVehicleStarLv(Current()), 5);

  m.UpdateVehiclePage();
  const VehicleDevelopItem& node = screens->branches[0].equipDevelopItemList[2];
  EXPECT_TRUE(node.isDeveloped);
  EXPECT_FALSE(node.isCanDevelop);
  // A second tap is answered with a tip, and the list keeps its two vehicles.
  Develop(VehicleDevelopType::装备槽位, 2);
  EXPECT_EQ(screens->tips.back(), Texts().haveDevelopTip);
  EXPECT_EQ(m.playerVehicleList.size(), 2u);
}

// The next-vehicle check takes an ID. With nine vehicles it refuses 8 and 9 and accepts 7.
TEST_F(VehicleDevelopTest, TheVehiclesWithTheLastTwoIDsShowNoNewVehicleNodeAndNoLastConnector) {
  const auto& all = Config().allVehicleList;
  const int n = static_cast<int>(all.size());
  EXPECT_FALSE(manager->IsHaveNextVehicle(n - 1));
  EXPECT_FALSE(manager->IsHaveNextVehicle(n));
  EXPECT_TRUE(manager->IsHaveNextVehicle(n - 2));
  // Index n - 2 holds the vehicle with ID n - 1, the first of the two that are refused.
  std::vector<VehicleTechTreeBranch> branches =
      manager->BuildTechTreeBranches(all[static_cast<std::size_t>(n - 2)].vehicleType, nullptr);
  // Branches cover a single vehicle type, so the catalogue index cannot be used here and the name
  // finds the branch.
  const auto last = std::find_if(branches.begin(), branches.end(), [&](const VehicleTechTreeBranch& b) {
    return b.vehicleName == all[static_cast<std::size_t>(n - 2)].vehicleName;
  });
  ASSERT_NE(last, branches.end());
  // The node stays in the row but is hidden and without a picture, so code that relies on three
  // equipment nodes still works.
  EXPECT_FALSE(last->equipDevelopItemList.back().isShow);
  EXPECT_TRUE(last->equipDevelopItemList.back().itemProfile.empty());
  EXPECT_FALSE(last->weaponDevelopItemList.back().isShowArrow);
  EXPECT_FALSE(last->attributeDevelopItemList.back().isShowArrow);
  // The arrow after node 1 would point at the hidden node, so it goes too, while the one between
  // nodes 0 and 1 remains.
  EXPECT_FALSE(last->equipDevelopItemList[1].isShowArrow);
  EXPECT_TRUE(last->equipDevelopItemList[0].isShowArrow);
}

TEST_F(VehicleDevelopTest, AStructureStepRaisesTheCurrentHitPointsWithTheMaximum) {
  VehicleData& d = DataManager::GlobalData().allVehicleList[0];
  d.vehicleHp = 300;
  // The second field is a percentage and the third a flat amount. This step adds a flat 100: the
  // maximum goes from 300 to 400 and the current value from 150 to 250, keeping the 150 points of
  // damage.
  d.upgradeAttributeItemList[0] = {UpgradeAttributeType::结构强度, 0, 100};
  Current().curHp = 150;
  Develop(VehicleDevelopType::载具属性, 0);
  EXPECT_EQ(Current().GetVehicleMaxHp(), 400);
  EXPECT_EQ(Current().curHp, 250);
}

TEST_F(VehicleDevelopTest, NodeTextsFollowTheirFormats) {
  EquipmentManager& m = *manager;
  // A copy is edited, so the shared catalogue keeps its own attribute steps.
  VehicleData d = Config().allVehicleList[0];
  d.upgradeAttributeItemList = {{UpgradeAttributeType::移动速度, 5, 0},
                                {UpgradeAttributeType::结构强度, 10, 60},
                                {UpgradeAttributeType::装甲强度, 0, 2.5f}};
  // The cost of 40 is handed to the text function as an argument, so these texts do not depend on
  // the catalogue's prices.
  const std::string gold = "<color=#FFC83D>40研发点</color>";
  struct Row {
    VehicleDevelopType type;
    int index;
    std::string detail;
  };
  const Row rows[] = {
      {.type = VehicleDevelopType::载具属性, .index = 0, .detail = "花费" + gold + "提高载具5%移动速度"},  // value 0
      {.type = VehicleDevelopType::载具属性, .index = 1, .detail = "花费" + gold + "提高载具60点生命值和10%生命值"},
      {.type = VehicleDevelopType::载具属性, .index = 2, .detail = "花费" + gold + "提高载具2.5点防御"},
      {.type = VehicleDevelopType::装备槽位, .index = 0, .detail = "花费" + gold + "获得新的火控装备槽位"},
      {.type = VehicleDevelopType::装备槽位,
       .index = 2,
       .detail = "花费" + gold + "获得新的" + Config().allVehicleList[1].vehicleName + "载具"},
      {.type = VehicleDevelopType::武器槽位, .index = 0, .detail = "花费" + gold + "来获得新的轻型武器槽位"},
      {.type = VehicleDevelopType::武器槽位, .index = 2, .detail = "花费" + gold + "将轻型武器槽位升级成中型武器槽位"},
  };
  for (const Row& row : rows) {
    // Names the row in a failure message, since all rows share one assertion.
    SCOPED_TRACE(row.detail);
    EXPECT_EQ(m.GetDevelopDetail(row.type, row.index, d, 40), row.detail);
  }
  EXPECT_EQ(m.GetDevelopSpecificName(VehicleDevelopType::载具属性, 1, d), "增加<color=#4CD964>生命值</color>");
  // The last equipment node takes its price from the next vehicle's entry, not from a cost list of
  // the present one.
  EXPECT_EQ(m.GetDevelopCost(VehicleDevelopType::装备槽位, 2, 0), Config().allVehicleList[1].unlockDevelopPoint);
  EXPECT_EQ(EquipmentManager::GetDevelopTitle(VehicleDevelopType::装备槽位), "装备");
  EXPECT_EQ(EquipmentManager::GetVehicleTypeName(VehicleType::导弹战车), "导弹战车");
  // A value outside the enum gives an empty name.
  EXPECT_EQ(EquipmentManager::GetWeaponTypeName(static_cast<WeaponSlotType>(3)), "");
  // For the new-vehicle node the picture is that of the next vehicle.
  EXPECT_EQ(m.GetEquipDevelopProfile(2, d), Config().allVehicleList[1].imageSprite);
}

}  // namespace
}  // namespace Vesmark::Testing
