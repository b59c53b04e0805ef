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

struct PlayerData;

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
  // The level being played: its kind, and the difficulty entries the battle adds to the enemies.
  virtual LevelType CurrentLevelType() const = 0;
  virtual std::vector<LevelDifficulty> GetCurLvDifficultyList() const = 0;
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

// The battle of the loaded level scene: its manager registers itself when the scene is built and
// reads as none once the scene is gone. What the level flow asks of it when a battle ends, is left
// or is resumed after a revival.
class IFightManager {
 public:
  virtual ~IFightManager() = default;
  virtual bool IsGameOver() const = 0;
  virtual void SetIsGameOver(bool value) = 0;
  virtual void SetIsEnemyAlerted(bool value) = 0;
  virtual void SetIsGamePaused(bool value) = 0;
  // Soldiers and enemy targets stop (true) or start again (false) colliding with each other.
  virtual void IgnoreEnemyPhysic(bool isIgnore) = 0;
  // The battle copy's hit points, the one value written back to the owned vehicle.
  virtual int CurrentVehicleHp() const = 0;
  virtual void SetCurrentVehicleHp(int value) = 0;
};

// The UI root ("UIGame", a root object of its own, kept across loads): what the hub shows.
class IUIRoot {
 public:
  virtual ~IUIRoot() = default;
  virtual void OpenQuitPage() = 0;
  virtual void PopInfoTip(const std::string& text) = 0;
};

}  // namespace Vesmark
