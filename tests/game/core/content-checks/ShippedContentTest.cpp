// The content we ship keeps the catalogue's rules: it reads without a problem and passes the
// validator, every level is reached from the first, rewards never fall along the campaign, every
// id names an entry, every list indexed by an enumeration has an entry per member, and the design
// rules of docs/CONTENT.md hold. Nothing here counts what the designers have made so far, so
// adding a weapon, a level or a chapter keeps every test passing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "game/GameComponents.h"
#include "game/core/content-checks/ContentValidator.h"
#include "game/foundation/base/LayerMaskUtils.h"
#include "game/foundation/base/StringManager.h"
#include "tests/game/core/config/ConfigTestSupport.h"

namespace Vesmark {
namespace {

class ShippedContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<ContentProblem> problems;
    assets_ = new ConfigAssets(ReadConfigAssets(Testing::ShippedDocuments().Documents(),
                                                [&problems](ContentProblem p) { problems.push_back(std::move(p)); }));
    readProblems_ = new std::vector<ContentProblem>(std::move(problems));
  }
  static void TearDownTestSuite() {
    delete assets_;
    delete readProblems_;
  }
  const GlobalData& g() const { return assets_->globalData; }
  const PrefabCategory& catalogue() const { return assets_->prefabCategory; }

  int CampaignLevels() const {
    int n = 0;
    for (const auto& chapter : g().FightAreaList) n += static_cast<int>(chapter.levelDataList.size());
    return n;
  }
  int ChallengeLevels() const {
    int n = 0;
    for (const auto& area : g().ChallengeAreaList) n += static_cast<int>(area.levelDataList.size());
    return n;
  }
  static ConfigAssets* assets_;
  static std::vector<ContentProblem>* readProblems_;
};
ConfigAssets* ShippedContent::assets_ = nullptr;
std::vector<ContentProblem>* ShippedContent::readProblems_ = nullptr;

TEST_F(ShippedContent, ReadsAndValidatesWithoutAProblem) {
  for (const auto& p : *readProblems_) ADD_FAILURE() << p.Line();
  Ember::LogCapture log;
  // The scenes and templates are loaded with every type the game registers, as in the app.
  Ember::RegisterEngineComponents(Ember::ComponentRegistry::Global());
  RegisterGameComponents(Ember::ComponentRegistry::Global());
  Ember::Engine engine({1, Testing::ShippedContentDir()});
  ContentCheckReport report = ContentValidator().CheckContent(engine);
  for (const auto& p : report.problems) ADD_FAILURE() << p.Line();
  EXPECT_TRUE(report.CanStart());
  EXPECT_EQ(report.documents, 4);  // the four configuration assets
  EXPECT_GE(report.scenes, 3);
  EXPECT_GE(report.templates, 4);
  EXPECT_EQ(report.weapons, static_cast<int>(g().allWeaponList.size()));
  EXPECT_EQ(report.levels, CampaignLevels());
  EXPECT_EQ(report.challengeLevels, ChallengeLevels());
  // The level scenes (and the endless mode's) come with the battle; until then they count as not
  // yet present.
  EXPECT_GE(report.referencesNotYetPresent, CampaignLevels() + ChallengeLevels() + 1);
  EXPECT_EQ(log.Count(Ember::LogLevel::Warning) + log.Count(Ember::LogLevel::Error), 0);
  // The start-up check lets the game start and logs nothing for it.
  Ember::Engine startEngine({1, Testing::ShippedContentDir()});
  EXPECT_TRUE(ContentValidator::CheckAtStart(startEngine));
  EXPECT_EQ(log.Count(Ember::LogLevel::Warning) + log.Count(Ember::LogLevel::Error), 0);
}

TEST_F(ShippedContent, OnceTheBattleShipsItsMissingScenesAndTemplatesFail) {
  ContentCheckOptions options;
  options.battleContentShipped = true;
  ContentCheckReport report =
      ContentValidator(options).CheckDocuments(Testing::ShippedDocuments().Documents(), Testing::ShippedContentDir());
  EXPECT_EQ(report.referencesNotYetPresent, 0);
  auto namesMissingScene = [&report](const std::string& field) {
    return std::any_of(report.problems.begin(), report.problems.end(), [&field](const ContentProblem& p) {
      return p.field == field && p.message.find("no such scene") != std::string::npos;
    });
  };
  // The first chapter's first scene ships; a later chapter's does not yet.
  EXPECT_FALSE(namesMissingScene("FightAreaList[0].levelDataList[0].levelSceneName"));
  EXPECT_TRUE(namesMissingScene("FightAreaList[1].levelDataList[0].levelSceneName"));
}

