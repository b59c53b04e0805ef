// The content we ship: it reads without a problem, passes the validator, and keeps the design
// rules of docs/CONTENT.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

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
  EXPECT_EQ(report.documents, 4);
  EXPECT_GE(report.scenes, 3);
  EXPECT_GE(report.templates, 4);
  EXPECT_EQ(report.weapons, static_cast<int>(g().allWeaponList.size()));
  EXPECT_EQ(report.levels, 42);
  EXPECT_EQ(report.challengeLevels, 12);
  // The level scenes come with the battle; until then they count as not yet present.
  EXPECT_GE(report.referencesNotYetPresent, 42 + 12 + 1);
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
  bool namesLevelScene = std::any_of(report.problems.begin(), report.problems.end(), [](const ContentProblem& p) {
    return p.field == "FightAreaList[0].levelDataList[0].levelSceneName" &&
           p.message.find("no such scene") != std::string::npos;
  });
  EXPECT_TRUE(namesLevelScene);
}

TEST_F(ShippedContent, TheCampaignHasSevenChaptersOfSixLevelsWithRisingRewards) {
  ASSERT_EQ(g().FightAreaList.size(), 7u);
  int lastGold = 0, lastPoints = 0;
  std::set<std::string> scenes;
  for (const auto& chapter : g().FightAreaList) {
    ASSERT_EQ(chapter.levelDataList.size(), 6u) << chapter.fightAreaName;
    int gold = 0, points = 0, previousGold = 0;
    for (const auto& level : chapter.levelDataList) {
      EXPECT_GT(level.passGoldCoin, previousGold) << level.levelName;  // each level pays more than the last
      previousGold = level.passGoldCoin;
      gold += level.passGoldCoin;
      points += level.passDevelopPoint;
      scenes.insert(level.levelSceneName);
    }
    // Each chapter pays more gold and development points than the one before.
    EXPECT_GT(gold, lastGold) << chapter.fightAreaName;
    EXPECT_GT(points, lastPoints) << chapter.fightAreaName;
    lastGold = gold;
    lastPoints = points;
  }
  EXPECT_LT(scenes.size(), 42u);  // levels share scenes with different difficulty lists
  ASSERT_EQ(g().ChallengeAreaList.size(), 4u);
  for (const auto& area : g().ChallengeAreaList) EXPECT_EQ(area.levelDataList.size(), 3u);
  EXPECT_FALSE(g().endlessBonusList.empty());
  EXPECT_FALSE(g().loopEndlessBonus.empty());
  EXPECT_EQ(g().chapterBonusList.size(), 7u);
  EXPECT_GE(g().logWeekBonusList.size(), 1u);
}

TEST_F(ShippedContent, TheArmouryCoversEveryTypeSizeAndRarity) {
  ASSERT_GE(g().allWeaponList.size(), 24u);
  std::set<int> types, sizes, rarities;
  for (const auto& w : g().allWeaponList) {
    types.insert(ToInt(w.weaponType));
    sizes.insert(ToInt(w.weaponSlotType));
    rarities.insert(ToInt(w.weaponRarity));
    EXPECT_FALSE(w.upgradeWeaponItemList.empty()) << w.weaponName;
  }
  EXPECT_EQ(types.size(), static_cast<std::size_t>(EnumCount<WeaponType>()));
  EXPECT_EQ(sizes.size(), static_cast<std::size_t>(EnumCount<WeaponSlotType>()));
  EXPECT_EQ(rarities, (std::set<int>{0, 1, 2, 3, 4}));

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
  const std::pair<UpgradeType, float> firstStep[] = {
      {UpgradeType::威力, 6},      {UpgradeType::射速, 4},     {UpgradeType::精度, 5},
      {UpgradeType::弹匣容量, 10}, {UpgradeType::伤害范围, 5}, {UpgradeType::弹丸数量, 6},
  };
  for (const auto& w : g().allWeaponList)
    for (const auto& line : w.upgradeWeaponItemList) {
      SCOPED_TRACE(w.weaponName);
      EXPECT_EQ(line.upgradeEffectValue, 0) << EnumName(line.upgradeItemType);
      for (const auto& [type, percent] : firstStep)
        if (type == line.upgradeItemType)
          EXPECT_FLOAT_EQ(line.upgradeEffectPercent, percent * (1 + ToInt(w.weaponRarity) / 4.0f)) << EnumName(type);
    }

  ASSERT_GE(g().allVehicleList.size(), 8u);
  std::set<int> vehicleTypes;
  for (const auto& v : g().allVehicleList) vehicleTypes.insert(ToInt(v.vehicleType));
  EXPECT_EQ(vehicleTypes.size(), 4u);
  ASSERT_EQ(g().allFragmentList.size(), 6u);

  // Supplies of every type at several rarities.
  for (int type = 0; type < EnumCount<LevelSupplyType>(); ++type) {
    std::set<int> supplyRarities;
    for (const auto& s : g().allLevelSupplyList)
      if (ToInt(s.levelSupplyType) == type) supplyRarities.insert(ToInt(s.supplyRarity));
    EXPECT_GE(supplyRarities.size(), 3u) << "type " << type;
  }
}

TEST_F(ShippedContent, TheDrawPoolsImproveAlongTheirChain) {
  ASSERT_GE(g().drawPoolList.size(), 2u);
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
  EXPECT_EQ(g().armamentPriceList.size(), 5u);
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
  EXPECT_EQ(g().itemRarityColorArray.size(), 11u);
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
