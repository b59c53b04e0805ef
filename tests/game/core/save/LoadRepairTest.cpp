// The load-repair rules: what a saved record turns into when the configuration has changed since
// the save, or the record holds ids its catalogues do not have. One table row per rule; each row
// edits a clean record, loads it, and checks the state and the log.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "game/core/save/PlayerData.h"
#include "tests/game/core/save/SaveTestSupport.h"

namespace Vesmark {
namespace {

using SM = SaveManager;
using Testing::SavedWeapon;

// A record with one vehicle (three weapon slots, three equipment slots), two warehouse weapons,
// two pieces of equipment, two fragment records, three daily offers and three coin counts.
SM::SaveData CleanRecord() {
  // The ids fit the catalogue used by the test: vehicles 1 to 2, weapons 1 to 3, equipment 1 to 3
  // and fragments 1 to 6. Unedited, the record therefore loads without a warning, and a row's edit
  // is the one cause of what its check sees. Changing a value here can break several rows at once.
  SM::SaveData r;
  r.versionId = "1.0";
  r.isFirstEnterGame = false;
  SM::SavePlayerVehicleData v;
  v.vehicleDataId = 2;
  v.weaponSlotList = {WeaponSlotType::轻型, WeaponSlotType::中型, WeaponSlotType::大型};
  // Mounted lists go by position. The middle slot is empty: id 0 and no upgrade list at all, which
  // is a different thing from a list with no lines.
  v.equipWeaponList = {SavedWeapon(1, std::vector<int>{3, 2, 1}), SavedWeapon(0, std::nullopt),
                       SavedWeapon(2, std::vector<int>{5})};
  // Each pair is the equipment id followed by its rarity level; {0, 0} is an empty slot.
  v.equipEquipmentList = {{1, 1}, {0, 0}, {3, 2}};
  r.playerVehicleList = {v};
  r.playerWeaponList = {SavedWeapon(3), SavedWeapon(1, std::vector<int>{1, 1, 1})};
  r.playerEquipList = {{2, 0}, {3, 1}};
  r.playerFragmentList = {{1, 10}, {4, 5}};
  SM::SaveDailyShopItem weaponOffer;
  weaponOffer.itemType = ShopItemType::武器;
  weaponOffer.buyMode = BuyMode::美元;  // differs from the template: the template wins
  weaponOffer.everyDayAdCount = 9;
  weaponOffer.currentName = "W2";
  weaponOffer.restAdCount = 0;
  weaponOffer.currentDiscount = 30;
  weaponOffer.currentPrice = 699;
  weaponOffer.itemDataId = 2;
  weaponOffer.equipType = EquipSlotType::支援;  // not an equipment offer: read as 0
  SM::SaveDailyShopItem equipOffer;
  equipOffer.itemType = ShopItemType::装备;
  equipOffer.itemDataId = 3;
  equipOffer.equipType = EquipSlotType::支援;
  equipOffer.restAdCount = 1;
  SM::SaveDailyShopItem fragmentOffer;
  fragmentOffer.itemType = ShopItemType::碎片;
  fragmentOffer.itemDataId = 6;
  fragmentOffer.restAdCount = 2;
  r.dailyShopItemList = {weaponOffer, equipOffer, fragmentOffer};
  // One count for each coin-shop template, matched by position.
  r.dollarItemADCountList = {2, 0, 1};
  return r;
}

// One rule of the table. The edit spoils a clean record, and the check reads the loaded state; it
// also gets the configuration, so that pointers into the catalogue and template values can be
// compared. A row without a logged text demands that the load writes no warning, and a row with
// one demands exactly one.
struct RepairCase {
  const char* rule;
  std::function<void(SM::SaveData&)> edit;
  std::function<void(const PlayerData&, const GlobalData&)> check;
  const char* logged = nullptr;  // a fragment of the one warning the load writes, or none
};

// Builds an expected upgrade list in the order given, so a comparison covers line types, levels
// and order together.
std::vector<WeaponUpgradeItem> Lines(std::vector<std::pair<UpgradeType, int>> lines) {
  std::vector<WeaponUpgradeItem> out;
  for (auto [type, level] : lines) out.push_back({type, level});
  return out;
}

// The rows don't depend on their order, since the test makes a new record for each. Rows with an
// empty edit look at different parts of the same clean load.
const RepairCase kCases[] = {
    {"a clean record loads as saved, upgrade lines typed by the definition", [](SM::SaveData&) {},
     [](const PlayerData& d, const GlobalData& g) {
       const auto& w = d.playerVehicleList.at(0).equipWeaponList.at(0);
       // Ids count from 1 and the catalogue from 0, so weapon 1 is entry 0.
       EXPECT_EQ(w.weaponData, &g.allWeaponList[0]);
       EXPECT_EQ(w.upgradeItemLvList, Lines({{UpgradeType::威力, 3}, {UpgradeType::射速, 2}, {UpgradeType::精度, 1}}));
       // CleanRecord sets neither the star level nor the damage roll, so 2 and 1.5 are the values
       // SavedWeapon fills in.
       EXPECT_EQ(w.weaponStarLv, 2);
       EXPECT_EQ(w.bulletDamageRandom, 1.5f);
       EXPECT_EQ(d.playerWeaponList.size(), 2u);
       EXPECT_EQ(d.playerEquipList.size(), 2u);
       EXPECT_EQ(d.playerFragmentList.size(), 2u);
     }},
    {"a definition that gained an upgrade line loads the new line at level 1",
     [](SM::SaveData& r) {
       // One saved line against the three of weapon 1: the saved level 4 stays and the other two
       // lines start at 1.
       r.playerVehicleList[0].equipWeaponList[0].upgradeItemLvList = {{UpgradeType::威力, 4}};
     },
     [](const PlayerData& d, const GlobalData&) {
       EXPECT_EQ(d.playerVehicleList[0].equipWeaponList[0].upgradeItemLvList,
                 Lines({{UpgradeType::威力, 4}, {UpgradeType::射速, 1}, {UpgradeType::精度, 1}}));
     }},
    {"a definition that lost a line drops the saved levels beyond its list",
     [](SM::SaveData& r) {
       // Four saved lines against the three of weapon 1, so the fourth goes. The level 6 set on
       // the first line shows that the front of the list is what stays, and the cut is made
       // without a warning.
       r.playerWeaponList[1].upgradeItemLvList = {{}, {}, {}, {}};
       (*r.playerWeaponList[1].upgradeItemLvList)[0].upgradeItemLv = 6;
     },
     [](const PlayerData& d, const GlobalData&) {
       ASSERT_EQ(d.playerWeaponList[1].upgradeItemLvList.size(), 3u);
       EXPECT_EQ(d.playerWeaponList[1].upgradeItemLvList[0].upgradeItemLv, 6);
     }},
    {"an empty weapon slot (id 0, no list) loads an all-zero record in the same slot", [](SM::SaveData&) {},
     [](const PlayerData& d, const GlobalData&) {
       // The slot behind the empty one still holds weapon 2 at index 2, so the blank record keeps
       // the positions after it.
       const auto& slot = d.playerVehicleList[0].equipWeaponList.at(1);
       EXPECT_EQ(slot.weaponID, 0);
       EXPECT_EQ(slot.weaponData, nullptr);
       EXPECT_TRUE(slot.upgradeItemLvList.empty());
       EXPECT_EQ(slot.weaponStarLv, 0);
       EXPECT_EQ(slot.bulletDamageRandom, 0);
       EXPECT_EQ(d.playerVehicleList[0].equipWeaponList.at(2).weaponID, 2);
     }},
    {"a negative mounted weapon id is an empty slot too",
     [](SM::SaveData& r) { r.playerVehicleList[0].equipWeaponList[2].weaponID = -4; },
     [](const PlayerData& d, const GlobalData&) {
       // The star level is checked too, because the whole record must be blanked and not just its
       // id. No warning is expected: below 1 a mounted weapon id simply means an empty slot.
       EXPECT_EQ(d.playerVehicleList[0].equipWeaponList.at(2).weaponID, 0);
       EXPECT_EQ(d.playerVehicleList[0].equipWeaponList.at(2).weaponStarLv, 0);
     }},
    {"a mounted weapon saved without an upgrade list gets none",
     [](SM::SaveData& r) { r.playerVehicleList[0].equipWeaponList[0].upgradeItemLvList.reset(); },
     [](const PlayerData& d, const GlobalData& g) {
       // A missing list stays missing, unlike a short list, which is filled up to the definition's
       // lines. The weapon itself is still valid and keeps its catalogue entry.
       EXPECT_TRUE(d.playerVehicleList[0].equipWeaponList[0].upgradeItemLvList.empty());
       EXPECT_EQ(d.playerVehicleList[0].equipWeaponList[0].weaponData, &g.allWeaponList[0]);
     }},
    {"the warehouse weapon list ends at the first id below 1",
     [](SM::SaveData& r) { r.playerWeaponList.insert(r.playerWeaponList.begin() + 1, SavedWeapon(0)); },
     [](const PlayerData& d, const GlobalData&) {
       // With id 0 put in at index 1 the record holds weapons 3, 0 and 1. The load stops at the 0,
       // so the valid weapon 1 behind it is lost as well, which makes the 2 dropped records of the
       // warning.
       ASSERT_EQ(d.playerWeaponList.size(), 1u);
       EXPECT_EQ(d.playerWeaponList[0].weaponID, 3);
     },
     "playerWeaponList[1]: weapon id 0 ends the list; the 2 record(s) from it on are dropped"},
    {"the equipment list ends at the first id below 1",
     [](SM::SaveData& r) {
       // The bad id stands in front, so nothing is left: the inserted record and the two good ones
       // make up the 3 in the warning.
       r.playerEquipList.insert(r.playerEquipList.begin(), {-1, 0});
     },
     [](const PlayerData& d, const GlobalData&) { EXPECT_TRUE(d.playerEquipList.empty()); },
     "playerEquipList[0]: equipment id -1 ends the list; the 3 record(s)"},
    {"the fragment list ends at the first id below 1", [](SM::SaveData& r) { r.playerFragmentList[1].fragmentID = 0; },
     [](const PlayerData& d, const GlobalData&) { EXPECT_EQ(d.playerFragmentList.size(), 1u); },
     "playerFragmentList[1]: fragment id 0 ends the list"},
    {"a saved daily offer takes the template's mode and counts and the save's draw", [](SM::SaveData&) {},
     [](const PlayerData& d, const GlobalData& g) {
       ASSERT_EQ(d.dailyShopItemList.size(), 3u);
       const DailyShopItem& o = d.dailyShopItemList[0];
       EXPECT_EQ(o.buyMode, g.initDailyShopItemList[0].buyMode);
       // The record saved 9 as everyDayAdCount, yet the template's 1 comes out, so the saved count
       // is ignored. The fields from currentName on hold what the record saved.
       EXPECT_EQ(o.everyRefreshCount, 1);
       EXPECT_EQ(o.minDiscount, 10);
       EXPECT_EQ(o.maxDiscount, 30);
       EXPECT_EQ(o.currentName, "W2");
       EXPECT_EQ(o.restCount, 0);
       EXPECT_EQ(o.currentDiscount, 30);
       EXPECT_EQ(o.currentPrice, 699);
       EXPECT_EQ(o.itemDataId, 2);
       EXPECT_EQ(o.equipType, EquipSlotType::装甲) << "equipType is read only for equipment offers";
       EXPECT_EQ(d.dailyShopItemList[1].equipType, EquipSlotType::支援);
       EXPECT_EQ(d.dailyShopItemList[1].restCount, 1);
     }},
    {"a short daily-shop list loads the missing offers fresh from their templates with full counts",
     [](SM::SaveData& r) { r.dailyShopItemList.resize(1); },
     [](const PlayerData& d, const GlobalData& g) {
       // One offer was saved for three templates. Offers 1 and 2 get the full counts 2 and 3 of
       // their templates, where the clean record had 1 and 2 left.
       ASSERT_EQ(d.dailyShopItemList.size(), 3u);
       EXPECT_EQ(d.dailyShopItemList[1].restCount, 2);
       EXPECT_EQ(d.dailyShopItemList[1].equipType, EquipSlotType::火控) << "an equipment template keeps its kind";
       EXPECT_EQ(d.dailyShopItemList[2].restCount, 3);
       EXPECT_EQ(d.dailyShopItemList[2].itemCount, g.initDailyShopItemList[2].itemCount);
       EXPECT_EQ(d.dailyShopItemList[2].equipType, EquipSlotType::装甲) << "other templates drop it";
     }},
    {"a longer daily-shop list is cut to the templates",
     [](SM::SaveData& r) { r.dailyShopItemList.push_back(r.dailyShopItemList[0]); },
     [](const PlayerData& d, const GlobalData&) { EXPECT_EQ(d.dailyShopItemList.size(), 3u); }},
    {"coin-shop entries are the templates with the saved counts", [](SM::SaveData&) {},
     [](const PlayerData& d, const GlobalData& g) {
       // The length comes from the templates, and so does giveCount; the save adds just the
       // remaining counts 2, 0 and 1.
       ASSERT_EQ(d.dollarShopItemList.size(), 3u);
       EXPECT_EQ(d.dollarShopItemList[0].restAdCount, 2);
       EXPECT_EQ(d.dollarShopItemList[0].giveCount, g.initDollarShopItemList[0].giveCount);
       EXPECT_EQ(d.dollarShopItemList[2].restAdCount, 1);
     }},
    {"a short coin-shop count list gives the missing entries their template counts",
     [](SM::SaveData& r) { r.dollarItemADCountList = {2}; },
     [](const PlayerData& d, const GlobalData&) {
       ASSERT_EQ(d.dollarShopItemList.size(), 3u);
       EXPECT_EQ(d.dollarShopItemList[0].restAdCount, 2);
       EXPECT_EQ(d.dollarShopItemList[1].restAdCount, 0) << "a gold entry keeps its template's count";
       EXPECT_EQ(d.dollarShopItemList[2].restAdCount, 4) << "a video entry starts with its daily count";
     }},
    {"a vehicle id outside the catalogue drops the vehicle",
     [](SM::SaveData& r) {
       // The bad vehicle goes in front, which moves the good one to index 1, where the selection
       // is set to point. Dropping index 0 moves the good vehicle back, and the selection must go
       // from 1 to 0 with it.
       r.playerVehicleList.insert(r.playerVehicleList.begin(), r.playerVehicleList[0]);
       r.playerVehicleList[0].vehicleDataId = 9;
       r.currentVehicleIndex = 1;
     },
     [](const PlayerData& d, const GlobalData&) {
       ASSERT_EQ(d.playerVehicleList.size(), 1u);
       EXPECT_EQ(d.playerVehicleList[0].vehicleDataId, 2);
       EXPECT_EQ(d.currentVehicleIndex, 0) << "the selection follows its vehicle";
     },
     "playerVehicleList[0]: vehicle id 9 is not in the catalogue (1 to 2); the vehicle is dropped"},
    {"a dropped selected vehicle falls back to the first",
     [](SM::SaveData& r) {
       // Here the selected vehicle itself is the bad one, as id 3 lies past the catalogue's 2.
       // With one vehicle left, index 1 would point past the end of the list, so the selection
       // goes to 0.
       r.playerVehicleList.push_back(r.playerVehicleList[0]);
       r.playerVehicleList[1].vehicleDataId = 3;
       r.currentVehicleIndex = 1;
     },
     [](const PlayerData& d, const GlobalData&) {
       EXPECT_EQ(d.playerVehicleList.size(), 1u);
       EXPECT_EQ(d.currentVehicleIndex, 0);
     },
     "playerVehicleList[1]: vehicle id 3"},
    {"a mounted weapon id past the catalogue empties its slot, which keeps its place",
     [](SM::SaveData& r) { r.playerVehicleList[0].equipWeaponList[0].weaponID = 40; },
     [](const PlayerData& d, const GlobalData&) {
       // A slot is known by its place, so a bad mounted id blanks the record instead of erasing
       // it: the list stays at three and weapon 2 stays at index 2. Warehouse lists have no such
       // places and do erase the record.
       const auto& slots = d.playerVehicleList[0].equipWeaponList;
       ASSERT_EQ(slots.size(), 3u);
       EXPECT_EQ(slots[0].weaponID, 0);
       EXPECT_EQ(slots[0].weaponData, nullptr);
       EXPECT_EQ(slots[2].weaponID, 2);
     },
     "playerVehicleList[0].equipWeaponList[0]: weapon id 40 is not in the catalogue (1 to 3); the slot is emptied"},
    {"a mounted equipment id outside the catalogue empties its slot",
     [](SM::SaveData& r) {
       // A negative mounted equipment id is reported, whereas a negative mounted weapon id passes
       // silently as an empty slot.
       r.playerVehicleList[0].equipEquipmentList[2] = {-2, 3};
     },
     [](const PlayerData& d, const GlobalData&) {
       const auto& slots = d.playerVehicleList[0].equipEquipmentList;
       ASSERT_EQ(slots.size(), 3u);
       EXPECT_EQ(slots[2].equipmentID, 0);
       EXPECT_EQ(slots[2].rarityUpgradeLv, 0);
       EXPECT_EQ(slots[0].equipmentID, 1);
     },
     "playerVehicleList[0].equipEquipmentList[2]: equipment id -2"},
    {"a warehouse weapon id past the catalogue drops that record only",
     [](SM::SaveData& r) { r.playerWeaponList[0].weaponID = 4; },
     [](const PlayerData& d, const GlobalData&) {
       // An id past the catalogue costs one record, while an id below 1 ends the list. Weapon 1
       // therefore survives and moves up to index 0.
       ASSERT_EQ(d.playerWeaponList.size(), 1u);
       EXPECT_EQ(d.playerWeaponList[0].weaponID, 1);
     },
     "playerWeaponList[0]: weapon id 4 is not in the catalogue (1 to 3); the record is dropped"},
    {"an equipment id past the catalogue drops that record only",
     [](SM::SaveData& r) { r.playerEquipList[0].equipmentID = 1000; },
     [](const PlayerData& d, const GlobalData&) {
       ASSERT_EQ(d.playerEquipList.size(), 1u);
       EXPECT_EQ(d.playerEquipList[0].equipmentID, 3);
     },
     "playerEquipList[0]: equipment id 1000"},
    {"a fragment id past the catalogue drops that record only",
     [](SM::SaveData& r) { r.playerFragmentList[0].fragmentID = 7; },
     [](const PlayerData& d, const GlobalData&) {
       ASSERT_EQ(d.playerFragmentList.size(), 1u);
       EXPECT_EQ(d.playerFragmentList[0].fragmentID, 4);
     },
     "playerFragmentList[0]: fragment id 7 is not in the catalogue (1 to 6)"},
    {"a daily offer not drawn yet (item id 0) loads as saved",
     [](SM::SaveData& r) { r.dailyShopItemList[0].itemDataId = 0; },
     [](const PlayerData& d, const GlobalData&) {
       // Item id 0 is valid for an offer. The saved price of 699 is still there, which shows that
       // the offer was not replaced from its template.
       EXPECT_EQ(d.dailyShopItemList[0].itemDataId, 0);
       EXPECT_EQ(d.dailyShopItemList[0].currentPrice, 699);
     }},
    {"a daily offer whose item is not in its catalogue is taken fresh from its template",
     [](SM::SaveData& r) { r.dailyShopItemList[1].itemDataId = -1; },
     [](const PlayerData& d, const GlobalData&) {
       // The record had 1 left and the template gives 2, so the count tells a fresh offer from the
       // saved one. Id 0 marks it as not drawn yet.
       EXPECT_EQ(d.dailyShopItemList[1].restCount, 2);
       EXPECT_EQ(d.dailyShopItemList[1].itemDataId, 0);
       EXPECT_EQ(d.dailyShopItemList[0].itemDataId, 2) << "the other offers stay as saved";
     },
     "dailyShopItemList[1]: equipment id -1 is not in the catalogue (1 to 3); the offer is taken fresh"},
    {"a daily offer past the end of its catalogue likewise",
     [](SM::SaveData& r) { r.dailyShopItemList[2].itemDataId = 7; },
     [](const PlayerData& d, const GlobalData&) {
       // The fragment catalogue ends at 6, so id 7 is refused; 3 is the template's full count,
       // where the save had 2.
       EXPECT_EQ(d.dailyShopItemList[2].restCount, 3);
       EXPECT_EQ(d.dailyShopItemList[2].itemDataId, 0);
     },
     "dailyShopItemList[2]: fragment id 7 is not in the catalogue (1 to 6)"},
};

TEST(PlayerDataLoadRepair, FollowsEachRule) {
  // Shared by all rows and kept alive for the whole loop, because loaded weapons hold pointers
  // into its weapon list.
  const GlobalData config = Testing::SmallCatalogue();
  for (const RepairCase& c : kCases) {
    SCOPED_TRACE(c.rule);
    SM::SaveData record = CleanRecord();
    c.edit(record);
    PlayerData d;
    // Started right before the load, so the warnings counted below come from FromSaveData and not
    // from building the record.
    Ember::LogCapture log;
    d.FromSaveData(record, config);
    // An ASSERT inside a check leaves just that lambda, so the log is still examined afterwards.
    c.check(d, config);
    const auto warnings = log.Texts(Ember::LogLevel::Warning);
    if (c.logged) {
      // Guards the access to the first warning. A failure here ends the test, and the rows after
      // this one don't run.
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].find(c.logged), std::string::npos) << warnings[0];
    } else {
      // The text after << is evaluated when the check fails, so front() is not called on an empty
      // list.
      EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
    EXPECT_EQ(log.Count(Ember::LogLevel::Error), 0);
  }
}

}  // namespace
}  // namespace Vesmark
