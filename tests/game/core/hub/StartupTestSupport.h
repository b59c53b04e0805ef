#pragma once
// The start-up tests' pieces: an engine on the shipped content, the game's save file open in a
// fresh folder, a clock the test sets, and a hub object built the way "SC Start" builds it, with
// recording stand-ins for the four managers that land later and the real tutorial manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "game/armament/ArmamentComponents.h"
#include "game/battle/BattleComponents.h"
#include "game/core/hub/GameClock.h"
#include "game/core/hub/GameManager.h"
#include "game/core/hub/HubComponents.h"
#include "game/core/hub/HubManagers.h"
#include "game/core/hub/StartupReport.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/PlayerVehicleData.h"
#include "game/core/save/SaveComponents.h"
#include "game/core/save/SaveManager.h"
#include "game/foundation/audio/AudioManagerComponents.h"
#include "game/foundation/device/DeviceComponents.h"
#include "game/shop/ShopComponents.h"
#include "game/tutorial/NoviceManager.h"
#include "game/tutorial/TutorialComponents.h"
#include "tests/game/core/save/SaveTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace Vesmark::Testing {

using Journal = std::vector<std::string>;

// Each stand-in journals every call and leaves a mark in the saved state when it copies its
// section, so a test sees both the order of the calls and what reached the state.
class RecordingShop : public Ember::Component, public IShopManager {
  EMBER_COMPONENT(RecordingShop)
 public:
  Journal* journal = nullptr;
  void InitManager() override { journal->push_back("shop.Init"); }
  void LoadData() override { journal->push_back("shop.Load"); }
  void CopyShopSection(PlayerData& data) const override {
    journal->push_back("shop.Copy");
    data.curTotalDrawCount = 11;
  }
  void RefreshDailyShop() override { journal->push_back("shop.Refresh"); }
  void AddRefreshTimer(float seconds) override {
    journal->push_back("shop.Timer:" + std::to_string(static_cast<int>(seconds)));
  }
};

class RecordingEquipment : public Ember::Component, public IEquipmentManager {
  EMBER_COMPONENT(RecordingEquipment)
 public:
  Journal* journal = nullptr;
  void InitManager() override { journal->push_back("equip.Init"); }
  void LoadData() override { journal->push_back("equip.Load"); }
  void CopyArmamentSection(PlayerData& data) const override {
    journal->push_back("equip.Copy");
    data.currentVehicleIndex = 2;
  }
  // The owned vehicles, the first the current one.
  std::vector<PlayerVehicleData> owned;
  bool hasWeapon = true;
  static constexpr int kFullHp = 100;
  bool GetIsEquipWeapon() const override { return hasWeapon; }
  PlayerVehicleData GetCurrentVehicleData() const override { return owned.empty() ? PlayerVehicleData{} : owned[0]; }
  const std::vector<PlayerVehicleData>& OwnedVehicles() const override { return owned; }
  void SetOwnedVehicleData(const PlayerVehicleData& vehicle) override {
    journal->push_back("equip.Store:" + std::to_string(vehicle.vehicleDataId) + "=" + std::to_string(vehicle.curHp));
    for (PlayerVehicleData& v : owned)
      if (v.vehicleDataId == vehicle.vehicleDataId) v = vehicle;
  }
  void RecoveryAllVehicleAllHp() override {
    journal->push_back("equip.RepairAll");
    for (PlayerVehicleData& v : owned) v.curHp = kFullHp;
  }
};

class RecordingLevel : public Ember::Component, public ILevelManager {
  EMBER_COMPONENT(RecordingLevel)
 public:
  Journal* journal = nullptr;
  int area = 2;  // 0-based
  int level = 4;
  LevelType levelType = LevelType::主线关卡;
  std::vector<LevelDifficulty> difficulties;
  void InitManager() override { journal->push_back("level.Init"); }
  void LoadData() override { journal->push_back("level.Load"); }
  int CurrentAreaIndex() const override { return area; }
  int CurrentLevelIndex() const override { return level; }
  void CopyChallengeAreas(PlayerData& data) const override {
    journal->push_back("level.CopyChallenge");
    data.challengeLevelAreaList.assign(3, ChallengeLevelArea{});
  }
  void SetCurrentLevelIndex(int index) override { level = index; }
  LevelType CurLevelType() const override { return levelType; }
  int CurChallengeAreaIndex() const override { return 0; }
  const FightAreaData* GetCurrentAreaData() const override { return nullptr; }
  const LevelData* GetCurrentLevelData() const override { return nullptr; }
  const ChallengeLevelData* GetCurChallengeLvData() const override { return nullptr; }
  std::string GetCurrentLevelName() const override { return "name"; }
  std::string GetCurrentLevelIdName() const override {
    return std::to_string(area + 1) + "-" + std::to_string(level + 1);
  }
  bool GetNextLevelIsNewArea() const override { return false; }
  void PassCurMainLevel() override { journal->push_back("level.PassMain"); }
  void PassCurChallengeLevel() override { journal->push_back("level.PassChallenge"); }
  void LoadStartScene() override { journal->push_back("level.LoadStart"); }
  void LoadCurrentMainLvScene() override { journal->push_back("level.LoadMain"); }
  void LoadCurChallengeScene() override { journal->push_back("level.LoadChallenge"); }
  void LoadEndlessScene() override { journal->push_back("level.LoadEndless"); }
  const std::vector<LevelDifficulty>* GetCurLvDifficultyList() const override { return &difficulties; }
};

