#pragma once
// What the hub (GameManager) asks of the five managers on its child objects. The managers live in
// modules above this one (shop, armament, campaign, daily rewards, tutorial), so the hub reaches
// each through the interface its component implements: it finds the child by name and takes the
// first component that implements the interface. Until a manager's module lands, its child
// carries nothing and the hub skips that manager's calls; tests put recording managers there.
//
// Each "Copy…" call writes the manager's part of a save section into the live saved state; the
// hub decides when, and under which tutorial gate.
#include <string>
#include <vector>

#include "game/core/config/ConfigEnums.h"
#include "game/core/config/FightAreaData.h"
#include "game/core/save/NoviceGuideState.h"

namespace Vesmark {

struct ChallengeLevelData;
struct FightAreaData;
struct LevelData;
struct LevelSupplyData;
struct PlayerData;
struct PlayerVehicleData;

// "ShopManager": lucky draws, the daily shop, the coin shop.
class IShopManager {
 public:
  virtual ~IShopManager() = default;
  virtual void InitManager() = 0;  // a new player
  virtual void LoadData() = 0;     // a returning player, from the saved state
  // Draw pool id, the total, small and big draw counters, and new lists of the gift bags, the
  // daily-shop offers and the coin-shop entries.
  virtual void CopyShopSection(PlayerData& data) const = 0;
  virtual void RefreshDailyShop() = 0;
  // Advances the daily shop's refresh timer by real time spent away.
  virtual void AddRefreshTimer(float seconds) = 0;
};

// "EquipmentManager": owned vehicles, weapons, equipment and fragments.
class IEquipmentManager {
 public:
  virtual ~IEquipmentManager() = default;
  virtual void InitManager() = 0;
  virtual void LoadData() = 0;
  // currentVehicleIndex and new lists of the owned vehicles, warehouse weapons, warehouse
  // equipment and fragments.
  virtual void CopyArmamentSection(PlayerData& data) const = 0;
  // Whether the current vehicle has a weapon mounted.
  virtual bool GetIsEquipWeapon() const = 0;
  // A copy of the current vehicle's record; one without a definition (vehicleData none, curHp 0)
  // while the player owns no vehicle.
  virtual PlayerVehicleData GetCurrentVehicleData() const = 0;
  virtual const std::vector<PlayerVehicleData>& OwnedVehicles() const = 0;
  // Puts `vehicle` in place of the owned record with its vehicleDataId.
  virtual void SetOwnedVehicleData(const PlayerVehicleData& vehicle) = 0;
  // Every owned vehicle back to full hit points.
  virtual void RecoveryAllVehicleAllHp() = 0;
};

// "LevelManager": the campaign position and the challenge areas.
class ILevelManager {
 public:
  virtual ~ILevelManager() = default;
  virtual void InitManager() = 0;
  virtual void LoadData() = 0;
  // 0-based; the saved state keeps them 1-based.
  virtual int CurrentAreaIndex() const = 0;
  virtual int CurrentLevelIndex() const = 0;
  // A new list holding the challenge areas.
  virtual void CopyChallengeAreas(PlayerData& data) const = 0;
  // Clamped into the current chapter.
  virtual void SetCurrentLevelIndex(int index) = 0;
  virtual LevelType CurLevelType() const = 0;
  virtual int CurChallengeAreaIndex() const = 0;
  // None when the configuration has no such chapter or level.
  virtual const FightAreaData* GetCurrentAreaData() const = 0;
  virtual const LevelData* GetCurrentLevelData() const = 0;
  virtual const ChallengeLevelData* GetCurChallengeLvData() const = 0;
  virtual std::string GetCurrentLevelName() const = 0;
  virtual std::string GetCurrentLevelIdName() const = 0;
  virtual bool GetNextLevelIsNewArea() const = 0;
  // Progress; each saves the campaign under the tutorial's gate.
  virtual void PassCurMainLevel() = 0;
  virtual void PassCurChallengeLevel() = 0;
  // Scene loads behind the load page; a request while one runs is dropped.
  virtual void LoadStartScene() = 0;
  virtual void LoadCurrentMainLvScene() = 0;
  virtual void LoadCurChallengeScene() = 0;
  virtual void LoadEndlessScene() = 0;
  // The difficulty entries the battle adds to the enemies; none outside a campaign or challenge
  // level.
  virtual const std::vector<LevelDifficulty>* GetCurLvDifficultyList() const = 0;
};

// "SundryManager": sign-in calendar, offshore account, idle income, chapter bonus.
class ISundryManager {
 public:
  virtual ~ISundryManager() = default;
  virtual void InitManager() = 0;
  virtual void LoadData() = 0;
  // The sign-in weeks, curOffshoreCoin, curHangUpCoin and the chapter-bonus flags.
  virtual void CopySundrySection(PlayerData& data) const = 0;
  // Adds the idle income of `minutes` to the idle-income pot.
  virtual void AddHangUpIncome(int minutes) = 0;
  // The week number grew at a log-in: a new sign-in week begins.
  virtual void StartNewSignInWeek() = 0;
  // A won campaign level's gold goes into the offshore account; the caller saves.
  virtual void AddOffshoreCoin(int coin) = 0;
};

// "NoviceGuideManager": the tutorial's persisted stage, its three guide flags and the gates
// through which it holds other subsystems back.
class INoviceManager {
 public:
  virtual ~INoviceManager() = default;
  virtual void InitManager() = 0;  // first run
  virtual void LoadData() = 0;     // every later run
  virtual NoviceGuideState Stage() const = 0;
  virtual bool NewVehicleGuide() const = 0;
  virtual bool FixVehicleGuide() const = 0;
  virtual bool UnlockOffshore() const = 0;

