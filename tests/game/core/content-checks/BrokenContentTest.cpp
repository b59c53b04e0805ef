// Each row breaks one rule in a copy of the shipped content (patched in memory) and expects the
// validator to name it: the file, the field path and the value.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/EngineComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/runtime/Engine.h"
#include "game/GameComponents.h"
#include "game/core/content-checks/ContentValidator.h"
#include "tests/game/core/config/ConfigTestSupport.h"
#include "tests/support/TempContent.h"

namespace Vesmark {
namespace {

using nlohmann::json;

enum class Doc { Global, Catalogue, Faction, Quality };

struct BrokenCase {
  const char* rule;
  Doc doc;
  std::function<void(json&)> patch;
  const char* field;
  const char* value;  // as the problem shows it; a fragment when `valueFragment`
  bool valueFragment = false;
};

const char* FileOf(Doc doc) {
  switch (doc) {
    case Doc::Global:
      return "config/GlobalData.json";
    case Doc::Catalogue:
      return "config/PrefabCategory.json";
    case Doc::Faction:
      return "config/FactionCategory.json";
    case Doc::Quality:
      return "config/QualityData.json";
  }
  return "";
}

void EraseLast(json& list) { list.erase(list.size() - 1); }

std::vector<BrokenCase> Cases() {
  return {
      {"a weapon id is its position + 1", Doc::Global, [](json& g) { g["allWeaponList"][4]["weaponId"] = 9; },
       "allWeaponList[4].weaponId", "9"},
      {"upgradeEquipId names existing equipment", Doc::Global,
       [](json& g) { g["allEquipList"][0]["upgradeEquipId"] = 99; }, "allEquipList[0].upgradeEquipId", "99"},
      {"upgradeEquipId rises within its kind", Doc::Global,
       [](json& g) { g["allEquipList"][0]["upgradeEquipId"] = 12; }, "allEquipList[0].upgradeEquipId", "12"},
      {"the chain ends at 神话", Doc::Global, [](json& g) { g["allEquipList"][4]["upgradeEquipId"] = 1; },
       "allEquipList[4].upgradeEquipId", "1"},
      {"one fragment per type", Doc::Global, [](json& g) { EraseLast(g["allFragmentList"]); }, "allFragmentList",
       "5 entries"},
      {"fragments in type order", Doc::Global,
       [](json& g) { g["allFragmentList"][0]["fragmentType"] = "中型武器碎片"; }, "allFragmentList[0].fragmentType",
       "中型武器碎片"},
      {"three levels per challenge area", Doc::Global,
       [](json& g) { EraseLast(g["ChallengeAreaList"][1]["levelDataList"]); }, "ChallengeAreaList[1].levelDataList",
       "2 entries"},
      {"the endless mode has kill rewards", Doc::Global, [](json& g) { g["endlessBonusList"] = json::array(); },
       "endlessBonusList", "0 entries"},
      {"endless kill counts rise", Doc::Global, [](json& g) { g["endlessBonusList"][3]["killCount"] = 100; },
       "endlessBonusList[3].killCount", "100"},
      {"looping rewards need a kill step", Doc::Global, [](json& g) { g["lastKillCount"] = 0; }, "lastKillCount", "0"},
      {"draw rates add up to 100", Doc::Global,
       [](json& g) { g["drawPoolList"][0]["drawItemList"][0]["drawRate"] = 60; }, "drawPoolList[0].drawItemList",
       "rates adding up to 90"},
      {"a draw rate is a percentage", Doc::Global,
       [](json& g) { g["drawPoolList"][2]["drawItemList"][1]["drawRate"] = 130; },
       "drawPoolList[2].drawItemList[1].drawRate", "130"},
      {"a pool id is its position + 1", Doc::Global, [](json& g) { g["drawPoolList"][1]["drawPoolID"] = 5; },
       "drawPoolList[1].drawPoolID", "5"},
      {"a drawable rarity has weapons", Doc::Global,
       [](json& g) { g["drawPoolList"][0]["drawItemList"][2]["itemRarity"] = "神话_特殊"; },
       "drawPoolList[0].drawItemList[2].itemRarity", "神话_特殊"},
      {"the daily shop prices every rarity it rolls", Doc::Global, [](json& g) { EraseLast(g["armamentPriceList"]); },
       "armamentPriceList", "4 entries"},
      {"daily offers are armament", Doc::Global, [](json& g) { g["initDailyShopItemList"][0]["itemType"] = "金币"; },
       "initDailyShopItemList[0].itemType", "金币"},
      {"a video entry can be watched", Doc::Global,
       [](json& g) { g["initDollarShopItemList"][0]["everyDayAdCount"] = 0; },
       "initDollarShopItemList[0].everyDayAdCount", "0"},
      {"a reward names an existing weapon", Doc::Global,
       [](json& g) { g["ChallengeAreaList"][0]["levelDataList"][2]["bonusItem"]["bonusItems"][0]["itemId"] = 500; },
       "ChallengeAreaList[0].levelDataList[2].bonusItem.bonusItems[0].itemId", "500"},
      {"a sign-in week has seven days", Doc::Global,
       [](json& g) { EraseLast(g["logWeekBonusList"][0]["logDayBonusList"]); }, "logWeekBonusList[0].logDayBonusList",
       "6 entries"},
      {"one chapter bonus per chapter", Doc::Global, [](json& g) { EraseLast(g["chapterBonusList"]); },
       "chapterBonusList", "6 entries"},
      {"one weapon-gain maximum per UpgradeType", Doc::Global, [](json& g) { EraseLast(g["maxUpgradeValueList"]); },
       "maxUpgradeValueList", "5 entries"},
      {"one colour per rarity", Doc::Global, [](json& g) { EraseLast(g["itemRarityColorArray"]); },
       "itemRarityColorArray", "10 entries"},
      {"supply chances by rarity value", Doc::Global, [](json& g) { g["drawLvSupplyList"][1]["itemRarity"] = "史诗"; },
       "drawLvSupplyList[1].itemRarity", "史诗"},
      {"a level's supplies come from the chance table", Doc::Global,
       [](json& g) { g["FightAreaList"][0]["levelDataList"][0]["maxLevelSupplyRarity"] = "神话_特殊"; },
       "FightAreaList[0].levelDataList[0].maxLevelSupplyRarity", "神话_特殊"},
      {"a level names its scene", Doc::Global,
       [](json& g) { g["FightAreaList"][2]["levelDataList"][0]["levelSceneName"] = ""; },
       "FightAreaList[2].levelDataList[0].levelSceneName", "\"\""},
      {"default weapons exist", Doc::Global, [](json& g) { g["allVehicleList"][2]["defaultWeaponDataIdList"][0] = 0; },
       "allVehicleList[2].defaultWeaponDataIdList[0]", "0"},
      {"a type tab lists its own type", Doc::Global, [](json& g) { g["armorVehicleList"].push_back(3); },
       "armorVehicleList[2]", "3"},
      // The vehicle before the catalogue's last develops no next vehicle, so the last one ends the
      // chain unlisted; without it the last shown vehicle could never be had.
      {"every vehicle shown can be obtained", Doc::Global, [](json& g) { EraseLast(g["allVehicleList"]); },
       "allVehicleList[7].vehicleId", "8"},
      {"every vehicle obtained is shown", Doc::Global, [](json& g) { EraseLast(g["rocketVehicleList"]); },
       "allVehicleList[7].vehicleId", "8"},
      {"a guarantee fires before its pool upgrades", Doc::Global,
       [](json& g) { g["drawPoolList"][0]["bigDrawTimes"] = 50; }, "drawPoolList[0].bigDrawTimes", "50"},
      // Up to nine draws of a ten-draw that crossed pool 1's upgrade count are counted in pool 2.
      {"a guarantee fires after a carried-over ten-draw", Doc::Global,
       [](json& g) { g["drawPoolList"][1]["bigDrawTimes"] = 55; }, "drawPoolList[1].bigDrawTimes", "55"},
      {"a cost per tech-tree node", Doc::Global,
       [](json& g) { g["allVehicleList"][0]["vehicleAttributeUpCostList"] = json::array({20}); },
       "allVehicleList[0].vehicleAttributeUpCostList", "1 entry"},
      {"the upgradable slot can still grow", Doc::Global,
       [](json& g) { g["allVehicleList"][4]["canUpgradeWeaponSlotId"] = 1; },
       "allVehicleList[4].canUpgradeWeaponSlotId", "1"},
      {"a copy never rolls an empty magazine", Doc::Global,
       [](json& g) { g["allWeaponList"][0]["magazineCapacityRandom"] = 200; },
       "allWeaponList[0].magazineCapacityRandom", "200"},
      {"the starting gold pays the first draw", Doc::Global, [](json& g) { g["initMoney"] = 100; }, "initMoney", "100"},
      {"the first levels pay the tutorial's developments", Doc::Global,
       [](json& g) { g["allVehicleList"][0]["vehicleWeaponUpCostList"][1] = 500; }, "FightAreaList[0].levelDataList",
       "105 development points", true},
      {"the endless top share lies within the elite share", Doc::Global,
       [](json& g) { g["endlessLevelData"]["initWaveData"]["spawnTopEnemyRate"] = 30; },
       "endlessLevelData.initWaveData.spawnTopEnemyRate", "30"},
      {"values have their type", Doc::Global, [](json& g) { g["maxOffshoreCoin"] = "many"; }, "maxOffshoreCoin",
       "\"many\""},
      {"no unknown fields", Doc::Global, [](json& g) { g["initMony"] = 5; }, "initMony", "5"},
      {"catalogue lists cover their enumeration", Doc::Catalogue, [](json& p) { EraseLast(p["rarityIconList"]); },
       "rarityIconList", "10 entries"},
      {"one buff text per supply type", Doc::Catalogue, [](json& p) { EraseLast(p["buffDescriptionList"]); },
       "buffDescriptionList", "6 entries"},
      {"display texts are not empty", Doc::Catalogue, [](json& p) { p["noMoneyTip"] = ""; }, "noMoneyTip", "\"\""},
      {"templates resolve in templates/", Doc::Catalogue, [](json& p) { p["consolePrefab"] = "PF Console"; },
       "consolePrefab", "\"PF Console\""},
      {"one look per faction", Doc::Faction, [](json& f) { EraseLast(f["factionDatas"]); }, "factionDatas", "1 entry"},
      {"quality levels in order", Doc::Quality, [](json& q) { q["qualityInfos"][1]["level"] = "High"; },
       "qualityInfos[1].level", "High"},
  };
}

TEST(ContentValidator, NamesTheFileFieldAndValueOfEachBrokenRule) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.rule);
    Testing::ShippedDocuments shipped;
    json& doc = c.doc == Doc::Global      ? shipped.globalData
                : c.doc == Doc::Catalogue ? shipped.prefabCategory
                : c.doc == Doc::Faction   ? shipped.factionCategory
                                          : shipped.qualityData;
    c.patch(doc);
    ContentCheckReport report = ContentValidator().CheckDocuments(shipped.Documents(), Testing::ShippedContentDir());
    ASSERT_FALSE(report.Passed());
    bool named = false;
    for (const auto& p : report.problems) {
      bool valueMatches = c.valueFragment ? p.value.find(c.value) != std::string::npos : p.value == c.value;
      named = named || (p.file == FileOf(c.doc) && p.field == c.field && valueMatches);
    }
    std::string all;
    for (const auto& p : report.problems) all += "\n  " + p.Line();
    EXPECT_TRUE(named) << "expected " << FileOf(c.doc) << ": " << c.field << " = " << c.value << "; got:" << all;
    // One rule broken is a handful of lines, not a flood.
    EXPECT_LE(report.problems.size(), 3u) << all;
  }
}

