#pragma once
// The hub of the start scene and of the whole run: it comes into being with the first load of
// "SC Start", keeps itself across loads, logs the player in once, runs the log-in clock, and
// owns the save sections through which every manager's state reaches the saved state, under the
// tutorial's gates. Also the three settings, quitting and the debug reset.
//
// Later copies of the hub (every reload of the start scene) remove themselves when created
// (Singleton). The five managers sit on the children "ShopManager", "EquipmentManager",
// "LevelManager", "SundryManager" and "NoviceGuideManager" and are reached through the
// interfaces of HubManagers.h; a child without its manager yet is skipped.
#include <string>

#include "engine/console/DeveloperConsole.h"
#include "engine/core/Clock.h"
#include "engine/core/Math.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "game/core/config/ConfigEnums.h"
#include "game/core/hub/HubManagers.h"
#include "game/foundation/base/Singleton.h"

namespace Vesmark {

class GameManager : public Singleton<GameManager> {
  EMBER_COMPONENT(GameManager)

 public:
  static constexpr int CN_ONE_DAY_Minutes = 1440;
  static constexpr int CN_ONE_HOUR_Minutes = 60;
  static constexpr int kTargetFrameRate = 60;

  // A manager component reached through its interface; reads as none once the component is gone.
  template <typename I>
  class ManagerLink {
   public:
    I* Get() const { return owner_ ? manager_ : nullptr; }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Set(Ember::Component* owner, I* manager) {
      owner_ = owner;
      manager_ = manager;
    }

   private:
    Ember::Ref<Ember::Component> owner_;
    I* manager_ = nullptr;
  };

  bool isLog = false;
  // Whether the log-in took the new player's path (the run's report shows it).
  bool firstRunAtLogIn = false;
  ManagerLink<IShopManager> shopManager;
  ManagerLink<IEquipmentManager> equipmentManager;
  ManagerLink<ILevelManager> levelManager;
  ManagerLink<ISundryManager> sundryManager;
  ManagerLink<INoviceManager> noviceManager;
  // The battle of the loaded level scene; none outside a level.
  ManagerLink<IFightManager> fightManager;
  Ember::Color originBackGroundColor;  // taken on entering a level scene

  // The component on the hub's child `childName` that implements I; none before the hub or the
  // manager's module exists.
  template <typename I>
  static I* FindManager(const char* childName) {
    GameManager* hub = Instance();
    Ember::GameObject* child = hub ? hub->GetGameObject().Find(childName) : nullptr;
    return child ? child->GetComponent<I>() : nullptr;
  }

  // Log-in (run once per run by Register).
  void GameLogIn();

  // Clock.
  void SaveLogTimeData();
  void ReSaveLogTimeData();
  int GetHangUpSpanMinutes() const;
  bool IsRefreshDailyShop();
  void RefreshDailyShop();
  static int GetSubDays(const Ember::DateTime& start, const Ember::DateTime& end);
  static int GetSubMinutes(const Ember::DateTime& start, const Ember::DateTime& end);
  static int GetSubSeconds(const Ember::DateTime& start, const Ember::DateTime& end);
  static std::string GetNextDayMidnightSpan();
  static std::string ConvertMinToHM(int totalMinutes);
  static std::string GetCurTimeString();

  // Save sections: each copies its managers' state into the saved state; `openNovice` asks the
  // tutorial's gate first (a closed gate skips the copy and the write); `isSave` writes the file.
  void SaveShopData(bool isSave, bool openNovice);
  void SaveFightData(bool isSave, bool openNovice);
  void SaveSundryData(bool isSave, bool openNovice);
  // The ordinary save point: the shop and fight sections under their gates, then the file.
  void SaveGameData();
  // The tutorial's save: every section ungated, then the stage and the three guide flags.
  void SaveNoviceGuideData(bool isSave);
  static void WriteSaveFile();
  static void SaveCurrency();

  // Settings.
  void SetHasSound(bool has, bool isSave);
  void SetHasHaptic(bool has, bool isSave);
  void SetHasGreenScreen(bool has);
  bool EnableGreenScreen() const { return enableGreenScreen; }
  void SetEnableGreenScreen(bool value);

  // Starting a level. The two start buttons refuse with a tip when the current vehicle has no
  // weapon (asked first) or no hit points left.
  void OnClickStartMainLvBtn();
  void EnterCurrentMainLevel(bool isSave);
  void OnClickStartChallengeLvGameBtn();
  void EnterCurChallengeLevel();
  // A level scene starts: the settings applied again without saving.
  void EnterGameSceneSetting();

  // The end of a level, called once per event by the battle manager and the popups.
  void LevelSuccess();
  void LevelFail();
  void ContinueCurrentLevel();
  void CloseGameInteract();

  // Leaving a level.
  void BackToStartSceneInPass();
  void BackToStartSceneInFail();
  void BackToStartSceneInGame();
  // The battle's hit points carried back to the owned vehicle, under the tutorial's fight gate.
  void SavePlayerVehicleData();
  // Every owned vehicle but the one in battle is wrecked.
  bool IsAllVehicleDestroy();

  // Analytics.
  void LevelSuccessDoPoint();
  void LevelFailedDoPoint();
  static void SpendGoldCoinDoPoint(int place, int money);
  // The five texts of a victory or defeat report: the main, challenge or endless level id (the
  // other kinds "0") and the analytics ids of the weapons in the three battle slots.
  struct LevelPoint {
    std::string mainLevelId = "0";
    std::string challengeLvId = "0";
    std::string weaponIds[3] = {"0", "0", "0"};
  };
  LevelPoint CurrentLevelPoint();
  static int GoldCostPlaceId(int place);

  // Lookups for cards and popups. The card colour of a rarity: GlobalData::itemRarityColorArray at
  // its value; clear, with one line, when the list has no entry for it.
  static Ember::Color GetRarityColor(ItemRarity rarity);
  static std::string GetRarityHtmlColor(ItemRarity rarity);
  static std::string GetWeaponTypeTagSprite(int slotType);
  static std::string GetEquipTypeTagSprite(int slotType);

  void OpenQuitPage();
  // Writes the file and ends the app.
  void QuitGame();
  // The UI root's object, found by name; it registers before the hub.
  static constexpr const char* kUIRootName = "UIGame";
  // Shown at the log-in when the save cannot be written this run.
  static constexpr const char* kCannotSaveTip = "存档无法写入，本次游戏进度不会保存";
  // Debug: deletes the save, starts this run over as a new player (the managers, the tutorial's
  // stage and flags, and the sound, haptics and quality settings applied again from the emptied
  // save), reloads the start scene through the campaign manager and closes the battle tab's
  // popups.
  void OnClickResetGameBtn();

  // The developer console, made on first use and kept for the run.
  static Ember::DeveloperConsole* Console();

  // The gates as the hub asks them; a missing tutorial manager counts as the guide switched off.
  bool CanSaveShop() const;
  bool CanSaveFight() const;
  bool CanSaveSundry() const;
  bool IsStartRecordTime() const;

 protected:
  void Register() override;
  // The back key opens the quit dialog, in every scene and also during a battle.
  void Update() override;

 private:
  void FindManagers();
  // The UI root of the loaded scenes; none before it exists.
  IUIRoot* UIRoot() const;
  // The two start buttons' refusals, each shown as a tip.
  bool CanStartLevel();
  void CompleteAllTweens();

  bool enableGreenScreen = false;
  static inline Ember::Ref<Ember::DeveloperConsole> console;
};

}  // namespace Vesmark
