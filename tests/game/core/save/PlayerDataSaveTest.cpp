// Saving and loading the whole player state: every field comes back, the file holds exactly the
// three keys with the record's 39 fields, and Reset keeps exactly three fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/SaveRecordCodec.h"
#include "tests/game/core/save/SaveTestSupport.h"

namespace Vesmark {
namespace {

using Testing::SaveTest;

// Builds a weapon the way a load would leave it, with the lines typed by its definition. The id
// must be from 1 to the size of the weapon list, as it is used unchecked as an index: id 1 reads
// entry 0. There must be at least one level for each line of the definition, or at() throws;
// surplus levels are ignored.
PlayerWeaponData Weapon(const GlobalData& g, int id, std::vector<int> levels, int star, float roll) {
  PlayerWeaponData w;
  w.weaponID = id;
  // Points into the configuration, so that must outlive the weapon and any state holding it.
  w.weaponData = &g.allWeaponList[static_cast<std::size_t>(id - 1)];
  const auto& lines = w.weaponData->upgradeWeaponItemList;
  for (std::size_t k = 0; k < lines.size(); ++k)
    w.upgradeItemLvList.push_back({lines[k].upgradeItemType, levels.at(k)});
  w.weaponStarLv = star;
  w.magazineCapacityRandom = 3;
  // The rolls are derived by different steps, so that two fields mixed up in saving or loading can
  // show. A roll of 1.5 gives 1.5, 1.75, 2, 3, 4.5 and 6. The rolls used in this test file are
  // exact binary fractions, so plain equality can be used after the trip through text.
  w.shotOffsetRandom = roll;
  w.reloadTimeRandom = roll + 0.25f;
  w.fireIntervalRandom = roll + 0.5f;
  w.bulletPerShotRandom = 2;
  w.crossHairSizeRandom = roll * 2;
  w.crossHairExpandAmountRandom = roll * 3;
  w.bulletDamageRandom = roll * 4;
  return w;
}

// A late-game state with every field away from its default.
PlayerData RichState(const GlobalData& g) {
  // The state holds pointers into the given configuration, which must stay alive as long as the
  // state does. Several tests below check against the numbers set here, so a change must be
  // carried over to them.
  PlayerData d;
  d.versionId = "1.0";
  d.isFirstEnterGame = false;
  d.firstLogInTime = TIME(2026, 1, 2, 3, 4, 5);
  d.lastLogInTime = TIME(2026, 12, 24, 23, 59, 58);
  d.logInTime = TIME(2026, 12, 26, 8, 0, 1);
  d.curWeekID = 3;
  d.curDayID = 6;
  d.goldCoin = 123456;
  d.developPoint = 789;
  d.logDataStateList = {{1, {true, true, false}}, {2, {true}}};
  d.curWeekBonusIndex = 2;
  d.curOffshoreCoin = 640;
  d.chapterBonusGetStateList = {true, false, true};
  d.curHangUpCoin = 321;
  d.currentAreaID = 4;  // 1-based
  d.currentLevelID = 7;
  d.passAreaCount = 3;
  d.passLevelCount = 6;
  // Selects the second of the two vehicles, so a selection that is kept can be told from one that
  // went back to 0.
  d.currentVehicleIndex = 1;

  PlayerVehicleData first;
  first.vehicleDataId = 1;
  first.weaponSlotLv = 2;
  first.weaponSlotList = {WeaponSlotType::轻型, WeaponSlotType::中型, WeaponSlotType::大型};
  first.equipSlotLv = 3;
  first.attributeLv = 4;
  first.curHp = 350;
  // The slot in the middle is a default record, which must come back empty and in its place; the
  // file test looks for it at index 1.
  first.equipWeaponList = {Weapon(g, 1, {2, 3, 1}, 1, 0.5f), PlayerWeaponData{}, Weapon(g, 2, {4}, 2, 1.5f)};
  PlayerEquipData mounted;
  mounted.equipmentID = 2;
  mounted.rarityUpgradeLv = 1;
  first.equipEquipmentList = {mounted, PlayerEquipData{}, PlayerEquipData{}};
  // A copy of the first vehicle, so slot levels and mounted equipment are equal and just the id,
  // health and weapons differ.
  PlayerVehicleData second = first;
  second.vehicleDataId = 2;
  second.curHp = 12;
  // Two empty slots stand before the weapon, which must come back at index 2 and not slide to the
  // front.
  second.equipWeaponList = {PlayerWeaponData{}, PlayerWeaponData{}, Weapon(g, 3, {}, 0, 0.125f)};
  d.playerVehicleList = {first, second};

  // All ids in the warehouse lists must be 1 or more, since a load ends such a list at the first
  // id below 1.
  d.playerWeaponList = {Weapon(g, 3, {}, 3, 2.5f), Weapon(g, 1, {5, 1, 2}, 4, -0.75f)};
  PlayerEquipData e1;
  e1.equipmentID = 3;
  e1.rarityUpgradeLv = 2;
  PlayerEquipData e2;
  e2.equipmentID = 1;
  d.playerEquipList = {e1, e2};
  PlayerFragmentData f;
  f.fragmentID = 6;
  f.fragmentCount = 42;
  d.playerFragmentList = {f};
  // The last inner list is empty on purpose of coverage: an empty list inside a nested record has
  // to come back as empty, and lists of different lengths must not be padded.
  d.challengeLevelAreaList = {{0, {true, true, false}, {true, false, false}}, {1, {false, false, false}, {}}};
  d.endlessKillNum = 999;
  d.gotEndlessBonusNum = 4;
  // The bought count goes into the file, but a load doesn't put it back into this list, so the
  // tests check the file for it and expect an empty list after loading.
  GiftBag bag;
  bag.buyCount = 2;
  d.giftBagList = {bag};

  // Offers as a refresh leaves them: the template fields as configured, the state drawn.
  for (const DailyShopItem& t : g.initDailyShopItemList) d.dailyShopItemList.push_back(t);
  d.dailyShopItemList[0].currentName = "霸王";
  d.dailyShopItemList[0].itemDataId = 2;
  d.dailyShopItemList[0].currentDiscount = 20;
  d.dailyShopItemList[0].currentPrice = 799;
  d.dailyShopItemList[0].restCount = 1;
  d.dailyShopItemList[1].itemDataId = 3;
  d.dailyShopItemList[1].equipType = EquipSlotType::支援;
  d.dailyShopItemList[1].restCount = 0;
  d.dailyShopItemList[2].itemDataId = 5;
  // A fragment offer must carry the kind that is stored as 0 here. Saving writes 0 for offers that
  // are not equipment, so another kind would not come back and the comparison would fail.
  d.dailyShopItemList[2].equipType = EquipSlotType::装甲;
  d.dailyShopItemList[2].restCount = 2;
  for (const DollarShopItem& t : g.initDollarShopItemList) d.dollarShopItemList.push_back(t);
  // The entry in the middle keeps its template's count, which is the 0 between 1 and 4 that the
  // file test expects.
  d.dollarShopItemList[0].restAdCount = 1;
  d.dollarShopItemList[2].restAdCount = 4;

  d.curDrawPoolID = 3;
  d.curTotalDrawCount = 77;
  d.curSmallDrawCount = 7;
  d.curBigDrawCount = 17;
  d.enableSound = false;
  d.enableHaptic = true;
  d.enabledGreenScreen = true;
  d.qualityLevel = QualityData::QualityLevelType::Ultra;
  d.noviceGuideState = NoviceGuideState::解锁挑战界面;
  d.newVehicleGuide = true;
  d.fixVehicleGuide = false;
  d.unlockOffshore = true;
  return d;
}

// The definition is compared as a pointer, so both weapons must have been built from the same
// configuration object. The trace names the weapon in a failure, as the field names alone would
// fit any of them.
void ExpectSameWeapon(const PlayerWeaponData& a, const PlayerWeaponData& b, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(a.weaponID, b.weaponID);
  EXPECT_EQ(a.weaponData, b.weaponData);
  EXPECT_EQ(a.upgradeItemLvList, b.upgradeItemLvList);
  EXPECT_EQ(a.weaponStarLv, b.weaponStarLv);
  EXPECT_EQ(a.magazineCapacityRandom, b.magazineCapacityRandom);
  EXPECT_EQ(a.shotOffsetRandom, b.shotOffsetRandom);
  EXPECT_EQ(a.reloadTimeRandom, b.reloadTimeRandom);
  EXPECT_EQ(a.fireIntervalRandom, b.fireIntervalRandom);
  EXPECT_EQ(a.bulletPerShotRandom, b.bulletPerShotRandom);
  EXPECT_EQ(a.crossHairSizeRandom, b.crossHairSizeRandom);
  EXPECT_EQ(a.crossHairExpandAmountRandom, b.crossHairExpandAmountRandom);
  EXPECT_EQ(a.bulletDamageRandom, b.bulletDamageRandom);
}

// The pointer to the equipment definition is left out, because a load leaves it null until it is
// resolved later.
void ExpectSameEquip(const PlayerEquipData& a, const PlayerEquipData& b) {
  EXPECT_EQ(a.equipmentID, b.equipmentID);
  EXPECT_EQ(a.rarityUpgradeLv, b.rarityUpgradeLv);
}

// Every saved field of the live state, one by one (a field that both directions forgot would
// pass a comparison of the records).
void ExpectSameSavedState(const PlayerData& a, const PlayerData& b) {
  EXPECT_EQ(a.versionId, b.versionId);
  EXPECT_EQ(a.isFirstEnterGame, b.isFirstEnterGame);
  EXPECT_EQ(a.firstLogInTime, b.firstLogInTime);
  EXPECT_EQ(a.lastLogInTime, b.lastLogInTime);
  EXPECT_EQ(a.logInTime, b.logInTime);
  EXPECT_EQ(a.curWeekID, b.curWeekID);
  EXPECT_EQ(a.curDayID, b.curDayID);
  EXPECT_EQ(a.goldCoin, b.goldCoin);
  EXPECT_EQ(a.developPoint, b.developPoint);
  EXPECT_EQ(a.logDataStateList, b.logDataStateList);
  EXPECT_EQ(a.curWeekBonusIndex, b.curWeekBonusIndex);
  EXPECT_EQ(a.curOffshoreCoin, b.curOffshoreCoin);
  EXPECT_EQ(a.chapterBonusGetStateList, b.chapterBonusGetStateList);
  EXPECT_EQ(a.curHangUpCoin, b.curHangUpCoin);
  EXPECT_EQ(a.currentAreaID, b.currentAreaID);
  EXPECT_EQ(a.currentLevelID, b.currentLevelID);
  EXPECT_EQ(a.passAreaCount, b.passAreaCount);
  EXPECT_EQ(a.passLevelCount, b.passLevelCount);
  EXPECT_EQ(a.currentVehicleIndex, b.currentVehicleIndex);
  // The sizes are asserted before the lists are walked by a shared index. A failed ASSERT leaves
  // just this helper; the calling test goes on with its next line.
  ASSERT_EQ(a.playerVehicleList.size(), b.playerVehicleList.size());
  for (std::size_t i = 0; i < a.playerVehicleList.size(); ++i) {
    const auto& va = a.playerVehicleList[i];
    const auto& vb = b.playerVehicleList[i];
    EXPECT_EQ(va.vehicleDataId, vb.vehicleDataId);
    EXPECT_EQ(va.weaponSlotLv, vb.weaponSlotLv);
    EXPECT_EQ(va.weaponSlotList, vb.weaponSlotList);
    EXPECT_EQ(va.equipSlotLv, vb.equipSlotLv);
    EXPECT_EQ(va.attributeLv, vb.attributeLv);
    EXPECT_EQ(va.curHp, vb.curHp);
    ASSERT_EQ(va.equipWeaponList.size(), vb.equipWeaponList.size());
    for (std::size_t k = 0; k < va.equipWeaponList.size(); ++k) {
      ExpectSameWeapon(va.equipWeaponList[k], vb.equipWeaponList[k], "vehicle weapon " + std::to_string(k));
    }
    ASSERT_EQ(va.equipEquipmentList.size(), vb.equipEquipmentList.size());
    for (std::size_t k = 0; k < va.equipEquipmentList.size(); ++k) {
      ExpectSameEquip(va.equipEquipmentList[k], vb.equipEquipmentList[k]);
    }
  }
  ASSERT_EQ(a.playerWeaponList.size(), b.playerWeaponList.size());
  for (std::size_t i = 0; i < a.playerWeaponList.size(); ++i) {
    ExpectSameWeapon(a.playerWeaponList[i], b.playerWeaponList[i], "warehouse weapon " + std::to_string(i));
  }
  ASSERT_EQ(a.playerEquipList.size(), b.playerEquipList.size());
  for (std::size_t i = 0; i < a.playerEquipList.size(); ++i)
    ExpectSameEquip(a.playerEquipList[i], b.playerEquipList[i]);
  ASSERT_EQ(a.playerFragmentList.size(), b.playerFragmentList.size());
  for (std::size_t i = 0; i < a.playerFragmentList.size(); ++i) {
    EXPECT_EQ(a.playerFragmentList[i].fragmentID, b.playerFragmentList[i].fragmentID);
    EXPECT_EQ(a.playerFragmentList[i].fragmentCount, b.playerFragmentList[i].fragmentCount);
  }
  EXPECT_EQ(a.challengeLevelAreaList, b.challengeLevelAreaList);
  EXPECT_EQ(a.endlessKillNum, b.endlessKillNum);
  EXPECT_EQ(a.gotEndlessBonusNum, b.gotEndlessBonusNum);
  ASSERT_EQ(a.dailyShopItemList.size(), b.dailyShopItemList.size());
  for (std::size_t i = 0; i < a.dailyShopItemList.size(); ++i) {
    SCOPED_TRACE("daily offer " + std::to_string(i));
    const auto& oa = a.dailyShopItemList[i];
    const auto& ob = b.dailyShopItemList[i];
    // The first six fields come from the template on a load and the rest from the save, apart from
    // the kind, which is read from the save for equipment offers. Comparing all of them covers
    // both sources.
    EXPECT_EQ(oa.itemType, ob.itemType);
    EXPECT_EQ(oa.buyMode, ob.buyMode);
    EXPECT_EQ(oa.everyRefreshCount, ob.everyRefreshCount);
    EXPECT_EQ(oa.itemCount, ob.itemCount);
    EXPECT_EQ(oa.minDiscount, ob.minDiscount);
    EXPECT_EQ(oa.maxDiscount, ob.maxDiscount);
    EXPECT_EQ(oa.currentName, ob.currentName);
    EXPECT_EQ(oa.restCount, ob.restCount);
    EXPECT_EQ(oa.currentDiscount, ob.currentDiscount);
    EXPECT_EQ(oa.currentPrice, ob.currentPrice);
    EXPECT_EQ(oa.itemDataId, ob.itemDataId);
    EXPECT_EQ(oa.equipType, ob.equipType);
  }
  ASSERT_EQ(a.dollarShopItemList.size(), b.dollarShopItemList.size());
  for (std::size_t i = 0; i < a.dollarShopItemList.size(); ++i) {
    EXPECT_EQ(a.dollarShopItemList[i].restAdCount, b.dollarShopItemList[i].restAdCount) << "coin entry " << i;
    // The amount given is not in the save; it matches because both states take it from the same
    // templates.
    EXPECT_EQ(a.dollarShopItemList[i].giveCount, b.dollarShopItemList[i].giveCount) << "coin entry " << i;
  }
  // The gift bags are not part of this comparison, as a load leaves their list empty.
  EXPECT_EQ(a.curDrawPoolID, b.curDrawPoolID);
  EXPECT_EQ(a.curTotalDrawCount, b.curTotalDrawCount);
  EXPECT_EQ(a.curSmallDrawCount, b.curSmallDrawCount);
  EXPECT_EQ(a.curBigDrawCount, b.curBigDrawCount);
  EXPECT_EQ(a.enableSound, b.enableSound);
  EXPECT_EQ(a.enableHaptic, b.enableHaptic);
  EXPECT_EQ(a.enabledGreenScreen, b.enabledGreenScreen);
  EXPECT_EQ(a.qualityLevel, b.qualityLevel);
  EXPECT_EQ(a.noviceGuideState, b.noviceGuideState);
  EXPECT_EQ(a.newVehicleGuide, b.newVehicleGuide);
  EXPECT_EQ(a.fixVehicleGuide, b.fixVehicleGuide);
  EXPECT_EQ(a.unlockOffshore, b.unlockOffshore);
}

TEST_F(SaveTest, EveryFieldComesBackAfterASaveAndALoadInANewRun) {
  // Fresh means that no earlier file was found, so what is loaded later must come from the save
  // made here.
  ASSERT_EQ(Open().outcome, SaveManager::OpenOutcome::Fresh);
  const PlayerData saved = RichState(config);
  ASSERT_TRUE(saved.Save());

  // A new run: the file opened again, a blank state loaded from it.
  Close();
  ASSERT_EQ(Open().outcome, SaveManager::OpenOutcome::Loaded);
  // A default state, not the saved one, so a field the load leaves out keeps its default and shows
  // up in the comparison.
  PlayerData loaded;
  Ember::LogCapture log;
  loaded.Load(config);
  EXPECT_EQ(log.Count(Ember::LogLevel::Warning) + log.Count(Ember::LogLevel::Error), 0)
      << "a clean save repairs nothing";
  ExpectSameSavedState(saved, loaded);

  // What a load leaves for the equipment manager to resolve, and what is never restored.
  EXPECT_EQ(loaded.playerVehicleList[0].vehicleData, nullptr);
  EXPECT_EQ(loaded.playerEquipList[0].equipmentData, nullptr);
  EXPECT_EQ(loaded.playerFragmentList[0].fragmentData, nullptr);
  // The saved state had one bag with 2 purchases, and the file does hold that count, yet the list
  // stays empty after the load.
  EXPECT_TRUE(loaded.giftBagList.empty());
}

TEST_F(SaveTest, AMountedWeaponSavedWithoutUpgradeLinesKeepsNoneAcrossLoadsAndSaves) {
  Open();
  SaveManager::SaveData record = RichState(config).ToSaveData();
  // A reference into the record, still used inside the loop below. It stays valid because the
  // record outlives the loop and its lists are not resized.
  SaveManager::SavePlayerWeaponData& mounted = record.playerVehicleList.at(0).equipWeaponList.at(0);
  ASSERT_GE(mounted.weaponID, 1);
  // The id stays valid and just the list goes, so this is a mounted weapon without lines and not
  // an empty slot.
  mounted.upgradeItemLvList.reset();
  ASSERT_TRUE(SaveManager::SaveAll(record, 1, 2));

  // Two rounds: a load that filled the lines in would show only at the second.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    Close();
    Open();
    PlayerData loaded;
    loaded.Load(config);
    const PlayerWeaponData& weapon = loaded.playerVehicleList.at(0).equipWeaponList.at(0);
    EXPECT_EQ(weapon.weaponID, mounted.weaponID);
    EXPECT_TRUE(weapon.upgradeItemLvList.empty());
    ASSERT_TRUE(loaded.Save());
    // Reads the record back from the store, where a missing list and an empty one can still be
    // told apart. In the live state both are an empty vector.
    EXPECT_FALSE(SaveManager::LoadGameData()->playerVehicleList.at(0).equipWeaponList.at(0).upgradeItemLvList)
        << "written as none again";
  }
}

TEST_F(SaveTest, TheFileHoldsTheThreeKeysItsFormatVersionAndTheRecordsThirtyNineFields) {
  Open();
  PlayerData state = RichState(config);
  ASSERT_TRUE(state.Save());

  const nlohmann::json file = nlohmann::json::parse(Testing::ReadBytes(MainFile()));
  std::vector<std::string> keys;
  // The JSON library keeps the keys of an object sorted, so the expected names are in alphabetical
  // order whatever their order in the file.
  for (const auto& [key, value] : file.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"DevelopPoint", "FormatVersion", "GameData", "GoldCoin"}));
  // Each entry of the file is an object with a type and a value, so the readings below go through
  // "value".
  EXPECT_EQ(file["FormatVersion"]["type"], "int");
  EXPECT_EQ(file["FormatVersion"]["value"], SaveManager::kFormatVersion);
  EXPECT_EQ(file["GoldCoin"]["type"], "int");
  // Both currencies stand beside the record as entries of their own and are not among its fields,
  // which is why they can be saved without one.
  EXPECT_EQ(file["GoldCoin"]["value"], 123456);
  EXPECT_EQ(file["DevelopPoint"]["value"], 789);

  const nlohmann::json& record = file["GameData"]["value"];
  const std::vector<std::string> fields = {"versionId",
                                           "isFirstEnterGame",
                                           "firstLogInTime",
                                           "lastLogInTime",
                                           "logInTime",
                                           "weekID",
                                           "dayID",
                                           "logDataStateList",
                                           "curWeekBonusIndex",
                                           "curOffshoreCoin",
                                           "curHangUpCoin",
                                           "chapterBonusGetStateList",
                                           "enableSound",
                                           "enableHaptic",
                                           "enabledGreenScreen",
                                           "qualityLevel",
                                           "currentAreaIndex",
                                           "currentLevelIndex",
                                           "passAreaIndex",
                                           "passLevelIndex",
                                           "challengeLevelAreaList",
                                           "endlessKillNum",
                                           "gotEndlessBonusNum",
                                           "currentVehicleIndex",
                                           "playerVehicleList",
                                           "playerWeaponList",
                                           "playerEquipList",
                                           "playerFragmentList",
                                           "curDrawPoolID",
                                           "curTotalDrawCount",
                                           "smallDrawCount",
                                           "bigDrawCount",
                                           "giftBagBuyCountList",
                                           "dailyShopItemList",
                                           "dollarItemADCountList",
                                           "noviceGuideState",
                                           "newVehicleGuide",
                                           "fixVehicleGuide",
                                           "unlockOffshore"};
  ASSERT_EQ(fields.size(), 39u);
  // Equal sizes together with the presence of each listed name make this an exact match: a field
  // added to the record fails here until it is listed.
  EXPECT_EQ(record.size(), fields.size());
  for (const std::string& field : fields) EXPECT_TRUE(record.contains(field)) << field;

  // Values as the table maps them: the 1-based chapter and level, enumerations as integers,
  // an empty slot as id 0 without an upgrade list, the gift bag's bought count, isBuy false.
  EXPECT_EQ(record["currentAreaIndex"], 4);
  // Stored as in the live state, without turning the level into a 0-based index, although the key
  // speaks of an index.
  EXPECT_EQ(record["currentLevelIndex"], 7);
  EXPECT_EQ(record["qualityLevel"], 3);
  EXPECT_EQ(record["noviceGuideState"], 8);
  // Nested records are arrays of their fields in declaration order.
  EXPECT_EQ(record["logInTime"], nlohmann::json::array({2026, 12, 26, 8, 0, 1}));
  const nlohmann::json& vehicle = record["playerVehicleList"][0];
  // Nested records have no field names, so their places are the format. A field put in before
  // another would shift all those behind it and make older files read wrongly.
  ASSERT_EQ(vehicle.size(), 8u);
  EXPECT_EQ(vehicle[0], 1) << "vehicleDataId";
  EXPECT_EQ(vehicle[5], 350) << "curHp";
  // Element 6 of a vehicle is its weapon list, and entry 1 in it is the default record that
  // RichState puts in the middle slot.
  const nlohmann::json& emptySlot = vehicle[6][1];
  // The id, the upgrade list, the star level and the eight rolls make 11.
  ASSERT_EQ(emptySlot.size(), 11u);
  EXPECT_EQ(emptySlot[0], 0) << "weaponID";
  EXPECT_TRUE(emptySlot[1].is_null()) << "an empty slot has no upgrade list";
  // Each pair is the line's type as an integer and its level, from the levels 2, 3 and 1 given to
  // weapon 1.
  EXPECT_EQ(vehicle[6][0][1], nlohmann::json::parse("[[0, 2], [1, 3], [2, 1]]")) << "the upgrade lines";
  // This is weapon 3, which was given no levels, and it is still written as an array and not as
  // null.
  EXPECT_TRUE(record["playerWeaponList"][0][1].is_array()) << "a warehouse weapon always has a list";
  EXPECT_EQ(record["giftBagBuyCountList"], nlohmann::json::array({2}));
  for (const auto& offer : record["dailyShopItemList"]) EXPECT_EQ(offer[10], false) << "isBuy";
  EXPECT_EQ(record["dailyShopItemList"][0][2], 1) << "everyDayAdCount is the offer's everyRefreshCount";
  EXPECT_EQ(record["dailyShopItemList"][1][12], 2) << "an equipment offer keeps its kind";
  EXPECT_EQ(record["dailyShopItemList"][2][12], 0) << "other offers write 0";
  // The first and last count are set by RichState, and the 0 between them is the template's own.
  EXPECT_EQ(record["dollarItemADCountList"], nlohmann::json::array({1, 0, 4}));
}

