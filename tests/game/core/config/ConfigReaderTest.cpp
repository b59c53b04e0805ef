/*
 * Checks how JSON documents become configuration records: which defaults survive, how a bad value
 * is reported, and how names, masks and references are resolved. Most tests pass a document
 * through ReadRecord, which runs a ConfigReader over a default record and appends the problems to
 * the caller's vector. That vector is not cleared between reads, so a test that reuses it still
 * sees earlier problems. Two tests read without such a sink and look for the logged warning. The
 * last two need no reader and check the faction lookup and the enumeration names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/config/BonusItem.h"
#include "game/core/config/ConfigAssets.h"
#include "game/core/config/ConfigReader.h"
#include "game/foundation/base/LayerMaskUtils.h"
#include "tests/game/core/config/ConfigTestSupport.h"

namespace Vesmark {
namespace {

using nlohmann::json;
using Testing::ReadRecord;

// An empty object is a valid document in which no field is missed, so the values below are the
// ones GlobalData starts with. Changing a default means changing it here too.
TEST(ConfigDefaults, AnEmptyGlobalDataDocumentIsANewAsset) {
  std::vector<ContentProblem> problems;
  GlobalData g = ReadRecord<GlobalData>(json::object(), problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(g.versionId, "");
  EXPECT_EQ(g.initMoney, 999999);
  EXPECT_EQ(g.dailyShopRefreshInterval, 30);
  EXPECT_EQ(g.singleArmamentFragPrice, 1000);
  EXPECT_EQ((std::vector<int>{g.oneDrawPointID, g.tenDrawPointID, g.dailyItemPointID, g.goldItemPointID,
                              g.fixVehiclePointID}),
            (std::vector<int>{20001, 20002, 20003, 20004, 20005}));
  EXPECT_EQ(g.logBonusType, LogBonusType::顺序循环);
  EXPECT_EQ(g.maxOffshoreCoin, 1000);
  EXPECT_EQ(g.maxHangUpCoin, 1000);
  EXPECT_EQ(g.eachMinuteCoinCount, 2);
  EXPECT_EQ(g.increasePercentage, 20);
  EXPECT_EQ(g.maxRarityLv, 5);
  EXPECT_EQ(g.maxWeaponLv, 6);
  EXPECT_EQ(g.maxWeaponDevelopLv, 4);
  EXPECT_EQ(g.maxEquipDevelopLv, 4);
  EXPECT_EQ(g.maxAttributeDevelopLv, 5);
  EXPECT_EQ(g.itemResolveFragList, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(g.crossHairRotateMul, 1);
  EXPECT_EQ(g.endlessSceneName, "C Level Endless");
  EXPECT_EQ(g.lastKillCount, 0);
  EXPECT_EQ(g.autoSwitchWeaponTime, 2);
  EXPECT_EQ(g.weaponUpFragList, (std::vector<int>{3, 5, 7, 9, 12}));
  EXPECT_EQ(g.smallVerticalRotateLimit, Ember::Vec2(-60, 60));
  EXPECT_EQ(g.mediumVerticalRotateLimit, Ember::Vec2(-60, 40));
  EXPECT_EQ(g.largeVerticalRotateLimit, Ember::Vec2(-60, 20));
  EXPECT_EQ(g.equipRarityUpFragList, (std::vector<int>{3, 5, 7, 10}));
  EXPECT_EQ(g.bloodType, BloodType::Default);
  EXPECT_EQ(g.aimMode, AimModeType::TapPos);
  EXPECT_EQ(g.aimSensitivity, 1);
  EXPECT_EQ(g.loadMaskDuration, 0.5f);
  EXPECT_FALSE(g.debugMode);
  EXPECT_FALSE(g.playerImmortal);
  EXPECT_FALSE(g.isCloseGuide);
  EXPECT_TRUE(g.allWeaponList.empty());
  // A mask of 0 includes no layer at all.
  EXPECT_EQ(g.playerAimLayerMask.bits, 0u);
}

// An entry that is present in an array but leaves fields out starts from the defaults of its own
// type and not from zeros, so even {} yields a usable record.
TEST(ConfigDefaults, RecordsLeftOutOfTheirDocumentKeepTheirDefaults) {
  std::vector<ContentProblem> problems;
  GlobalData g = ReadRecord<GlobalData>(json::parse(R"({"allWeaponList": [{"weaponId": 1}],
      "allEquipList": [{}], "drawPoolList": [{}]})"),
                                        problems);
  ASSERT_TRUE(problems.empty());
  const WeaponData& w = g.allWeaponList.at(0);
  EXPECT_EQ(w.weaponId, 1);
  EXPECT_EQ(w.horSpreadRate, 1);
  EXPECT_EQ(w.verSpreadRate, 1);
  EXPECT_EQ(w.bulletPerShot, 1);
  EXPECT_EQ(w.crosshairSize, 20);
  EXPECT_EQ(w.crosshairSizeRandom, 10);
  EXPECT_EQ(w.crosshairExpandSpeed, 20);
  EXPECT_EQ(w.crosshairShrinkLerp, 1);
  EXPECT_EQ(w.bulletDamage, 1);
  EXPECT_EQ(w.bulletDamageRandom, 1);
  EXPECT_EQ(w.breakChance, 1);
  EXPECT_EQ(w.breakMul, 1);
  EXPECT_EQ(w.bombForceRange, Ember::Vec2(1000, 2000));
  EXPECT_EQ(w.particleScaleMul, 1);
  EXPECT_EQ(w.shootMode, ShootMode::自动射击);
  EXPECT_EQ(g.allEquipList.at(0).upgradeEquipId, 0);
  EXPECT_EQ(g.drawPoolList.at(0).drawCost, 0);

  FactionData faction = ReadRecord<FactionData>(json::object(), problems);
  EXPECT_EQ(faction.normalHumanHpBarSize, Ember::Vec2(90, 22));
  EXPECT_EQ(faction.eliteHumanHpBarSize, Ember::Vec2(100, 22));
  EXPECT_EQ(faction.normalVehicleHpBarSize, Ember::Vec2(110, 30));
  EXPECT_EQ(faction.eliteVehicleHpBarSize, Ember::Vec2(150, 30));
}

// The display texts are driven by a table: TextFields() pairs a JSON key with a member pointer and
// a default text. One text is given in the document to show that it wins over its default, and the
// loop checks the others against the table.
TEST(ConfigDefaults, TheCatalogueCarriesItsDisplayTextsWhenTheDocumentLeavesThemOut) {
  std::vector<ContentProblem> problems;
  PrefabCategory p = ReadRecord<PrefabCategory>(json::parse(R"({"noMoneyTip": "钱不够"})"), problems);
  ASSERT_TRUE(problems.empty());
  const auto& fields = PrefabCategory::TextFields();
  // The count and the first and last keys pin the table, so adding or removing a text means
  // updating this number.
  ASSERT_EQ(fields.size(), 139u);
  EXPECT_EQ(fields.front().key, "goldCoinName");
  EXPECT_EQ(fields.back().key, "enemyBulletTip");
  for (const auto& field : fields) {
    // This text came from the document and differs from its default, so it is checked separately
    // below.
    if (field.key == "noMoneyTip") continue;
    EXPECT_EQ(p.*field.member, field.defaultText) << field.key;
  }
  EXPECT_EQ(p.noMoneyTip, "钱不够");
  EXPECT_EQ(p.vehicleDestroyedTip, "载具已损毁，请修理或使用其他载具战斗!");
  EXPECT_EQ(p.specialSlotNoMatchTip, "这不是一个");
  EXPECT_EQ(p.drawUpgradeTip, "奖池升级！！！");
}

// One document with a single mistake, read as GlobalData. The value is compared as compact JSON,
// so a string keeps its quotes, and an empty value means that it is not compared. The message is
// only a part of the expected text.
struct BadValueCase {
  const char* document;
  const char* field;
  const char* value;
  const char* message;
};

TEST(ConfigReader, ABadValueIsOneProblemNamingFieldAndValueAndKeepsTheDefault) {
  // Paths join members with dots and count array positions from 0, so the type of the second
  // weapon is allWeaponList[1].weaponType. Nothing is converted to fit: 2.5 is not rounded to a
  // whole number and true is not taken as a count. One bad layer refuses the whole mask, so [9,
  // 40] is reported in full although 9 is a valid layer. A vehicle reference is checked against
  // the ids in allVehicleList: with only vehicle 1 listed, [1, 7] fails at position 1.
  const BadValueCase cases[] = {
      {.document = R"({"initMoney": "lots"})", .field = "initMoney", .value = "\"lots\"", .message = "expected"},
      {.document = R"({"initMoney": 2.5})", .field = "initMoney", .value = "2.5", .message = "whole number"},
      {.document = R"({"allWeaponList": [{"weaponRarity": 12}]})",
       .field = "allWeaponList[0].weaponRarity",
       .value = "12",
       .message = "ItemRarity (0 to 10"},
      {.document = R"({"allWeaponList": [{}, {"weaponType": "机关炮"}]})",
       .field = "allWeaponList[1].weaponType",
       .value = "\"机关炮\"",
       .message = "WeaponType"},
      {.document = R"({"FightAreaList": [{"levelDataList": [{}, {"passGoldCoin": true}]}]})",
       .field = "FightAreaList[0].levelDataList[1].passGoldCoin",
       .value = "true",
       .message = "expected"},
      {.document = R"({"drawPoolList": {"drawCost": 1}})",
       .field = "drawPoolList",
       .value = "{\"drawCost\":1}",
       .message = "expected an array"},
      {.document = R"({"allEquipList": [{"equipNmae": "钢板"}]})",
       .field = "allEquipList[0].equipNmae",
       .value = "\"钢板\"",
       .message = "unknown field"},
      {.document = R"({"playerAimLayerMask": [9, 40]})",
       .field = "playerAimLayerMask",
       .value = "[9,40]",
       .message = "layer indices"},
      {.document = R"({"goldCoinColor": "#GG0000"})", .field = "goldCoinColor", .value = "\"#GG0000\"", .message = ""},
      {.document = R"({"initialVehicle": 2, "allVehicleList": [{"vehicleId": 1}]})",
       .field = "initialVehicle",
       .value = "2",
       .message = "names no vehicle"},
      {.document = R"({"tankVehicleList": [1, 7], "allVehicleList": [{"vehicleId": 1}]})",
       .field = "tankVehicleList[1]",
       .value = "7",
       .message = "names no vehicle"},
      {.document = R"({"falloffCurve": {"keys": [[1, 0], [0, 1]]}})",
       .field = "falloffCurve",
       .value = "",
       .message = "not a curve"},
      {.document = R"({"itemResolveFragList": [1, "two", 3]})",
       .field = "itemResolveFragList[1]",
       .value = "\"two\"",
       .message = "expected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    std::vector<ContentProblem> problems;
    GlobalData g = ReadRecord<GlobalData>(json::parse(c.document), problems, "config/GlobalData.json");
    // Exactly one problem is expected, so a bad element must not be reported again for the array
    // or record around it. The test has to stop here otherwise, because problems[0] is read next.
    ASSERT_EQ(problems.size(), 1u);
    const ContentProblem& p = problems[0];
    EXPECT_EQ(p.file, "config/GlobalData.json");
    EXPECT_EQ(p.field, c.field);
    // This tests the first character, so it skips the comparison for a case whose value is the
    // empty string, as for the curve.
    if (*c.value) EXPECT_EQ(p.value, c.value);
    // An empty expected message is found in any text, so the colour case accepts whatever wording
    // the reader uses.
    EXPECT_NE(p.message.find(c.message), std::string::npos) << p.message;
    // A problem has to fit on one line, because that is also how it is logged when no sink is
    // given.
    EXPECT_EQ(p.Line().find('\n'), std::string::npos);
  }
  // The defaults stay where the value was bad; the good neighbours are read.
  std::vector<ContentProblem> problems;
  // The list in the document replaces the five default entries completely. The refused "two"
  // therefore becomes 0, and not the 2 that the default list holds at that position.
  GlobalData g = ReadRecord<GlobalData>(
      json::parse(R"({"initMoney": "lots", "maxOffshoreCoin": 4000, "itemResolveFragList": [1, "two", 3]})"), problems);
  EXPECT_EQ(g.initMoney, 999999);
  EXPECT_EQ(g.maxOffshoreCoin, 4000);
  EXPECT_EQ(g.itemResolveFragList, (std::vector<int>{1, 0, 3}));  // positions are kept
}

TEST(ConfigReader, WithoutASinkEachProblemIsOneLoggedLine) {
  Ember::LogCapture log;
  GlobalData g;
  // With no callback as second argument, the reader writes its problems to the log as warnings.
  ConfigReader reader("config/GlobalData.json");
  reader.ReadDocument(json::parse(R"({"allWeaponList": [{"weaponRarity": "金色"}], "maxWeaponLv": 9})"), g);
  auto lines = log.Texts(Ember::LogLevel::Warning);
  ASSERT_EQ(lines.size(), 1u);
  // The line is made of the file, a colon, the field path, an equals sign and the value as JSON.
  EXPECT_NE(lines[0].find("config/GlobalData.json: allWeaponList[0].weaponRarity = \"金色\""), std::string::npos)
      << lines[0];
  // A refused value does not end the read: the other field of the document still arrives.
  EXPECT_EQ(g.maxWeaponLv, 9);
  EXPECT_EQ(g.allWeaponList.at(0).weaponRarity, ItemRarity::普通);
}

// Covers the alternative spellings a document may use. An enumeration member is given by name or
// by number, a mask as a list of layers or as its raw bits, and a vehicle by its id. A key that
// starts with // is passed over, where another unknown key would be a problem.
TEST(ConfigReader, ReadsMembersByNameOrValueMasksByLayerAndSkipsNotes) {
  std::vector<ContentProblem> problems;
  GlobalData g = ReadRecord<GlobalData>(json::parse(R"({
      "// note": "written for the designers, never read",
      "allWeaponList": [{"weaponRarity": "神话_特殊", "weaponType": 7}],
      "bulletLayerMask": [9, 28],
      "enemyInAirLayer": 268435456,
      "allVehicleList": [{"vehicleId": 1, "vehicleName": "甲"}, {"vehicleId": 2, "vehicleName": "乙"}],
      "initialVehicle": 1,
      "rocketVehicleList": [2, 1]})"),
                                        problems);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // vector. The same holds for the later uses of this pattern.
  EXPECT_TRUE(problems.empty()) << problems.front().Line();
  EXPECT_EQ(g.allWeaponList.at(0).weaponRarity, ItemRarity::神话_特殊);
  EXPECT_EQ(g.allWeaponList.at(0).weaponType, WeaponType::高爆加农炮40);
  EXPECT_TRUE(LayerMaskUtils::Includes(g.bulletLayerMask.bits, 9));
  EXPECT_TRUE(LayerMaskUtils::Includes(g.bulletLayerMask.bits, 28));
  EXPECT_FALSE(LayerMaskUtils::Includes(g.bulletLayerMask.bits, 10));
  // The raw number 268435456 is 1 shifted left by 28, so it stands for layer 28 alone.
  EXPECT_TRUE(LayerMaskUtils::Includes(g.enemyInAirLayer.bits, 28));
  // The id in the document has been resolved to the catalogue entry with that vehicleId, which is
  // why a name can be read here.
  EXPECT_EQ(g.initialVehicle.vehicleName, "甲");
  ASSERT_EQ(g.rocketVehicleList.size(), 2u);
  // The order of the document, 2 then 1, is kept and not sorted into catalogue order.
  EXPECT_EQ(g.rocketVehicleList[0].vehicleName, "乙");
  EXPECT_EQ(g.rocketVehicleList[1].vehicleName, "甲");
}

TEST(ConfigReader, EquipmentCarriesItsSupportTroopCountsWhenTheDocumentHasThem) {
  std::vector<ContentProblem> problems;
  EquipData counted = ReadRecord<EquipData>(json::parse(R"({"equipType": "支援",
      "supportRifleCount": 1, "supportArmorRifleCount": 2, "supportRocketCount": 3, "supportShieldCount": 4,
      "supportTruckCount": 5, "supportArmorTruckCount": 6, "supportArmorCarCount": 7,
      "supportWheeledArmorCount": 8, "supportTankCount": 9})"),
                                            problems);
  EXPECT_TRUE(problems.empty()) << problems.front().Line();
  // The nine counts hold the different values 1 to 9 in this order, so two fields swapped in the
  // reader would show up as a wrong count.
  const int read[] = {counted.supportRifleCount,    counted.supportArmorRifleCount,   counted.supportRocketCount,
                      counted.supportShieldCount,   counted.supportTruckCount,        counted.supportArmorTruckCount,
                      counted.supportArmorCarCount, counted.supportWheeledArmorCount, counted.supportTankCount};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(read[k], k + 1) << "count " << k;

  EquipData plain = ReadRecord<EquipData>(json::parse(R"({"equipType": "支援"})"), problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(plain.supportRifleCount + plain.supportTankCount + plain.supportWheeledArmorCount, 0);

  // The record itself is not needed. The vector is still empty after the two reads above, so the
  // single problem found next must come from this one.
  ReadRecord<EquipData>(json::parse(R"({"supportTankCount": "many"})"), problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].field, "supportTankCount");
}

// What tools/import_sheets.py makes of the sample gift-bag sheet (its own test compares the two):
// the rewards read as the catalogue's bonus items, and the price notes are skipped.
TEST(ConfigReader, ImportedGiftBagRewardsReadAsBonusItems) {
  const json bags = Testing::ReadJsonFile(std::filesystem::path(VESMARK_TEST_DATA_DIR) / "sheets/gift_bags.json");
  ASSERT_EQ(bags.at("giftBagList").size(), 2u);
  std::vector<BonusItem> read;
  for (const json& bag : bags.at("giftBagList")) {
    // The note has to be present in the sheet's output, or the test would not show that such keys
    // are harmless there.
    EXPECT_TRUE(bag.contains("// 原美金价格"));
    for (const json& item : bag.at("bonusItems")) {
      std::vector<ContentProblem> problems;
      // The rewards of both bags go into one flat list, so the indices below run on from the first
      // bag into the second.
      read.push_back(ReadRecord<BonusItem>(item, problems));
      // ADD_FAILURE records the problem and carries on, so one run shows the problems of all the
      // items.
      for (const auto& p : problems) ADD_FAILURE() << p.Line();
    }
  }
  // The checks below go up to read[5], so the test must stop here if fewer items were read.
  ASSERT_EQ(read.size(), 6u);
  EXPECT_EQ(read[1].itemType, ShopItemType::碎片);
  EXPECT_EQ(read[1].fragmentType, FragmentType::装甲装备碎片);
  EXPECT_EQ(read[2].itemType, ShopItemType::武器);
  EXPECT_EQ(read[2].itemId, 12);
  EXPECT_EQ(read[5].itemType, ShopItemType::随机武器碎片);
  EXPECT_EQ(read[5].itemCount, 15);
}

// The conversion built into the JSON library also leads to the record reader. The caller can hand
// over no sink this way, so the refused bulletSpeed stays 0 and is reported in the log, while its
// neighbours are read.
TEST(ConfigReader, JsonGetReadsARecordAndLogsOutsideAnyReader) {
  Ember::LogCapture log;
  auto weapon = json::parse(R"({"weaponId": 3, "weaponName": "测试枪", "bulletSpeed": "fast"})").get<WeaponData>();
  EXPECT_EQ(weapon.weaponId, 3);
  EXPECT_EQ(weapon.weaponName, "测试枪");
  EXPECT_EQ(weapon.bulletSpeed, 0);
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Warning, "bulletSpeed = \"fast\""));
}

TEST(FactionCategory, FindsTheFirstEntryOfAFactionOrNone) {
  FactionCategory category;
  // Two entries share a faction on purpose: the lookup returns the first, so the one with "c" is
  // never reached.
  category.factionDatas = {{Faction::Hostile, "a", "b"}, {Faction::Hostile, "c", "d"}};
  ASSERT_NE(category[Faction::Hostile], nullptr);
  EXPECT_EQ(category[Faction::Hostile]->uiTextMat, "a");
  // A faction without an entry gives a null pointer, which callers have to check before using it.
  EXPECT_EQ(category[Faction::Support], nullptr);
}

// Names are the member identifiers themselves and must match exactly. A number outside the
// enumeration has an empty name, and an unknown name gives no value.
TEST(EnumInfo, NamesEveryMemberAndFindsMembersByName) {
  EXPECT_EQ(EnumCount<ItemRarity>(), 11);
  EXPECT_EQ(EnumName(ItemRarity::传说_特殊), "传说_特殊");
  // Eleven members occupy the values 0 to 10, so 11 is the first one past the end.
  EXPECT_EQ(EnumName(static_cast<ItemRarity>(11)), "");
  EXPECT_EQ(EnumFromName<WeaponType>("榴弹炮"), WeaponType::榴弹炮);
  EXPECT_EQ(EnumFromName<WeaponType>("Howitzer"), std::nullopt);
  // BaseRarity folds a _特殊 rarity into its plain one and 测试中 into 普通; a plain rarity such as 史诗
  // comes back unchanged.
  EXPECT_EQ(BaseRarity(ItemRarity::神话_特殊), ItemRarity::神话);
  EXPECT_EQ(BaseRarity(ItemRarity::测试中), ItemRarity::普通);
  EXPECT_EQ(BaseRarity(ItemRarity::史诗), ItemRarity::史诗);
}

}  // namespace
}  // namespace Vesmark
