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

// Checks that the content validator reports a broken rule precisely enough to find it. A table of
// rows pairs one small JSON patch with the problem it should cause, and two tests run that same
// table: one hands patched documents to the validator in memory, the other writes them to a
// temporary content folder and checks it through an engine. Every row starts from newly
// constructed shipped documents, so patches do not add up. Two further tests cover sound
// references and a document that failed to load.
enum class Doc { Global, Catalogue, Faction, Quality };

// One row of the table. A row passes when a single reported problem has the file of doc, exactly
// this field path and the expected value; other problems may stand beside it.
struct BrokenCase {
  // Used just as the trace label, so a failed assertion tells which row it belongs to; it is not
  // compared with the report.
  const char* rule;
  Doc doc;
  // Edits the parsed document in place. On a mutable document, operator[] inserts a missing key
  // instead of failing, so a misspelled name in a patch adds a new field and leaves the intended
  // one untouched.
  std::function<void(json&)> patch;
  // Compared for equality with the reported path. List positions in it count from 0, so the fifth
  // weapon is allWeaponList[4].
  const char* field;
  const char* value;  // as the problem shows it; a fragment when `valueFragment`
  bool valueFragment = false;
};

// Gives the path as the report spells it, relative to the content folder. The base names must
// agree with those ContentCopy::Write uses, or the folder test would patch one file and look for
// another.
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
  // Reached only by a value outside the four enumerators, since each case returns.
  return "";
}

// The list must be a non-empty array: for an empty one size() - 1 wraps around to the largest
// index and erase throws.
void EraseLast(json& list) { list.erase(list.size() - 1); }