// A content folder on disk: the shipped one with its config documents replaced. The other
// folders are linked, so references resolve exactly as they do for the shipped content.
class ContentCopy {
 public:
  ContentCopy() {
    std::filesystem::create_directories(Dir() / "config");
    for (const auto& entry : std::filesystem::directory_iterator(Testing::ShippedContentDir()))
      if (entry.path().filename() != "config")
        std::filesystem::create_symlink(entry.path(), Dir() / entry.path().filename());
  }

  void Write(const Testing::ShippedDocuments& docs) const {
    Put("PrefabCategory", docs.prefabCategory);
    Put("FactionCategory", docs.factionCategory);
    Put("GlobalData", docs.globalData);
    Put("QualityData", docs.qualityData);
  }
  const std::filesystem::path& Dir() const { return dir_.Path(); }

 private:
  void Put(const char* name, const json& doc) const {
    Ember::Testing::WriteBytes(Dir() / "config" / (std::string(name) + ".json"), doc.dump(2));
  }
  Ember::Testing::TempFolder dir_;
};

// What `vesmark --check-content DIR` runs: an engine over the folder, then the validator through
// the engine's content path, starting from the "SYS Data Manager" template.
ContentCheckReport CheckFolder(const std::filesystem::path& dir) {
  Ember::RegisterEngineComponents(Ember::ComponentRegistry::Global());
  RegisterGameComponents(Ember::ComponentRegistry::Global());
  Ember::Engine engine{Ember::EngineOptions{.contentDir = dir}};
  return ContentValidator().CheckContent(engine);
}