// Winning a level moves on to the next one of its chapter, or to the first of the next chapter,
// and after the last chapter back to the first: from the first level that reaches every level
// once, in the order of the lists, and comes back to the first.
TEST_F(ShippedContent, EveryLevelIsReachedFromTheFirstInCampaignOrder) {
  const auto& chapters = g().FightAreaList;
  ASSERT_FALSE(chapters.empty());
  for (const auto& chapter : chapters)
    ASSERT_FALSE(chapter.levelDataList.empty()) << chapter.fightAreaName << " has no level to play";
  std::vector<std::string> reached;  // "chapter-level", 1-based as the pages show them
  std::size_t area = 0, level = 0;
  for (int win = 0; win < CampaignLevels(); ++win) {
    reached.push_back(std::to_string(area + 1) + "-" + std::to_string(level + 1));
    const LevelData& played = chapters[area].levelDataList[level];
    EXPECT_FALSE(played.levelName.empty()) << reached.back();
    EXPECT_FALSE(played.levelSceneName.empty()) << reached.back();
    if (level + 1 < chapters[area].levelDataList.size()) {
      ++level;
    } else {
      area = (area + 1) % chapters.size();
      level = 0;
    }
  }
  EXPECT_EQ(area, 0u);
  EXPECT_EQ(level, 0u);
  std::vector<std::string> inListOrder;
  for (std::size_t a = 0; a < chapters.size(); ++a)
    for (std::size_t l = 0; l < chapters[a].levelDataList.size(); ++l)
      inListOrder.push_back(std::to_string(a + 1) + "-" + std::to_string(l + 1));
  EXPECT_EQ(reached, inListOrder);
  // One chapter bonus per chapter, and a challenge area only behind a chapter to pass.
  EXPECT_EQ(g().chapterBonusList.size(), chapters.size());
  EXPECT_LE(g().ChallengeAreaList.size(), chapters.size()) << "the endless mode opens once every area is passed";
}

TEST_F(ShippedContent, RewardsNeverFallAlongTheCampaign) {
  struct Reward {
    const char* what;
    int LevelData::*amount;
  };
  const Reward rewards[] = {
      {.what = "gold", .amount = &LevelData::passGoldCoin},
      {.what = "development points", .amount = &LevelData::passDevelopPoint},
  };
  for (const Reward& r : rewards) {
    SCOPED_TRACE(r.what);
    const FightAreaData* before = nullptr;
    for (const auto& chapter : g().FightAreaList) {
      const auto& levels = chapter.levelDataList;
      ASSERT_FALSE(levels.empty()) << chapter.fightAreaName;
      for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_GT(levels[i].*r.amount, 0) << levels[i].levelName;
        if (i > 0) EXPECT_GE(levels[i].*r.amount, levels[i - 1].*r.amount) << levels[i].levelName;
      }
      // A chapter pays from where the one before began up to at least where it ended.
      if (before) {
        EXPECT_GE(levels.front().*r.amount, before->levelDataList.front().*r.amount) << chapter.fightAreaName;
        EXPECT_GE(levels.back().*r.amount, before->levelDataList.back().*r.amount) << chapter.fightAreaName;
      }
      before = &chapter;
    }
  }
}

bool SameDifficulty(const std::vector<LevelDifficulty>& a, const std::vector<LevelDifficulty>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const LevelDifficulty& x, const LevelDifficulty& y) {
    return x.difficultyType == y.difficultyType && x.increasePercent == y.increasePercent;
  });
}

TEST_F(ShippedContent, LevelsThatShareAScenePlayDifferently) {
  std::map<std::string, std::vector<const LevelData*>> byScene;
  for (const auto& chapter : g().FightAreaList)
    for (const auto& level : chapter.levelDataList) byScene[level.levelSceneName].push_back(&level);
  for (const auto& [scene, levels] : byScene)
    for (std::size_t i = 0; i < levels.size(); ++i)
      for (std::size_t j = i + 1; j < levels.size(); ++j)
        EXPECT_FALSE(SameDifficulty(levels[i]->levelDifficultyList, levels[j]->levelDifficultyList))
            << levels[i]->levelName << " and " << levels[j]->levelName << " on " << scene;
}