// Builds the table anew on each call. Expected values follow the report's spelling: enumeration
// names stand bare (High), plain strings keep their JSON quotes ("many"), and a wrong length reads
// as a count. For a sum, drawRate 60 leaves the pool at 90, so its other rates make 30 and the
// unpatched rate is 70 of 100. Rows also rely on shipped positions and lengths: pushing a vehicle
// onto armorVehicleList is expected at index 2, so that list must hold two entries beforehand.
std::vector<BrokenCase> Cases() {
  return {
      {.rule = "a weapon id is its position + 1",
       .doc = Doc::Global,
       .patch = [](json& g) { g["allWeaponList"][4]["weaponId"] = 9; },
       .field = "allWeaponList[4].weaponId",
       .value = "9"},
      {.rule = "upgradeEquipId names existing equipment",
       .doc = Doc::Global,
       .patch = [](json& g) { g["allEquipList"][0]["upgradeEquipId"] = 99; },
       .field = "allEquipList[0].upgradeEquipId",
       .value = "99"},
      {.rule = "upgradeEquipId rises within its kind",
       .doc = Doc::Global,
       .patch = [](json& g) { g["allEquipList"][0]["upgradeEquipId"] = 12; },
       .field = "allEquipList[0].upgradeEquipId",
       .value = "12"},
      {.rule = "the chain ends at 神话",
       .doc = Doc::Global,
       .patch = [](json& g) { g["allEquipList"][4]["upgradeEquipId"] = 1; },
       .field = "allEquipList[4].upgradeEquipId",
       .value = "1"},
      {.rule = "one fragment per type",
       .doc = Doc::Global,
       .patch = [](json& g) { EraseLast(g["allFragmentList"]); },
       .field = "allFragmentList",
       .value = "5 entries"},
      {.rule = "fragments in type order",
       .doc = Doc::Global,
       .patch = [](json& g) { g["allFragmentList"][0]["fragmentType"] = "中型武器碎片"; },
       .field = "allFragmentList[0].fragmentType",
       .value = "中型武器碎片"},
      {.rule = "three levels per challenge area",
       .doc = Doc::Global,
       .patch = [](json& g) { EraseLast(g["ChallengeAreaList"][1]["levelDataList"]); },
       .field = "ChallengeAreaList[1].levelDataList",
       .value = "2 entries"},
      {.rule = "the endless mode has kill rewards",
       .doc = Doc::Global,
       .patch = [](json& g) { g["endlessBonusList"] = json::array(); },
       .field = "endlessBonusList",
       .value = "0 entries"},
      {.rule = "endless kill counts rise",
       .doc = Doc::Global,
       .patch = [](json& g) { g["endlessBonusList"][3]["killCount"] = 100; },
       .field = "endlessBonusList[3].killCount",
       .value = "100"},
      {.rule = "looping rewards need a kill step",
       .doc = Doc::Global,
       .patch = [](json& g) { g["lastKillCount"] = 0; },
       .field = "lastKillCount",
       .value = "0"},
      {.rule = "draw rates add up to 100",
       .doc = Doc::Global,
       .patch = [](json& g) { g["drawPoolList"][0]["drawItemList"][0]["drawRate"] = 60; },
       .field = "drawPoolList[0].drawItemList",
       .value = "rates adding up to 90"},
      {.rule = "a draw rate is a percentage",
       .doc = Doc::Global,
       .patch = [](json& g) { g["drawPoolList"][2]["drawItemList"][1]["drawRate"] = 130; },
       .field = "drawPoolList[2].drawItemList[1].drawRate",
       .value = "130"},
      {.rule = "a pool id is its position + 1",
       .doc = Doc::Global,
       .patch = [](json& g) { g["drawPoolList"][1]["drawPoolID"] = 5; },
       .field = "drawPoolList[1].drawPoolID",
       .value = "5"},
      {.rule = "a drawable rarity has weapons",
       .doc = Doc::Global,
       .patch = [](json& g) { g["drawPoolList"][0]["drawItemList"][2]["itemRarity"] = "神话_特殊"; },
       .field = "drawPoolList[0].drawItemList[2].itemRarity",
       .value = "神话_特殊"},
      {.rule = "the daily shop prices every rarity it rolls",
       .doc = Doc::Global,
       .patch = [](json& g) { EraseLast(g["armamentPriceList"]); },
       .field = "armamentPriceList",
       .value = "4 entries"},
      {.rule = "a special rarity the daily shop rolls sells base-rarity equipment at its base price",
       .doc = Doc::Global,
       .patch =
           [](json& g) {
             // The rolled rarity and the price row change together, so the special rarity still
             // has a price of its own. What goes missing is the row for the base rarity.
             g["randomArmamentRateList"][4]["itemRarity"] = "神话_特殊";
             // Replacing the row instead of erasing it keeps the length, which is why the expected
             // value is 5 entries here and 4 entries in the row that shortens the list.
             g["armamentPriceList"][4]["rarity"] = "神话_特殊";
           },
       .field = "armamentPriceList",
       .value = "5 entries"},
      {.rule = "daily offers are armament",
       .doc = Doc::Global,
       .patch = [](json& g) { g["initDailyShopItemList"][0]["itemType"] = "金币"; },
       .field = "initDailyShopItemList[0].itemType",
       .value = "金币"},
      {.rule = "a video entry can be watched",
       .doc = Doc::Global,
       .patch = [](json& g) { g["initDollarShopItemList"][0]["everyDayAdCount"] = 0; },
       .field = "initDollarShopItemList[0].everyDayAdCount",
       .value = "0"},
      {.rule = "a reward names an existing weapon",
       .doc = Doc::Global,
       .patch =
           [](json& g) { g["ChallengeAreaList"][0]["levelDataList"][2]["bonusItem"]["bonusItems"][0]["itemId"] = 500; },
       .field = "ChallengeAreaList[0].levelDataList[2].bonusItem.bonusItems[0].itemId",
       .value = "500"},
      {.rule = "a sign-in week has seven days",
       .doc = Doc::Global,
       .patch = [](json& g) { EraseLast(g["logWeekBonusList"][0]["logDayBonusList"]); },
       .field = "logWeekBonusList[0].logDayBonusList",
       .value = "6 entries"},
      // One bonus left, whatever number of chapters the campaign has grown to.
      {.rule = "one chapter bonus per chapter",
       .doc = Doc::Global,
       .patch = [](json& g) { g["chapterBonusList"] = json::array({g["chapterBonusList"][0]}); },
       .field = "chapterBonusList",
       .value = "1 entry"},
      {.rule = "one weapon-gain maximum per UpgradeType",
       .doc = Doc::Global,
       .patch = [](json& g) { EraseLast(g["maxUpgradeValueList"]); },
       .field = "maxUpgradeValueList",
       .value = "5 entries"},
      {.rule = "one colour per rarity",
       .doc = Doc::Global,
       .patch = [](json& g) { EraseLast(g["itemRarityColorArray"]); },
       .field = "itemRarityColorArray",
       .value = "10 entries"},
      {.rule = "supply chances by rarity value",
       .doc = Doc::Global,
       .patch = [](json& g) { g["drawLvSupplyList"][1]["itemRarity"] = "史诗"; },
       .field = "drawLvSupplyList[1].itemRarity",
       .value = "史诗"},
      {.rule = "a level's supplies come from the chance table",
       .doc = Doc::Global,
       .patch = [](json& g) { g["FightAreaList"][0]["levelDataList"][0]["maxLevelSupplyRarity"] = "神话_特殊"; },
       .field = "FightAreaList[0].levelDataList[0].maxLevelSupplyRarity",
       .value = "神话_特殊"},
      {.rule = "a level names its scene",
       .doc = Doc::Global,
       .patch = [](json& g) { g["FightAreaList"][2]["levelDataList"][0]["levelSceneName"] = ""; },
       .field = "FightAreaList[2].levelDataList[0].levelSceneName",
       .value = "\"\""},
      {.rule = "default weapons exist",
       .doc = Doc::Global,
       .patch = [](json& g) { g["allVehicleList"][2]["defaultWeaponDataIdList"][0] = 0; },
       .field = "allVehicleList[2].defaultWeaponDataIdList[0]",
       .value = "0"},
      {.rule = "a type tab lists its own type",
       .doc = Doc::Global,
       .patch = [](json& g) { g["armorVehicleList"].push_back(3); },
       .field = "armorVehicleList[2]",
       .value = "3"},
      // The vehicle before the catalogue's last develops no next vehicle, so the last one ends the
      // chain unlisted; without it the last shown vehicle could never be had.
      {.rule = "every vehicle shown can be obtained",
       .doc = Doc::Global,
       .patch = [](json& g) { EraseLast(g["allVehicleList"]); },
       .field = "allVehicleList[7].vehicleId",
       .value = "8"},
      {.rule = "every vehicle obtained is shown",
       .doc = Doc::Global,
       .patch = [](json& g) { EraseLast(g["rocketVehicleList"]); },
       .field = "allVehicleList[7].vehicleId",
       .value = "8"},
      {.rule = "a guarantee fires before its pool upgrades",
       .doc = Doc::Global,
       .patch = [](json& g) { g["drawPoolList"][0]["bigDrawTimes"] = 50; },
       .field = "drawPoolList[0].bigDrawTimes",
       .value = "50"},
      // Up to nine draws of a ten-draw that crossed pool 1's upgrade count are counted in pool 2.
      {.rule = "a guarantee fires after a carried-over ten-draw",
       .doc = Doc::Global,
       .patch = [](json& g) { g["drawPoolList"][1]["bigDrawTimes"] = 55; },
       .field = "drawPoolList[1].bigDrawTimes",
       .value = "55"},
      {.rule = "a cost per tech-tree node",
       .doc = Doc::Global,
       .patch = [](json& g) { g["allVehicleList"][0]["vehicleAttributeUpCostList"] = json::array({20}); },
       .field = "allVehicleList[0].vehicleAttributeUpCostList",
       .value = "1 entry"},
      {.rule = "the upgradable slot can still grow",
       .doc = Doc::Global,
       .patch = [](json& g) { g["allVehicleList"][4]["canUpgradeWeaponSlotId"] = 1; },
       .field = "allVehicleList[4].canUpgradeWeaponSlotId",
       .value = "1"},
      {.rule = "a copy never rolls an empty magazine",
       .doc = Doc::Global,
       .patch = [](json& g) { g["allWeaponList"][0]["magazineCapacityRandom"] = 200; },
       .field = "allWeaponList[0].magazineCapacityRandom",
       .value = "200"},
      {.rule = "the starting gold pays the first draw",
       .doc = Doc::Global,
       .patch = [](json& g) { g["initMoney"] = 100; },
       .field = "initMoney",
       .value = "100"},
      {.rule = "the first levels pay the tutorial's developments",
       .doc = Doc::Global,
       .patch = [](json& g) { g["allVehicleList"][0]["vehicleWeaponUpCostList"][1] = 500; },
       .field = "FightAreaList[0].levelDataList",
       .value = "105 development points",
       .valueFragment = true},
      {.rule = "the endless top share lies within the elite share",
       .doc = Doc::Global,
       .patch = [](json& g) { g["endlessLevelData"]["initWaveData"]["spawnTopEnemyRate"] = 30; },
       .field = "endlessLevelData.initWaveData.spawnTopEnemyRate",
       .value = "30"},
      {.rule = "values have their type",
       .doc = Doc::Global,
       .patch = [](json& g) { g["maxOffshoreCoin"] = "many"; },
       .field = "maxOffshoreCoin",
       .value = "\"many\""},
      {.rule = "no unknown fields",
       .doc = Doc::Global,
       .patch = [](json& g) { g["initMony"] = 5; },
       .field = "initMony",
       .value = "5"},
      {.rule = "catalogue lists cover their enumeration",
       .doc = Doc::Catalogue,
       .patch = [](json& p) { EraseLast(p["rarityIconList"]); },
       .field = "rarityIconList",
       .value = "10 entries"},
      {.rule = "one buff text per supply type",
       .doc = Doc::Catalogue,
       .patch = [](json& p) { EraseLast(p["buffDescriptionList"]); },
       .field = "buffDescriptionList",
       .value = "6 entries"},
      {.rule = "display texts are not empty",
       .doc = Doc::Catalogue,
       .patch = [](json& p) { p["noMoneyTip"] = ""; },
       .field = "noMoneyTip",
       .value = "\"\""},
      {.rule = "templates resolve in templates/",
       .doc = Doc::Catalogue,
       .patch = [](json& p) { p["consolePrefab"] = "PF Console"; },
       .field = "consolePrefab",
       .value = "\"PF Console\""},
      {.rule = "one look per faction",
       .doc = Doc::Faction,
       .patch = [](json& f) { EraseLast(f["factionDatas"]); },
       .field = "factionDatas",
       .value = "1 entry"},
      {.rule = "quality levels in order",
       .doc = Doc::Quality,
       .patch = [](json& q) { q["qualityInfos"][1]["level"] = "High"; },
       .field = "qualityInfos[1].level",
       .value = "High"},
  };
}

