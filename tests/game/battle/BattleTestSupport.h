#pragma once
// The battle tests' pieces: the armament fixture's hub logged in as a new player (the real
// equipment manager, so the battle copies a real vehicle), a recording level manager, level flow
// and guide on the hub, a recording battle page below the UI root, and the shipped chapter-1 level
// scene loaded over it as the level flow will load it.
#include <string>
#include <vector>

#include "engine/content/SceneManager.h"
#include "game/battle/BattleComponents.h"
#include "game/battle/BattleViews.h"
#include "game/battle/FightManager.h"
#include "game/battle/PlayerVehicle.h"
#include "game/battle/PlayerWeapon.h"
#include "game/battle/UIPlayerInput.h"
#include "tests/game/armament/ArmamentTestSupport.h"

namespace Vesmark::Testing {

inline constexpr const char* kChapterOneScene = "Level Desert 1";

class RecordingGamePage : public Ember::Component, public IGameHud {
  EMBER_COMPONENT(RecordingGamePage)
 public:
  Journal* journal = nullptr;
  std::vector<std::string> tips;
  int killCount = -1, destroyCount = -1, immune = -1, hp = -1, maxHp = -1, hitMarkers = 0;
  std::vector<WeaponSlotView> slots;

  void Note(const std::string& what) {
    if (journal) journal->push_back("page." + what);
  }
  void InitGamePageUI() override { Note("Init"); }
  void UpdateGamePageUI(int curHp, int max, int immuneBombCount) override {
    Note("Update:" + std::to_string(curHp) + "/" + std::to_string(max) + "/" + std::to_string(immuneBombCount));
  }
  void UpdateVehicleHpBarUI(int curHp, int max) override {
    hp = curHp;
    maxHp = max;
  }
  void SetEnemyKillCount(int k) override { killCount = k; }
  void SetVehicleDestroyCount(int d) override { destroyCount = d; }
  void SetImmuneBombCount(int c) override { immune = c; }
  void PopFightInfoTip(const std::string& text) override { tips.push_back(text); }
  void BindWeaponSelectUI(const std::vector<WeaponSlotView>& weapons) override {
    slots = weapons;
    Note("Bind:" + std::to_string(weapons.size()));
  }
  // As the HUD does: the selection goes on to the vehicle.
  void SetCurWeaponIndex(int index) override {
    Note("Select:" + std::to_string(index));
    auto* fight = dynamic_cast<FightManager*>(GameManager::Instance()->fightManager.Get());
    if (fight && fight->PlayerVehicleGO()) fight->PlayerVehicleGO()->SetCurWeaponIndex(index);
  }
  void UpdateWeaponAmmo(int index, int ammoCur, int) override {
    if (index < static_cast<int>(slots.size())) slots[static_cast<std::size_t>(index)].ammoCur = ammoCur;
  }
  void SetWeaponAmmoFill(int, float) override {}
  void SetWeaponReloadFill(int, float) override {}
  void SetWeaponAmmoOut(int) override {}
  void ShowPlayerHitMarker() override { ++hitMarkers; }
};

class RecordingBattleFlow : public Ember::Component, public IBattleFlow {
  EMBER_COMPONENT(RecordingBattleFlow)
 public:
  Journal* journal = nullptr;
  int successes = 0, fails = 0;
  void EnterGameSceneSetting() override { journal->push_back("flow.EnterGameSceneSetting"); }
  void LevelSuccess() override { ++successes; }
  void LevelFail() override { ++fails; }
};

class BattleTest : public ArmamentTest {
 protected:
  BattleTest() {
    auto& registry = Ember::ComponentRegistry::Global();
    RegisterBattleComponents(registry);
    registry.Register<RecordingGamePage>();
    registry.Register<RecordingBattleFlow>();
    registry.Register<RecordingLevel>();
  }

  // The hub as the start scene builds it, logged in as a new player, with the level manager's
  // answers and the level flow recorded; the battle page under the UI root.
  void MakeHub() {
    Ember::Scene* scene = &engine.ActiveScene();
    Ember::GameObject* ui = engine.CreateUnbornObject(kUIRootObjectName, nullptr, scene);
    screens = ui->AddComponent<RecordingScreens>();
    page = engine.CreateUnbornObject("Game Page", ui, scene)->AddComponent<RecordingGamePage>();
    page->journal = &journal;
    engine.Birth(*ui);
    engine.KeepAcrossLoads(ui);
    Ember::GameObject* root = engine.CreateUnbornObject("GameManager", nullptr, scene);
    for (const char* name : {"ShopManager", "SundryManager"}) engine.CreateUnbornObject(name, root, scene);
    level = engine.CreateUnbornObject("LevelManager", root, scene)->AddComponent<RecordingLevel>();
    level->journal = &levelJournal;
    level->area = 0;
    level->level = 0;
    manager = engine.CreateUnbornObject("EquipmentManager", root, scene)->AddComponent<EquipmentManager>();
    Ember::GameObject* novice = engine.CreateUnbornObject(kGuideObjectName, root, scene);
    novice->AddComponent<NoviceManager>();
    guide = novice->AddComponent<RecordingGuide>();
    flow = root->AddComponent<RecordingBattleFlow>();
    flow->journal = &journal;
    hub = root->AddComponent<GameManager>();
    engine.Birth(*root);
  }

  // The chapter-1 scene loaded and started; the vehicle is made in the first frame.
  FightManager& EnterLevel() {
    EXPECT_TRUE(engine.Scenes().LoadScene(kChapterOneScene));
    Frames(2);
    fight = dynamic_cast<FightManager*>(hub->fightManager.Get());
    EXPECT_NE(fight, nullptr);
    return *fight;
  }
  PlayerVehicle& Vehicle() { return *fight->PlayerVehicleGO(); }

  RecordingGamePage* page = nullptr;
  RecordingBattleFlow* flow = nullptr;
  RecordingLevel* level = nullptr;
  FightManager* fight = nullptr;
  Journal levelJournal;
};

}  // namespace Vesmark::Testing