TEST_F(SaveTest, ANewRecordIsVersionZeroAndAFirstEntryAndRoundTripsThroughTheCodec) {
  // A default record stands for a player who has not saved yet, so these two defaults matter to
  // the code that tells a first entry from a return.
  SaveManager::SaveData fresh;
  EXPECT_EQ(fresh.versionId, "0");
  EXPECT_TRUE(fresh.isFirstEnterGame);

  const SaveManager::SaveData rich = RichState(config).ToSaveData();
  Ember::Result<std::string> text = SaveDataToJsonText(rich);
  ASSERT_TRUE(text.ok()) << text.error();
  const nlohmann::json document = nlohmann::json::parse(text.value());
  // Parsing and writing again must give the same text, which pins down key order, spacing and
  // number format and not just the meaning.
  EXPECT_EQ(document.dump(), text.value()) << "the text is what the library writes for the same document";
  Ember::Result<SaveManager::SaveData> back = SaveDataFromJson(document);
  ASSERT_TRUE(back.ok()) << back.error();
  // Compares the records directly, without a PlayerData in between, so the codec is tested apart
  // from the load repairs.
  EXPECT_EQ(back.value(), rich);
}

TEST_F(SaveTest, ARecordJsonCannotHoldIsRefusedAndTheFileKeepsItsContents) {
  Open();
  PlayerData d = RichState(config);
  ASSERT_TRUE(d.Save());
  // The bytes of a good save, against which the file is compared after each refused one.
  const std::string before = Testing::ReadBytes(MainFile());
  // Each case spoils one value that JSON can't hold: it has no NaN or infinity, and its strings
  // must be valid Unicode. The error is expected to name the record's top-level field, not the
  // exact element.
  const struct {
    const char* name;
    void (*spoil)(PlayerData&);
    const char* field;
  } cases[] = {
      {.name = "a roll that is not a number",
       .spoil = [](PlayerData& p) { p.playerWeaponList.at(0).shotOffsetRandom = std::nanf(""); },
       .field = "playerWeaponList"},
      {.name = "an infinite discount",
       .spoil =
           [](PlayerData& p) { p.dailyShopItemList.at(0).currentDiscount = std::numeric_limits<float>::infinity(); },
       .field = "dailyShopItemList"},
      {.name = "a name that is not UTF-8",
       .spoil = [](PlayerData& p) { p.dailyShopItemList.at(0).currentName = "\xff\xfe"; },
       .field = "dailyShopItemList"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy of the good state, so a case carries just its own damage and not that of the cases
    // before it.
    PlayerData spoiled = d;
    c.spoil(spoiled);
    Ember::LogCapture log;
    Ember::Result<void> saved = spoiled.Save();
    // Asserted, because the error text read on the next line exists just for a failed save.
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.error().find(c.field), std::string::npos) << saved.error();
    EXPECT_EQ(log.Count(Ember::LogLevel::Error), 1);
    // Unchanged bytes mean that the record is refused before the main file is touched, so the last
    // good save survives.
    EXPECT_EQ(Testing::ReadBytes(MainFile()), before);
  }
}

