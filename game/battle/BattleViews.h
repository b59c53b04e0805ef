#pragma once
// What the battle asks of the pieces around it that live elsewhere or land later: the battle HUD
// page, the level flow's end-of-battle steps and the tutorial's battle hooks. Each is reached
// through the interface its component implements, found by name as the hub does
// (core/hub/HubManagers.h): the HUD somewhere below the UI root "UIGame", the level flow on the
// hub object itself, the guide on the hub's child "NoviceGuideManager". Whatever is not there is
// skipped, so the battle's rules run (and are tested) without any screen.
#include <string>
#include <vector>

namespace Ember {
class Engine;
}

namespace Vesmark {

inline constexpr const char* kBattleUIRootName = "UIGame";
inline constexpr const char* kBattleGuideName = "NoviceGuideManager";

// One mounted weapon as the HUD's weapon-slot buttons show it.
struct WeaponSlotView {
  int weaponId = 0;
  int ammoCur = 0;
  int ammoRest = 0;
  int maxAmmo = 0;
};

// The battle HUD page, as the battle drives it (the result popups the level flow opens are the
// hub's IGamePage; the HUD page implements both).
class IGameHud {
 public:
  virtual ~IGameHud() = default;
  virtual void InitGamePageUI() = 0;
  virtual void UpdateGamePageUI(int curHp, int maxHp, int immuneBombCount) = 0;
  virtual void UpdateVehicleHpBarUI(int curHp, int maxHp) = 0;
  virtual void SetEnemyKillCount(int killCount) = 0;
  virtual void SetVehicleDestroyCount(int destroyCount) = 0;
  virtual void SetImmuneBombCount(int count) = 0;
  virtual void PopFightInfoTip(const std::string& text) = 0;
  // The weapon-slot buttons, one per mounted weapon in slot order.
  virtual void BindWeaponSelectUI(const std::vector<WeaponSlotView>& weapons) = 0;
  // The page's selection; it passes the index on to the vehicle (PlayerVehicle::SetCurWeaponIndex).
  virtual void SetCurWeaponIndex(int index) = 0;
  // A slot's rounds, its ammo fill, its reload fill and its out-of-ammo flag.
  virtual void UpdateWeaponAmmo(int index, int ammoCur, int ammoRest) = 0;
  virtual void SetWeaponAmmoFill(int index, float fill) = 0;
  virtual void SetWeaponReloadFill(int index, float fill) = 0;
  virtual void SetWeaponAmmoOut(int index) = 0;
  // The player's hit marker is forced in.
  virtual void ShowPlayerHitMarker() = 0;
};

// The level flow's steps around a battle, on the hub object.
class IBattleFlow {
 public:
  virtual ~IBattleFlow() = default;
  virtual void EnterGameSceneSetting() = 0;
  virtual void LevelSuccess() = 0;
  virtual void LevelFail() = 0;
};

// The tutorial's battle hooks; each tests its own conditions.
class IBattleGuide {
 public:
  virtual ~IBattleGuide() = default;
  virtual void DragScreenOver1() = 0;
  virtual void DragScreenOver2() = 0;
  virtual void ShootOver() = 0;
  virtual void ClickShootOver() = 0;
};

// Lookups; none when the piece is not there.
IGameHud* FindGamePage(Ember::Engine& engine);
IBattleFlow* FindBattleFlow();
IBattleGuide* FindBattleGuide();

}  // namespace Vesmark