  virtual bool CanSaveFight() const = 0;
  virtual bool CanSaveShop() const = 0;
  virtual bool CanSaveSundry() const = 0;
  virtual bool CanNextLevel() const = 0;
  virtual bool IsStartRecordTime() const = 0;
  virtual bool IsOpenSignPage() const = 0;
};

// "NoviceGuideManager": the tutorial's level hooks; each tests its own stage.
class INoviceLevelHooks {
 public:
  virtual ~INoviceLevelHooks() = default;
  // A main level's scene is ready.
  virtual void EnterGameLevel(int areaIndex, int levelIndex) = 0;
  // A main level was won; the arguments are the campaign position after it moved on.
  virtual void PassGameLevel(int areaIndex, int levelIndex) = 0;
};

// The battle manager of the level under way: it comes with each level scene and hands itself
// to the hub (GameManager::fightManager) when it is created.
class IFightManager {
 public:
  virtual ~IFightManager() = default;
  // The battle's copy of the current owned vehicle; curHp is the hit points left.
  virtual PlayerVehicleData& CurrentVehicleData() = 0;
  virtual void StopPlayerVehicle() = 0;
  // The vehicle camera's shake listener goes quiet.
  virtual void CloseImpulse() = 0;
  // The battle input and the firing flag are cleared.
  virtual void CloseFire() = 0;
  // Whether enemy soldiers and enemy vehicles pass through each other.
  virtual void IgnoreEnemyPhysic(bool ignore) = 0;
  // The supply buff a revival would bring; none when the level offers none.
  virtual const LevelSupplyData* RollReviveBuff() = 0;
  // The revival: the battle goes on unalerted, the revive buff applies, the hit points are
  // full and the vehicle is hidden again with full magazines.
  virtual void Revive() = 0;
  // What an endless run earned.
  virtual int EndlessGoldCoin() const = 0;
  virtual int EndlessDevelopPoint() const = 0;
  // What the battle itself reads and sets from outside.
  virtual bool IsGameOver() const = 0;
  virtual void SetIsGameOver(bool value) = 0;
  virtual void SetIsEnemyAlerted(bool value) = 0;
  virtual void SetIsGamePaused(bool value) = 0;
  // The battle copy's hit points, the one value written back to the owned vehicle.
  virtual int CurrentVehicleHp() const = 0;
  virtual void SetCurrentVehicleHp(int value) = 0;
};

// The battle HUD page ("UIGame"'s game page): the result popups the level flow opens.
class IGamePage {
 public:
  virtual ~IGamePage() = default;
  virtual void OpenSuccessPage(int goldCoin, int developPoint, const std::string& levelIdName, bool isNewArea,
                               int areaIndex, int grade) = 0;
  virtual void OpenFailPage(const std::string& levelIdName, LevelType type, const LevelSupplyData* reviveBuff) = 0;
  virtual void HideSceneMask() = 0;
};

// The UI root ("UIGame", a root object of its own, kept across loads): what the hub shows.
class IUIRoot {
 public:
  virtual ~IUIRoot() = default;
  virtual void OpenQuitPage() = 0;
  virtual void PopInfoTip(const std::string& text) = 0;
  virtual void PopNotifyInfoTip(const std::string& text) = 0;
  // The popups of the battle tab close.
  virtual void CloseBattlePageSonPages() = 0;
  // None until the battle HUD lands.
  virtual IGamePage* GamePage() = 0;
};

}  // namespace Vesmark