TEST_F(SaveTest, ResetGivesANewPlayerAndKeepsExactlyThreeFields) {
  PlayerData d = RichState(config);
  d.Reset(config);

  // RichState gave these three fields values other than 0, so the test can tell a kept value from
  // a reset one.
  EXPECT_EQ(d.developPoint, 789);
  EXPECT_EQ(d.curWeekBonusIndex, 2);
  EXPECT_EQ(d.currentVehicleIndex, 1);

  EXPECT_EQ(d.versionId, config.versionId);
  EXPECT_TRUE(d.isFirstEnterGame);
  EXPECT_EQ(d.logInTime, TIME());
  EXPECT_EQ(d.goldCoin, 0);
  EXPECT_EQ(d.currentAreaID, 1);
  EXPECT_EQ(d.currentLevelID, 1);
  EXPECT_EQ(d.curDrawPoolID, 1);
  // RichState had 77 + 7 + 17 = 101 here.
  EXPECT_EQ(d.curTotalDrawCount + d.curSmallDrawCount + d.curBigDrawCount, 0);
  EXPECT_TRUE(d.enableSound);
  EXPECT_TRUE(d.enableHaptic);
  EXPECT_FALSE(d.enabledGreenScreen);
  // The settings go back to their defaults as well: RichState had sound off, the green screen on
  // and the quality at Ultra.
  EXPECT_EQ(d.qualityLevel, QualityData::QualityLevelType::Medium);
  EXPECT_EQ(d.noviceGuideState, NoviceGuideState::第一次战斗);
  EXPECT_FALSE(d.newVehicleGuide || d.fixVehicleGuide || d.unlockOffshore);
  EXPECT_TRUE(d.playerVehicleList.empty() && d.playerWeaponList.empty() && d.playerEquipList.empty() &&
              d.playerFragmentList.empty() && d.dailyShopItemList.empty() && d.dollarShopItemList.empty() &&
              d.logDataStateList.empty() && d.chapterBonusGetStateList.empty() && d.challengeLevelAreaList.empty());
  // One sum covers eight fields; in RichState they add up to 1982.
  EXPECT_EQ(d.curOffshoreCoin + d.curHangUpCoin + d.endlessKillNum + d.gotEndlessBonusNum + d.passAreaCount +
                d.passLevelCount + d.curWeekID + d.curDayID,
            0);
}