TEST(ContentValidator, TheFolderCheckPassesTheShippedContentAndNamesEachBrokenRuleFromDisk) {
  ContentCopy copy;
  copy.Write(Testing::ShippedDocuments{});
  ContentCheckReport shipped = CheckFolder(copy.Dir());
  std::string all;
  for (const auto& p : shipped.problems) all += "\n  " + p.Line();
  ASSERT_TRUE(shipped.Passed()) << all;
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.rule);
    Testing::ShippedDocuments docs;
    json& doc = c.doc == Doc::Global      ? docs.globalData
                : c.doc == Doc::Catalogue ? docs.prefabCategory
                : c.doc == Doc::Faction   ? docs.factionCategory
                                          : docs.qualityData;
    c.patch(doc);
    copy.Write(docs);
    ContentCheckReport report = CheckFolder(copy.Dir());
    bool named = false;
    for (const auto& p : report.problems) {
      bool valueMatches = c.valueFragment ? p.value.find(c.value) != std::string::npos : p.value == c.value;
      named = named || (p.file == FileOf(c.doc) && p.field == c.field && valueMatches);
    }
    EXPECT_TRUE(named) << "expected " << FileOf(c.doc) << ": " << c.field << " = " << c.value;
  }
}

// Sound references name sound assets (audio/data/<name>.json), not clip files.
TEST(ContentValidator, SoundReferencesResolveAmongTheSoundAssets) {
  Ember::Testing::TempContent content;
  content.Write("audio/data/SFX Weapon Empty.json", "{}");
  Testing::ShippedDocuments shipped;
  ContentCheckReport report = ContentValidator(ContentCheckOptions{.battleContentShipped = true})
                                  .CheckDocuments(shipped.Documents(), content.Path());
  bool emptyResolved = true, fireMissing = false;
  for (const auto& p : report.problems) {
    emptyResolved = emptyResolved && p.field.find(".bulletEmptyAudio") == std::string::npos;
    fireMissing = fireMissing || (p.field == "allWeaponList[5].audioFire" && p.value == "\"SFX Howitzer Fire\"" &&
                                  p.message == "no such sound in audio/data/");
  }
  EXPECT_TRUE(emptyResolved);
  EXPECT_TRUE(fireMissing);
}

TEST(ContentValidator, ADocumentThatDidNotLoadIsOneProblemAndStopsTheChecks) {
  Testing::ShippedDocuments shipped;
  ConfigDocuments documents = shipped.Documents();
  documents.qualityData = nullptr;  // as LoadConfigDocuments leaves a broken file
  ContentCheckReport report = ContentValidator().CheckDocuments(documents, Testing::ShippedContentDir());
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(report.problems[0].Line(), "config/QualityData.json: the document did not load");
  EXPECT_EQ(report.documents, 3);
  EXPECT_EQ(report.weapons, 0);
}

}  // namespace
}  // namespace Vesmark