// Runs the table without writing files: the patched documents go straight to CheckDocuments, and
// the shipped folder is passed along for the references they contain.
TEST(ContentValidator, NamesTheFileFieldAndValueOfEachBrokenRule) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.rule);
    // Constructed inside the loop so that each patch meets unpatched documents; one shared object
    // would carry earlier breaks into later rows.
    Testing::ShippedDocuments shipped;
    // Binds to the member itself, not to a copy, because shipped.Documents() must deliver the
    // patched version. The last branch takes whatever is not matched above, so a new Doc value
    // needs a branch here, one in the folder test and a case in FileOf.
    json& doc = c.doc == Doc::Global      ? shipped.globalData
                : c.doc == Doc::Catalogue ? shipped.prefabCategory
                : c.doc == Doc::Faction   ? shipped.factionCategory
                                          : shipped.qualityData;
    c.patch(doc);
    ContentCheckReport report = ContentValidator().CheckDocuments(shipped.Documents(), Testing::ShippedContentDir());
    // A fatal assertion leaves the whole test, so a row that yields no problem also keeps the rows
    // after it from running. The expectations further down let the loop go on.
    ASSERT_FALSE(report.Passed());
    bool named = false;
    for (const auto& p : report.problems) {
      // A fragment may sit anywhere in the reported value, so the row expecting "105 development
      // points" does not depend on the rest of that sentence. Other rows need the full text to
      // match.
      bool valueMatches = c.valueFragment ? p.value.find(c.value) != std::string::npos : p.value == c.value;
      // File, field and value must agree within one problem; a match spread over two problems does
      // not count.
      named = named || (p.file == FileOf(c.doc) && p.field == c.field && valueMatches);
    }
    // Collected once for both messages below, so a mismatch shows what was reported instead.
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
  // Leaves config empty; a caller must Write documents before checking the folder.
  ContentCopy() {
    // A real directory, not a link: through a linked config, Put would write into the shipped
    // files.
    std::filesystem::create_directories(Dir() / "config");
    // Visits just the top level, as linking a folder brings in everything beneath it.
    for (const auto& entry : std::filesystem::directory_iterator(Testing::ShippedContentDir()))
      if (entry.path().filename() != "config")
        std::filesystem::create_symlink(entry.path(), Dir() / entry.path().filename());
  }

  // Writes all four documents each time, even though a row patches one. When a catalogue row
  // follows a global-data row, this is what puts the unpatched GlobalData.json back.
  void Write(const Testing::ShippedDocuments& docs) const {
    Put("PrefabCategory", docs.prefabCategory);
    Put("FactionCategory", docs.factionCategory);
    Put("GlobalData", docs.globalData);
    Put("QualityData", docs.qualityData);
  }
  const std::filesystem::path& Dir() const { return dir_.Path(); }

 private:
  // Takes the name without its extension.
  void Put(const char* name, const json& doc) const {
    Ember::Testing::WriteBytes(Dir() / "config" / (std::string(name) + ".json"), doc.dump(2));
  }
  Ember::Testing::TempFolder dir_;
};