TEST_F(ShippedContent, ChallengesAndTheEndlessModeAreComplete) {
  for (std::size_t a = 0; a < g().ChallengeAreaList.size(); ++a)
    EXPECT_EQ(g().ChallengeAreaList[a].levelDataList.size(), 3u) << "area " << a;  // three pass flags per area
  EXPECT_FALSE(g().endlessBonusList.empty());
  EXPECT_FALSE(g().loopEndlessBonus.empty());
  ASSERT_FALSE(g().logWeekBonusList.empty());
  for (std::size_t w = 0; w < g().logWeekBonusList.size(); ++w)
    EXPECT_EQ(g().logWeekBonusList[w].logDayBonusList.size(), 7u) << "week " << w;
}

// Every id one catalogue entry names for another: weapons and equipment given or fitted, the
// vehicle a new player starts with, the type tabs of the vehicle page, the equipment chains.
TEST_F(ShippedContent, EveryReferencedIdNamesAnEntry) {
  enum class Kind { Weapon, Equipment, Vehicle };
  struct Reference {
    std::string where;
    Kind kind;
    int id;
  };
  std::vector<Reference> references;
  auto bonuses = [&](const std::string& where, const std::vector<BonusItem>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::string at = where + "[" + std::to_string(i) + "]";
      if (items[i].itemType == ShopItemType::武器)
        references.push_back({.where = at, .kind = Kind::Weapon, .id = items[i].itemId});
      if (items[i].itemType == ShopItemType::装备)
        references.push_back({.where = at, .kind = Kind::Equipment, .id = items[i].itemId});
    }
  };
  auto logBonuses = [&](const std::string& where, const std::vector<LogBonus>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::string at = where + "[" + std::to_string(i) + "]";
      if (items[i].bonusType == BonusType::武器)
        references.push_back({.where = at, .kind = Kind::Weapon, .id = items[i].weaponId});
      if (items[i].bonusType == BonusType::装备)
        references.push_back({.where = at, .kind = Kind::Equipment, .id = items[i].equipId});
    }
  };
  auto vehicle = [&](const std::string& where, const VehicleData& v) {
    references.push_back({.where = where, .kind = Kind::Vehicle, .id = v.vehicleId});
    for (std::size_t k = 0; k < v.defaultWeaponDataIdList.size(); ++k)
      references.push_back({.where = where + ".defaultWeaponDataIdList[" + std::to_string(k) + "]",
                            .kind = Kind::Weapon,
                            .id = v.defaultWeaponDataIdList[k]});
  };

  vehicle("initialVehicle", g().initialVehicle);
  for (std::size_t i = 0; i < g().allVehicleList.size(); ++i)
    vehicle("allVehicleList[" + std::to_string(i) + "]", g().allVehicleList[i]);
  // The vehicle page's type tabs, each listing vehicles of its own type.
  struct Tab {
    const char* list;
    const std::vector<VehicleData>* vehicles;
    VehicleType type;
  };
  const Tab tabs[] = {
      {.list = "armorVehicleList", .vehicles = &g().armorVehicleList, .type = VehicleType::装甲车},
      {.list = "fightArmorVehicleList", .vehicles = &g().fightArmorVehicleList, .type = VehicleType::装甲战车},
      {.list = "tankVehicleList", .vehicles = &g().tankVehicleList, .type = VehicleType::坦克},
      {.list = "rocketVehicleList", .vehicles = &g().rocketVehicleList, .type = VehicleType::导弹战车},
  };
  for (const Tab& tab : tabs)
    for (std::size_t i = 0; i < tab.vehicles->size(); ++i) {
      const VehicleData& v = (*tab.vehicles)[i];
      const std::string at = std::string(tab.list) + "[" + std::to_string(i) + "]";
      references.push_back({.where = at, .kind = Kind::Vehicle, .id = v.vehicleId});
      EXPECT_EQ(v.vehicleType, tab.type) << at << " is " << v.vehicleName;
    }
  for (std::size_t i = 0; i < g().allEquipList.size(); ++i)
    if (g().allEquipList[i].upgradeEquipId != 0)
      references.push_back({.where = "allEquipList[" + std::to_string(i) + "].upgradeEquipId",
                            .kind = Kind::Equipment,
                            .id = g().allEquipList[i].upgradeEquipId});
  for (std::size_t a = 0; a < g().ChallengeAreaList.size(); ++a)
    for (std::size_t l = 0; l < g().ChallengeAreaList[a].levelDataList.size(); ++l)
      bonuses("ChallengeAreaList[" + std::to_string(a) + "].levelDataList[" + std::to_string(l) + "].bonusItem",
              g().ChallengeAreaList[a].levelDataList[l].bonusItem.bonusItems);
  for (std::size_t i = 0; i < g().endlessBonusList.size(); ++i)
    bonuses("endlessBonusList[" + std::to_string(i) + "]", g().endlessBonusList[i].bonusItems);
  for (std::size_t i = 0; i < g().loopEndlessBonus.size(); ++i)
    bonuses("loopEndlessBonus[" + std::to_string(i) + "]", g().loopEndlessBonus[i].bonusItems);
  for (std::size_t i = 0; i < g().chapterBonusList.size(); ++i)
    logBonuses("chapterBonusList[" + std::to_string(i) + "]", g().chapterBonusList[i].logBonusList);
  for (std::size_t w = 0; w < g().logWeekBonusList.size(); ++w)
    for (std::size_t d = 0; d < g().logWeekBonusList[w].logDayBonusList.size(); ++d)
      logBonuses("logWeekBonusList[" + std::to_string(w) + "].logDayBonusList[" + std::to_string(d) + "]",
                 g().logWeekBonusList[w].logDayBonusList[d].logBonusList);

  int weapons = 0, equipment = 0;
  for (const Reference& r : references) {
    switch (r.kind) {
      case Kind::Weapon:
        ++weapons;
        EXPECT_NE(g().FindWeapon(r.id), nullptr) << r.where << " = " << r.id << " names no weapon";
        break;
      case Kind::Equipment:
        ++equipment;
        EXPECT_NE(g().FindEquip(r.id), nullptr) << r.where << " = " << r.id << " names no equipment";
        break;
      case Kind::Vehicle:
        EXPECT_NE(g().FindVehicle(r.id), nullptr) << r.where << " = " << r.id << " names no vehicle";
        break;
    }
  }
  // The walk above found what it was meant to: the default weapons and the equipment chains at least.
  EXPECT_GT(weapons, 0);
  EXPECT_GT(equipment, 0);
}