TEST_F(SaveTest, LoadingWithoutARecordResetsAndKeepsTheSavedDevelopPoints) {
  Open();
  ASSERT_TRUE(SaveManager::SaveCurrency(500, 70));  // currencies written, no record yet
  // Filled before the load, so that values left over from the old state would be seen.
  PlayerData d = RichState(config);
  // The load takes 500 and 70 from the file, finds no record and resets. The reset clears gold but
  // keeps the develop points, so 70 remains, and not the 789 the state held before.
  d.Load(config);
  EXPECT_EQ(d.goldCoin, 0) << "the reset clears the gold just read";
  EXPECT_EQ(d.developPoint, 70);
  EXPECT_TRUE(d.isFirstEnterGame);
  EXPECT_EQ(d.currentAreaID, 1);
}

TEST_F(SaveTest, MissingCurrencyKeysReadAsZero) {
  Open();
  // Writes the record alone. The state it was made from has 123456 gold, but the record has no
  // currency field, so both currency keys stay absent and read as 0.
  ASSERT_TRUE(SaveManager::SaveGameData(RichState(config).ToSaveData()));
  EXPECT_EQ(SaveManager::LoadGoldCoin(), 0);
  EXPECT_EQ(SaveManager::LoadDevelopPoint(), 0);
  EXPECT_TRUE(SaveManager::LoadGameData().has_value());
}

