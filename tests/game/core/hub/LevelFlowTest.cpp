// The hub's level flow against recording managers: the start button's refusals and their tips,
// the battle damage carried back under the tutorial's fight gate, and the chapter restart when
// every vehicle is wrecked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/config/PrefabCategory.h"
#include "game/core/hub/HubManagers.h"
#include "game/core/save/PlayerVehicleData.h"
#include "tests/game/core/hub/StartupTestSupport.h"

namespace Vesmark::Testing {
namespace {

using S = NoviceGuideState;

// The UI root as the hub sees it: the tips it was asked to show.
class RecordingUIRoot : public Ember::Component, public IUIRoot {
  EMBER_COMPONENT(RecordingUIRoot)
 public:
  std::vector<std::string> tips;
  void OpenQuitPage() override {}
  void PopInfoTip(const std::string& text) override { tips.push_back(text); }
  void PopNotifyInfoTip(const std::string& text) override { tips.push_back(text); }
  void CloseBattlePageSonPages() override {}
  IGamePage* GamePage() override { return nullptr; }
};

// The battle's copy of the current vehicle, as a level scene's battle manager would hold it.
class StubFight : public Ember::Component, public IFightManager {
  EMBER_COMPONENT(StubFight)
 public:
  PlayerVehicleData vehicle;
  PlayerVehicleData& CurrentVehicleData() override { return vehicle; }
  void StopPlayerVehicle() override {}
  void CloseImpulse() override {}
  void CloseFire() override {}
  void IgnoreEnemyPhysic(bool) override {}
  const LevelSupplyData* RollReviveBuff() override { return nullptr; }
  void Revive() override {}
  int EndlessGoldCoin() const override { return 0; }
  int EndlessDevelopPoint() const override { return 0; }
  bool IsGameOver() const override { return false; }
  void SetIsGameOver(bool) override {}
  void SetIsEnemyAlerted(bool) override {}
  void SetIsGamePaused(bool) override {}
  int CurrentVehicleHp() const override { return vehicle.curHp; }
  void SetCurrentVehicleHp(int value) override { vehicle.curHp = value; }
};

PlayerVehicleData Vehicle(int id, int hp) {
  PlayerVehicleData v;
  v.vehicleDataId = id;
  v.curHp = hp;
  return v;
}

class LevelFlowTest : public StartupTest {
 protected:
  GameManager& Hub(S stage, std::vector<PlayerVehicleData> owned) {
    WriteReturningSave(stage, Stamp(2026, 3, 1), Stamp(2026, 3, 10, 9, 30));
    ui = engine.CreateObject("UIGame")->AddComponent<RecordingUIRoot>();
    GameManager* hub = MakeHub();
    equipment = hub->GetGameObject().Find("EquipmentManager")->GetComponent<RecordingEquipment>();
    level = hub->GetGameObject().Find("LevelManager")->GetComponent<RecordingLevel>();
    equipment->owned = std::move(owned);
    fight = engine.CreateObject("Battle")->AddComponent<StubFight>();
    hub->fightManager.Set(fight, fight);
    journal.clear();
    return *hub;
  }

  // The next case makes its own hub and UI root; the singleton rule would drop a second one.
  void DropHub(GameManager& hub) {
    hub.fightManager.Set(nullptr, nullptr);
    engine.DestroyImmediate(&hub.GetGameObject());
    engine.DestroyImmediate(&ui->GetGameObject());
    Frames(1);
  }

  RecordingUIRoot* ui = nullptr;
  RecordingEquipment* equipment = nullptr;
  RecordingLevel* level = nullptr;
  StubFight* fight = nullptr;
};

struct RefusalCase {
  const char* name;
  bool hasWeapon;
  int hp;
  std::string tip;  // empty: the level loads
};

TEST_F(LevelFlowTest, TheStartButtonRefusesAWeaponlessOrWreckedVehicleWithItsTip) {
  const PrefabCategory& texts = DataManager::PrefabCategory();
  const RefusalCase cases[] = {
      {.name = "armed and whole", .hasWeapon = true, .hp = 50, .tip = ""},
      {.name = "no weapon", .hasWeapon = false, .hp = 50, .tip = texts.firstEquipWeaponTip},
      // the weapon is asked first
      {.name = "no weapon and wrecked", .hasWeapon = false, .hp = 0, .tip = texts.firstEquipWeaponTip},
      {.name = "wrecked", .hasWeapon = true, .hp = 0, .tip = texts.vehicleDestroyedTip},
      {.name = "below zero", .hasWeapon = true, .hp = -5, .tip = texts.vehicleDestroyedTip},
  };
  for (const RefusalCase& row : cases) {
    SCOPED_TRACE(row.name);
    GameManager& hub = Hub(S::引导结束, {Vehicle(1, row.hp)});
    equipment->hasWeapon = row.hasWeapon;
    hub.OnClickStartMainLvBtn();
    const bool loaded = std::count(journal.begin(), journal.end(), "level.LoadMain") == 1;
    EXPECT_EQ(loaded, row.tip.empty());
    EXPECT_EQ(ui->tips, row.tip.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.tip});
    DropHub(hub);
  }
}

TEST_F(LevelFlowTest, TheChallengeStartButtonRefusesTheSameWayAndPicksTheEndlessScene) {
  GameManager& hub = Hub(S::引导结束, {Vehicle(1, 0)});
  hub.OnClickStartChallengeLvGameBtn();
  EXPECT_EQ(ui->tips, std::vector<std::string>{DataManager::PrefabCategory().vehicleDestroyedTip});
  equipment->owned[0].curHp = 10;
  level->levelType = LevelType::无尽挑战;
  hub.OnClickStartChallengeLvGameBtn();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "level.LoadEndless"), 1);
}