TEST_F(ShippedContent, ListsIndexedByAnEnumerationHaveAnEntryPerMember) {
  constexpr std::size_t kBaseRarities = ToInt(ItemRarity::神话) + 1;  // 普通 to 神话, the special ones aside
  struct Indexed {
    const char* list;
    std::size_t length;
    std::size_t needed;
  };
  const Indexed lists[] = {
      {.list = "allFragmentList", .length = g().allFragmentList.size(), .needed = EnumCount<FragmentType>()},
      {.list = "itemRarityColorArray", .length = g().itemRarityColorArray.size(), .needed = EnumCount<ItemRarity>()},
      {.list = "itemResolveFragList", .length = g().itemResolveFragList.size(), .needed = kBaseRarities},
      {.list = "armamentPriceList", .length = g().armamentPriceList.size(), .needed = kBaseRarities},
      {.list = "equipRarityUpFragList",
       .length = g().equipRarityUpFragList.size(),
       .needed = kBaseRarities - 1},  // steps up
      {.list = "maxUpgradeValueList", .length = g().maxUpgradeValueList.size(), .needed = EnumCount<UpgradeType>()},
      {.list = "maxVehicleUpValueList",
       .length = g().maxVehicleUpValueList.size(),
       .needed = EnumCount<UpgradeAttributeType>()},
      {.list = "rarityIconList", .length = catalogue().rarityIconList.size(), .needed = EnumCount<ItemRarity>()},
      {.list = "weaponTypeIconList",
       .length = catalogue().weaponTypeIconList.size(),
       .needed = EnumCount<WeaponSlotType>()},
      {.list = "equipTypeIconList",
       .length = catalogue().equipTypeIconList.size(),
       .needed = EnumCount<EquipSlotType>()},
      {.list = "weaponUpgradeIconList",
       .length = catalogue().weaponUpgradeIconList.size(),
       .needed = EnumCount<UpgradeType>()},
      {.list = "developAttributeIconList",
       .length = catalogue().developAttributeIconList.size(),
       .needed = EnumCount<UpgradeAttributeType>()},
      {.list = "levelSupplyProfileList",
       .length = catalogue().levelSupplyProfileList.size(),
       .needed = EnumCount<LevelSupplyType>()},
      {.list = "buffDescriptionList",
       .length = catalogue().buffDescriptionList.size(),
       .needed = EnumCount<LevelSupplyType>()},
      {.list = "challengeTypeInfoList",
       .length = catalogue().challengeTypeInfoList.size(),
       .needed = EnumCount<LevelDifficultyType>()},
      {.list = "ChallengeLvSpriteList",
       .length = catalogue().ChallengeLvSpriteList.size(),
       .needed = EnumCount<LevelGrade>()},
      {.list = "endlessLvSpriteList",
       .length = catalogue().endlessLvSpriteList.size(),
       .needed = EnumCount<BonusGrade>()},
      {.list = "factionDatas", .length = assets_->factionCategory.factionDatas.size(), .needed = EnumCount<Faction>()},
      {.list = "qualityInfos",
       .length = assets_->qualityData.qualityInfos.size(),
       .needed = EnumCount<QualityData::QualityLevelType>()},
  };
  for (const Indexed& l : lists) EXPECT_EQ(l.length, l.needed) << l.list;
  // Fragments are listed in FragmentType order, so an index is a type.
  for (std::size_t i = 0; i < g().allFragmentList.size(); ++i)
    EXPECT_EQ(ToInt(g().allFragmentList[i].fragmentType), static_cast<int>(i)) << "allFragmentList[" << i << "]";
}