class RecordingSundry : public Ember::Component, public ISundryManager {
  EMBER_COMPONENT(RecordingSundry)
 public:
  Journal* journal = nullptr;
  void InitManager() override { journal->push_back("sundry.Init"); }
  void LoadData() override { journal->push_back("sundry.Load"); }
  void CopySundrySection(PlayerData& data) const override {
    journal->push_back("sundry.Copy");
    data.curOffshoreCoin = 33;
  }
  void AddHangUpIncome(int minutes) override { journal->push_back("sundry.HangUp:" + std::to_string(minutes)); }
  void StartNewSignInWeek() override { journal->push_back("sundry.NewWeek"); }
  void AddOffshoreCoin(int coin) override { journal->push_back("sundry.Offshore:" + std::to_string(coin)); }
};

inline Ember::DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return {y, mo, d, h, mi, s, 0}; }
inline TIME Stamp(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return TIME(y, mo, d, h, mi, s); }

// The data folder, the file system the save keeps and the log: made before the engine and gone
// after it, since the engine's teardown may still reach the save.
struct StartupFiles {
  TempDataDir dir;
  FaultyFs fs;
  Ember::LogCapture log;
  SaveManager save{fs, dir.Path()};
};

class StartupTest : protected StartupFiles, public Ember::Testing::EngineFixture {
 protected:
  StartupTest() : EngineFixture({.seed = 3, .contentDir = VESMARK_CONTENT_DIR}), clockScope(clock) {
    auto& registry = Ember::ComponentRegistry::Global();
    Ember::RegisterEngineComponents(registry);
    RegisterSaveComponents(registry);
    RegisterHubComponents(registry);
    RegisterAudioManagerComponents(registry);  // the log-in applies the settings to these services
    RegisterDeviceComponents(registry);
    RegisterTutorialComponents(registry);
    RegisterArmamentComponents(registry);  // the shipped start scene carries the equipment manager
    RegisterShopComponents(registry);      // and the shop and daily-reward managers
    RegisterBattleComponents(registry);    // and, on the hub, the battle's way into the level flow
    // The shipped guide is off until the guide engine lands; these tests are about its gates.
    DataManager::GlobalData().isCloseGuide = false;
  }
  ~StartupTest() override { LivePlayerData() = PlayerData{}; }

  const GlobalData& Config() { return DataManager::GlobalData(); }

  // A save of a returning player, written to the file and then dropped from memory, as a
  // previous run would leave it.
  void WriteReturningSave(NoviceGuideState stage, TIME first, TIME logIn, int week = 1, int day = 1) {
    PlayerData& data = LivePlayerData();
    data = PlayerData{};
    data.Reset(DataManager::GlobalData());
    data.isFirstEnterGame = false;
    data.firstLogInTime = first;
    data.lastLogInTime = first;
    data.logInTime = logIn;
    data.curWeekID = week;
    data.curDayID = day;
    data.goldCoin = 4321;
    data.noviceGuideState = stage;
    ASSERT_TRUE(data.Save());
    data = PlayerData{};
  }

  // The hub with its five children, born together as a scene load does. `withManagers` false
  // leaves the four later managers' children empty, as the shipped start scene has them today.
  GameManager* MakeHub(bool withManagers = true) {
    Ember::Scene* scene = &engine.ActiveScene();
    Ember::GameObject* root = engine.CreateUnbornObject("GameManager", nullptr, scene);
    auto child = [&](const char* name) { return engine.CreateUnbornObject(name, root, scene); };
    Ember::GameObject* shopGo = child("ShopManager");
    Ember::GameObject* equipGo = child("EquipmentManager");
    Ember::GameObject* levelGo = child("LevelManager");
    Ember::GameObject* sundryGo = child("SundryManager");
    Ember::GameObject* noviceGo = child("NoviceGuideManager");
    if (withManagers) {
      shopGo->AddComponent<RecordingShop>()->journal = &journal;
      equipGo->AddComponent<RecordingEquipment>()->journal = &journal;
      levelGo->AddComponent<RecordingLevel>()->journal = &journal;
      sundryGo->AddComponent<RecordingSundry>()->journal = &journal;
    }
    noviceGo->AddComponent<NoviceManager>();
    GameManager* hub = root->AddComponent<GameManager>();
    engine.Birth(*root);
    return hub;
  }

  NoviceManager& Novice(GameManager& hub) { return *dynamic_cast<NoviceManager*>(hub.noviceManager.Get()); }

  Ember::ManualClock clock{At(2026, 3, 10, 9, 30, 0)};
  GameClock::ScopedSource clockScope;
};

}  // namespace Vesmark::Testing
