// The tutorial's persisted state and the six gates, stage by stage and with the guide off.
#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/SaveComponents.h"
#include "game/tutorial/NoviceManager.h"
#include "game/tutorial/TutorialComponents.h"
#include "tests/support/EngineFixture.h"

namespace Vesmark {
namespace {

using S = NoviceGuideState;

// Made before the engine, so it hears everything the engine says.
struct GatesLog {
  Ember::LogCapture log;
};

class NoviceGatesTest : protected GatesLog, public Ember::Testing::EngineFixture {
 protected:
  // The data service's template must load, or the gates would read the defaults every engine-less
  // caller shares, and a test's change to the configuration would reach the next test.
  NoviceGatesTest() : EngineFixture({.seed = 1, .contentDir = VESMARK_CONTENT_DIR}) {
    Ember::RegisterEngineComponents(Ember::ComponentRegistry::Global());
    RegisterSaveComponents(Ember::ComponentRegistry::Global());
    RegisterTutorialComponents(Ember::ComponentRegistry::Global());
    // The shipped guide is off until the guide engine lands; the gates are tested with it on.
    DataManager::GlobalData().isCloseGuide = false;
  }

  NoviceManager& Novice() {
    if (!novice) novice = engine.CreateObject("NoviceGuideManager")->AddComponent<NoviceManager>();
    return *novice;
  }

  NoviceManager* novice = nullptr;
};

// Per stage: CanSaveFight, CanSaveShop, CanSaveSundry, CanNextLevel, IsStartRecordTime, IsOpenSignPage.
struct GateRow {
  S stage;
  bool fight, shop, sundry, nextLevel, recordTime, signPage;
};

// One stage per line, read across as the table it is.
// clang-format off
const GateRow kRows[] = {
    {.stage = S::第一次战斗, .fight = false, .shop = false, .sundry = false, .nextLevel = false, .recordTime = false, .signPage = false},
    {.stage = S::解锁签到, .fight = false, .shop = false, .sundry = false, .nextLevel = false, .recordTime = false, .signPage = false},
    {.stage = S::解锁装备界面, .fight = false, .shop = false, .sundry = false, .nextLevel = false, .recordTime = false, .signPage = false},
    {.stage = S::第二次战斗, .fight = false, .shop = false, .sundry = false, .nextLevel = false, .recordTime = false, .signPage = false},
    {.stage = S::解锁挂机, .fight = false, .shop = false, .sundry = false, .nextLevel = false, .recordTime = true, .signPage = true},
    {.stage = S::第三次战斗, .fight = false, .shop = false, .sundry = true, .nextLevel = false, .recordTime = true, .signPage = true},
    {.stage = S::解锁商店, .fight = false, .shop = false, .sundry = true, .nextLevel = true, .recordTime = true, .signPage = true},
    {.stage = S::解锁载具界面, .fight = false, .shop = true, .sundry = true, .nextLevel = true, .recordTime = true, .signPage = true},
    {.stage = S::解锁挑战界面, .fight = true, .shop = true, .sundry = true, .nextLevel = true, .recordTime = true, .signPage = true},
    {.stage = S::引导结束, .fight = true, .shop = true, .sundry = true, .nextLevel = true, .recordTime = true, .signPage = true},
};
// clang-format on

TEST_F(NoviceGatesTest, EachGateOpensAfterItsStage) {
  NoviceManager& n = Novice();
  for (const GateRow& r : kRows) {
    n.noviceGuideState = r.stage;
    SCOPED_TRACE(static_cast<int>(r.stage));
    EXPECT_EQ(n.CanSaveFight(), r.fight);
    EXPECT_EQ(n.CanSaveShop(), r.shop);
    EXPECT_EQ(n.CanSaveSundry(), r.sundry);
    EXPECT_EQ(n.CanNextLevel(), r.nextLevel);
    EXPECT_EQ(n.IsStartRecordTime(), r.recordTime);
    EXPECT_EQ(n.IsOpenSignPage(), r.signPage);
  }
}

TEST_F(NoviceGatesTest, WithTheGuideOffEveryGateIsOpen) {
  DataManager::GlobalData().isCloseGuide = true;
  NoviceManager& n = Novice();
  EXPECT_FALSE(NoviceManager::isOpenNovice());
  n.noviceGuideState = S::第一次战斗;
  EXPECT_TRUE(n.CanSaveFight());
  EXPECT_TRUE(n.CanSaveShop());
  EXPECT_TRUE(n.CanSaveSundry());
  EXPECT_TRUE(n.CanNextLevel());
  EXPECT_TRUE(n.IsStartRecordTime());
  EXPECT_TRUE(n.IsOpenSignPage());
}

TEST_F(NoviceGatesTest, LoadDataTakesTheStageAndFlagsFromTheSavedState) {
  PlayerData& data = LivePlayerData();
  data.noviceGuideState = S::解锁载具界面;
  data.fixVehicleGuide = true;
  data.newVehicleGuide = false;
  data.unlockOffshore = true;
  NoviceManager& n = Novice();
  n.LoadData();
  EXPECT_EQ(n.noviceGuideState, S::解锁载具界面);
  EXPECT_TRUE(n.fixVehicleGuide);
  EXPECT_FALSE(n.newVehicleGuide);
  EXPECT_TRUE(n.unlockOffshore);
}

TEST_F(NoviceGatesTest, LoadDataDoesNothingWithTheGuideOff) {
  DataManager::GlobalData().isCloseGuide = true;
  LivePlayerData().noviceGuideState = S::解锁商店;
  LivePlayerData().unlockOffshore = true;
  NoviceManager& n = Novice();
  n.LoadData();
  EXPECT_EQ(n.noviceGuideState, S::第一次战斗);
  EXPECT_FALSE(n.unlockOffshore);
}

TEST_F(NoviceGatesTest, InitManagerStartsAtTheFirstStageEvenWithTheGuideOff) {
  DataManager::GlobalData().isCloseGuide = true;
  NoviceManager& n = Novice();
  n.noviceGuideState = S::解锁商店;
  n.InitManager();
  EXPECT_EQ(n.noviceGuideState, S::第一次战斗);
}

}  // namespace
}  // namespace Vesmark