TEST_F(LevelFlowTest, BattleDamageIsCarriedBackOnlyThroughAnOpenFightGateAndNeverBelowZero) {
  // Early tutorial: the gate is closed and the owned vehicle keeps its hit points.
  GameManager& early = Hub(S::第一次战斗, {Vehicle(1, 80), Vehicle(2, 60)});
  fight->vehicle = Vehicle(1, 30);
  early.SavePlayerVehicleData();
  EXPECT_EQ(equipment->owned[0].curHp, 80);
  DropHub(early);

  GameManager& hub = Hub(S::引导结束, {Vehicle(1, 80), Vehicle(2, 60)});
  fight->vehicle = Vehicle(2, -12);
  hub.SavePlayerVehicleData();
  EXPECT_EQ(equipment->owned[1].curHp, 0);   // the battle's copy went below zero
  EXPECT_EQ(equipment->owned[0].curHp, 80);  // only the vehicle in battle changes
}

TEST_F(LevelFlowTest, OnlyTheVehicleInBattleLeftWithHitPointsCountsAsEveryVehicleWrecked) {
  GameManager& hub = Hub(S::引导结束, {Vehicle(1, 0), Vehicle(2, 40), Vehicle(3, 0)});
  fight->vehicle = Vehicle(2, 40);
  EXPECT_TRUE(hub.IsAllVehicleDestroy());
  equipment->owned[2].curHp = 1;
  EXPECT_FALSE(hub.IsAllVehicleDestroy());
}

struct RestartCase {
  const char* name;
  int passAreaCount, passLevelCount, area, level;
  int battleHp;
  int expectedLevel, expectedPassLevelCount;
  bool repaired;
};

TEST_F(LevelFlowTest, LeavingALostLevelWithEveryVehicleWreckedRestartsTheChapter) {
  const RestartCase cases[] = {
      {.name = "frontier chapter, level 5 reached",
       .passAreaCount = 1,
       .passLevelCount = 5,
       .area = 1,
       .level = 4,
       .battleHp = 0,
       .expectedLevel = 0,
       .expectedPassLevelCount = 0,
       .repaired = true},
      // a chapter already passed restarts; the frontier keeps its progress
      {.name = "passed chapter",
       .passAreaCount = 2,
       .passLevelCount = 3,
       .area = 0,
       .level = 4,
       .battleHp = 0,
       .expectedLevel = 0,
       .expectedPassLevelCount = 3,
       .repaired = true},
      {.name = "a vehicle left",
       .passAreaCount = 1,
       .passLevelCount = 5,
       .area = 1,
       .level = 4,
       .battleHp = 20,
       .expectedLevel = 4,
       .expectedPassLevelCount = 5,
       .repaired = false},
  };
  for (const RestartCase& row : cases) {
    SCOPED_TRACE(row.name);
    GameManager& hub = Hub(S::引导结束, {Vehicle(1, 100), Vehicle(2, 0)});
    LivePlayerData().passAreaCount = row.passAreaCount;
    LivePlayerData().passLevelCount = row.passLevelCount;
    level->area = row.area;
    level->level = row.level;
    equipment->owned[0].curHp = 0;  // wrecked before this battle's damage comes back
    fight->vehicle = Vehicle(1, row.battleHp);
    hub.BackToStartSceneInFail();
    EXPECT_EQ(level->level, row.expectedLevel);
    EXPECT_EQ(LivePlayerData().passLevelCount, row.expectedPassLevelCount);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "equip.RepairAll"), row.repaired ? 1 : 0);
    EXPECT_EQ(journal.back(), "level.LoadStart");
    EXPECT_EQ(LivePlayerData().currentLevelID, row.expectedLevel + 1);  // the fight section was saved
    DropHub(hub);
  }
}

}  // namespace
}  // namespace Vesmark::Testing