TEST_F(ShippedContent, TheArmouryCoversEveryTypeSizeAndRarity) {
  ASSERT_FALSE(g().allWeaponList.empty());
  std::set<int> types, sizes, rarities;
  for (const auto& w : g().allWeaponList) {
    types.insert(ToInt(w.weaponType));
    sizes.insert(ToInt(w.weaponSlotType));
    rarities.insert(ToInt(w.weaponRarity));
    EXPECT_FALSE(w.upgradeWeaponItemList.empty()) << w.weaponName;
  }
  EXPECT_EQ(types.size(), static_cast<std::size_t>(EnumCount<WeaponType>()));
  EXPECT_EQ(sizes.size(), static_cast<std::size_t>(EnumCount<WeaponSlotType>()));
  EXPECT_EQ(rarities, (std::set<int>{0, 1, 2, 3, 4}));  // 普通 to 神话, no special or test rarity

  // Equipment: armour and fire control at every base rarity; support, which does nothing in
  // battle, only at 传说 and 神话, so it is not a third of every equipment draw. Each chain rises to
  // 神话.
  auto has = [this](EquipSlotType kind, int rarity) {
    return std::any_of(g().allEquipList.begin(), g().allEquipList.end(),
                       [&](const EquipData& e) { return e.equipType == kind && ToInt(e.equipRarity) == rarity; });
  };
  for (int rarity = 0; rarity <= 4; ++rarity) {
    EXPECT_TRUE(has(EquipSlotType::装甲, rarity)) << "rarity " << rarity;
    EXPECT_TRUE(has(EquipSlotType::火控, rarity)) << "rarity " << rarity;
    EXPECT_EQ(has(EquipSlotType::支援, rarity), rarity >= ToInt(ItemRarity::传说)) << "rarity " << rarity;
  }
  std::set<int> named;
  for (const auto& e : g().allEquipList) named.insert(e.upgradeEquipId);
  for (const auto& e : g().allEquipList) {
    if (named.count(e.equipId) != 0) continue;  // not the start of a chain
    const EquipData* step = &e;
    int steps = 0;
    while (step->upgradeEquipId != 0 && steps < 10) {
      step = g().FindEquip(step->upgradeEquipId);
      ASSERT_NE(step, nullptr);
      ++steps;
    }
    EXPECT_EQ(step->equipRarity, ItemRarity::神话) << e.equipName;
  }

  // Every upgrade line is a percent of the weapon's own value, so a 4-round gun and a 120-round
  // one gain alike; the gain per level grows by a quarter per rarity step.
  struct FirstStep {
    UpgradeType type;
    float percent;  // at 普通
  };
  const FirstStep firstSteps[] = {
      {.type = UpgradeType::威力, .percent = 6},     {.type = UpgradeType::射速, .percent = 4},
      {.type = UpgradeType::精度, .percent = 5},     {.type = UpgradeType::弹匣容量, .percent = 10},
      {.type = UpgradeType::伤害范围, .percent = 5}, {.type = UpgradeType::弹丸数量, .percent = 6},
  };
  for (const auto& w : g().allWeaponList)
    for (const auto& line : w.upgradeWeaponItemList) {
      SCOPED_TRACE(w.weaponName);
      EXPECT_EQ(line.upgradeEffectValue, 0) << EnumName(line.upgradeItemType);
      for (const FirstStep& step : firstSteps)
        if (step.type == line.upgradeItemType)
          EXPECT_FLOAT_EQ(line.upgradeEffectPercent, step.percent * (1 + ToInt(w.weaponRarity) / 4.0f))
              << EnumName(step.type);
    }

  // Every vehicle type can be developed.
  std::set<int> vehicleTypes;
  for (const auto& v : g().allVehicleList) vehicleTypes.insert(ToInt(v.vehicleType));
  EXPECT_EQ(vehicleTypes.size(), static_cast<std::size_t>(EnumCount<VehicleType>()));

  // Supplies of every type at several rarities.
  for (int type = 0; type < EnumCount<LevelSupplyType>(); ++type) {
    std::set<int> supplyRarities;
    for (const auto& s : g().allLevelSupplyList)
      if (ToInt(s.levelSupplyType) == type) supplyRarities.insert(ToInt(s.supplyRarity));
    EXPECT_GE(supplyRarities.size(), 3u) << "type " << type;
  }
}