// What `vesmark --check-content DIR` runs: an engine over the folder, then the validator through
// the engine's content path, starting from the "SYS Data Manager" template.
ContentCheckReport CheckFolder(const std::filesystem::path& dir) {
  // Both registrations come before the engine is built, so the component types are known when it
  // loads content. They run again on each call, once per table row, against the same global
  // registry.
  Ember::RegisterEngineComponents(Ember::ComponentRegistry::Global());
  RegisterGameComponents(Ember::ComponentRegistry::Global());
  // A new engine for each check, so the documents are read from the folder as it stands now and
  // not from what an earlier engine loaded.
  Ember::Engine engine{Ember::EngineOptions{.contentDir = dir}};
  return ContentValidator().CheckContent(engine);
}

// First requires the unpatched copy to pass, since otherwise a problem found later could not be
// put down to the row's patch. Then it reuses the one folder for all rows, rewriting its documents
// each time.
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
    // Must follow the patch and precede CheckFolder, which sees just what is on disk.
    copy.Write(docs);
    ContentCheckReport report = CheckFolder(copy.Dir());
    // An empty report needs no separate assertion here: named stays false and the expectation
    // below fails. Unlike the in-memory test, this one sets no limit on the number of problems.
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
  // The folder holds a single sound asset, so one reference can resolve while another is certain
  // to be missing.
  Ember::Testing::TempContent content;
  // An empty object is enough, as it is the file's name that the reference has to match.
  content.Write("audio/data/SFX Weapon Empty.json", "{}");
  Testing::ShippedDocuments shipped;
  // ShippedContentTest shows this option turning missing scenes into problems instead of counting
  // them as not yet present; the missing sound below is likewise expected as a problem.
  ContentCheckReport report = ContentValidator(ContentCheckOptions{.battleContentShipped = true})
                                  .CheckDocuments(shipped.Documents(), content.Path());
  // The flags start on opposite sides: the first holds until some problem contradicts it, the
  // second needs one matching problem. Together they rule out an empty report, which would satisfy
  // the first alone.
  bool emptyResolved = true, fireMissing = false;
  for (const auto& p : report.problems) {
    // Searches for the field name anywhere in the path, so a complaint from any weapon clears the
    // flag.
    emptyResolved = emptyResolved && p.field.find(".bulletEmptyAudio") == std::string::npos;
    // Tied to the sixth weapon of the shipped list; moving it or renaming its fire sound means
    // changing this line.
    fireMissing = fireMissing || (p.field == "allWeaponList[5].audioFire" && p.value == "\"SFX Howitzer Fire\"" &&
                                  p.message == "no such sound in audio/data/");
  }
  EXPECT_TRUE(emptyResolved);
  EXPECT_TRUE(fireMissing);
}

// Global data is intact here, yet no weapon is counted, which shows that the rule checks are
// skipped altogether and not just those on the missing document.
TEST(ContentValidator, ADocumentThatDidNotLoadIsOneProblemAndStopsTheChecks) {
  Testing::ShippedDocuments shipped;
  ConfigDocuments documents = shipped.Documents();
  documents.qualityData = nullptr;  // as LoadConfigDocuments leaves a broken file
  ContentCheckReport report = ContentValidator().CheckDocuments(documents, Testing::ShippedContentDir());
  // Fatal because the next line reads problems[0], which must exist.
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(report.problems[0].Line(), "config/QualityData.json: the document did not load");
  // Four documents less the one set to null.
  EXPECT_EQ(report.documents, 3);
  EXPECT_EQ(report.weapons, 0);
}

}  // namespace
}  // namespace Vesmark