TEST_F(SaveTest, DeleteGameDataRemovesTheFileAndLeavesTheStateInMemory) {
  Open();
  PlayerData d = RichState(config);
  ASSERT_TRUE(d.Save());
  ASSERT_TRUE(d.Save());  // a second save makes a backup
  // Removes the backup along with the main file; a backup left behind would bring the deleted
  // progress back at the next opening.
  ASSERT_TRUE(d.DeleteGameData());
  // ReadBytes gives this text for a file that doesn't exist, so it can't be confused with an empty
  // file.
  EXPECT_EQ(Testing::ReadBytes(MainFile()), "<missing>");
  EXPECT_EQ(Testing::ReadBytes(BackupFile()), "<missing>");
  EXPECT_EQ(d.goldCoin, 123456);
  // The open store has dropped the record too, so a load in the same run finds nothing either.
  EXPECT_FALSE(SaveManager::LoadGameData());

  Close();
  // With both files gone the store opens as for a new player, not as recovered from a backup.
  EXPECT_EQ(Open().outcome, SaveManager::OpenOutcome::Fresh);
}

TEST(TimeStamp, KeepsTheLowSixteenBitsOfEachValue) {
  // The seconds are neither checked nor limited: 70000 doesn't fit into 16 bits, and 70000 - 65536
  // = 4464 remains. Values that fit, such as the year 2026, are unchanged.
  const TIME t(2026, 12, 31, 23, 59, 70000);
  EXPECT_EQ(t.year, 2026);
  EXPECT_EQ(t.month, 12);
  EXPECT_EQ(t.second, static_cast<std::int16_t>(70000 - 65536));
  // The fields are signed, so 65535, which has all 16 bits set, reads as -1.
  EXPECT_EQ(TIME(0, 0, 0, 0, 0, 65535).second, -1);
}

}  // namespace
}  // namespace Vesmark