TEST_F(ShippedContent, TheDrawPoolsImproveAlongTheirChain) {
  ASSERT_FALSE(g().drawPoolList.empty());
  // The share of 史诗 and above grows from pool to pool.
  float lastHigh = -1;
  for (const auto& pool : g().drawPoolList) {
    float high = 0;
    for (const auto& item : pool.drawItemList)
      if (ToInt(BaseRarity(item.itemRarity)) >= ToInt(ItemRarity::史诗)) high += item.drawRate;
    EXPECT_GT(high, lastHigh) << pool.drawPoolName;
    lastHigh = high;
  }
  EXPECT_FALSE(g().initDailyShopItemList.empty());
  EXPECT_FALSE(g().initDollarShopItemList.empty());
}

// Support equipment has no effect in battle: a draw picks a kind present at the rolled rarity
// with equal chance, so support weighs only where it exists.
TEST_F(ShippedContent, SupportEquipmentIsARareDrawInEveryPoolAndTheDailyShop) {
  auto supportShare = [this](const std::vector<DrawItem>& rates) {
    float share = 0;
    for (const DrawItem& item : rates) {
      std::set<EquipSlotType> kinds;
      for (const auto& e : g().allEquipList)
        if (e.equipRarity == item.itemRarity) kinds.insert(e.equipType);
      if (kinds.count(EquipSlotType::支援) != 0) share += item.drawRate / static_cast<float>(kinds.size());
    }
    return share;
  };
  EXPECT_LT(supportShare(g().randomArmamentRateList), 5.0f);
  for (const auto& pool : g().drawPoolList) EXPECT_LT(supportShare(pool.drawItemList), 10.0f) << pool.drawPoolName;
}

TEST_F(ShippedContent, ANewPlayerStartsWithDesignedSettings) {
  EXPECT_NE(g().initMoney, 999999);  // not the test value of a new asset
  EXPECT_GE(g().initMoney, g().drawPoolList.front().drawCost);
  EXPECT_FALSE(g().debugMode);
  EXPECT_FALSE(g().playerImmortal);
  EXPECT_TRUE(g().isCloseGuide) << "off until the guide's engine lands; the tutorial turns it on";
  EXPECT_EQ(g().aimMode, AimModeType::FixedCrosshair);
  EXPECT_EQ(g().initialVehicle.vehicleId, 1);
  EXPECT_EQ(g().allEquipList.front().equipType, g().initialVehicle.equipSlotList.front());
  EXPECT_GE(g().initialVehicle.defaultWeaponDataIdList.size(), 3u);  // two mounted, one for the warehouse lesson
}

