#pragma once
// The tutorial on the hub's child "NoviceGuideManager": its persisted stage and three guide
// flags, the log-in set-up of that state, and the six gates through which the stage holds other
// subsystems back until the guide is far enough. GlobalData::isCloseGuide switches the whole
// guide off: every gate is then open.
//
// The stage and the flags are read only by LoadData and written only through the hub's
// SaveNoviceGuideData; the guide's own steps, its pointer and bubble, and the unlock table that
// locks the menu pages come with the rest of the guide.
#include "engine/object/Component.h"
#include "game/core/hub/HubManagers.h"
#include "game/core/save/NoviceGuideState.h"

namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

class NoviceManager : public Ember::Component, public INoviceManager {
  EMBER_COMPONENT(NoviceManager)

 public:
  using NoviceGuideState = Vesmark::NoviceGuideState;

  NoviceGuideState noviceGuideState = NoviceGuideState::第一次战斗;
  bool fixVehicleGuide = false;
  bool newVehicleGuide = false;
  bool unlockOffshore = false;

  // True while the guide is switched on.
  static bool isOpenNovice();

  // First run: the first stage, no guide flag set.
  void InitManager() override;
  // Every later run: the stage and the flags from the saved state (nothing while the guide is off).
  void LoadData() override;

  NoviceGuideState Stage() const override { return noviceGuideState; }
  bool NewVehicleGuide() const override { return newVehicleGuide; }
  bool FixVehicleGuide() const override { return fixVehicleGuide; }
  bool UnlockOffshore() const override { return unlockOffshore; }

  // Open from 解锁挑战界面 (the campaign-and-armament saves; battle damage carried back).
  bool CanSaveFight() const override;
  // Open from 解锁载具界面 (the shop saves).
  bool CanSaveShop() const override;
  // Open from 第三次战斗 (the daily-reward and challenge saves; idle income).
  bool CanSaveSundry() const override;
  // Open from 解锁商店 (the result page's next-level button).
  bool CanNextLevel() const override;
  // Open from 解锁挂机 (the week-and-day clock).
  bool IsStartRecordTime() const override;
  // Open from 解锁挂机 (the sign-in popup the battle tab opens by itself).
  bool IsOpenSignPage() const override;

 private:
  // The guide off, or the stage above `stage`.
  bool OpenAbove(NoviceGuideState stage) const;
};

}  // namespace Vesmark