TEST_F(ShippedContent, TheLayerMasksHoldTheLayersTheBattleUses) {
  using namespace StringManager;
  auto has = [](Ember::LayerMask mask, int layer) { return LayerMaskUtils::Includes(mask.bits, layer); };
  for (int layer : {buildingLayerIndex, enemyLayerIndex, enemyVehLayerIndex, missileEnemyLayerIndex, bombLayerIndex,
                    enemyWeaponLayerIndex, groundLayerIndex}) {
    EXPECT_TRUE(has(g().playerAimLayerMask, layer)) << layer;
    EXPECT_TRUE(has(g().bulletLayerMask, layer)) << layer;
  }
  EXPECT_TRUE(has(g().playerAimLayerMask, skyLayerIndex));  // the aim ray always finds a point
  // Projectiles never hit the player's own shots or the enemies' shells.
  for (int layer : {bulletLayerIndex, bulletEnemyLayerIndex, supportLayerIndex}) {
    EXPECT_FALSE(has(g().bulletLayerMask, layer)) << layer;
    EXPECT_FALSE(has(g().playerAimLayerMask, layer)) << layer;
  }
  EXPECT_TRUE(has(g().enemyInAirLayer, groundLayerIndex));
  EXPECT_FALSE(has(g().enemyInAirLayer, enemyLayerIndex));
}

// The design rules of docs/CONTENT.md that keep the economy in step with the campaign.
TEST_F(ShippedContent, VehiclesAndPricesRiseAlongTheirOrder) {
  auto treeCost = [](const VehicleData& v) {
    int sum = 0;
    for (const auto* list : {&v.vehicleWeaponUpCostList, &v.vehicleEquipUpCostList, &v.vehicleAttributeUpCostList})
      for (int cost : *list) sum += cost;
    return sum;
  };
  const auto& vehicles = g().allVehicleList;
  for (std::size_t i = 1; i < vehicles.size(); ++i) {
    const VehicleData& before = vehicles[i - 1];
    const VehicleData& v = vehicles[i];
    SCOPED_TRACE(v.vehicleName);
    // Development order follows the types: armoured cars first, missile vehicles last.
    EXPECT_GE(ToInt(v.vehicleType), ToInt(before.vehicleType));
    EXPECT_GT(v.vehicleHp, before.vehicleHp);
    EXPECT_GT(v.unlockDevelopPoint, before.unlockDevelopPoint);
    EXPECT_GT(treeCost(v), treeCost(before));
    EXPECT_EQ(v.fixPrice, v.vehicleHp);  // one gold per hit point
  }
  // The campaign's development points reach past the first half of the tree, not to its end.
  int campaignPoints = 0;
  for (const auto& chapter : g().FightAreaList)
    for (const auto& level : chapter.levelDataList) campaignPoints += level.passDevelopPoint;
  // The last definition only ends the development chain: no player owns it.
  int toOwnAll = 0;
  for (std::size_t i = 0; i + 1 < vehicles.size(); ++i)
    toOwnAll += vehicles[i].unlockDevelopPoint + treeCost(vehicles[i]);
  EXPECT_GT(campaignPoints, toOwnAll / 3);
  EXPECT_LT(campaignPoints, toOwnAll);

  // Prices climb with rarity, and draws get dearer along the pool chain.
  const auto& prices = g().armamentPriceList;
  for (std::size_t i = 1; i < prices.size(); ++i) {
    EXPECT_GT(ToInt(prices[i].rarity), ToInt(prices[i - 1].rarity));
    EXPECT_GT(prices[i].weaponPrice, prices[i - 1].weaponPrice);
    EXPECT_GT(prices[i].equipmentPrice, prices[i - 1].equipmentPrice);
  }
  const auto& pools = g().drawPoolList;
  for (std::size_t i = 1; i < pools.size(); ++i) EXPECT_GT(pools[i].drawCost, pools[i - 1].drawCost);
  for (std::size_t i = 0; i + 1 < pools.size(); ++i) EXPECT_GT(pools[i].upgradeDrawCount, 0) << pools[i].drawPoolName;
}

}  // namespace
}  // namespace Vesmark
