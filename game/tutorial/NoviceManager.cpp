#include "game/tutorial/NoviceManager.h"

#include "engine/content/ComponentRegistry.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/PlayerData.h"

namespace Vesmark {

bool NoviceManager::isOpenNovice() { return !DataManager::GlobalData().isCloseGuide; }

void NoviceManager::InitManager() {
  // No off-switch test here: a first run starts at the first stage either way. The flags are a
  // new player's too: after the debug reset this manager still holds the old player's.
  noviceGuideState = NoviceGuideState::第一次战斗;
  fixVehicleGuide = false;
  newVehicleGuide = false;
  unlockOffshore = false;
}

void NoviceManager::LoadData() {
  if (!isOpenNovice()) return;
  const PlayerData& data = DataManager::PlayerData();
  noviceGuideState = data.noviceGuideState;
  fixVehicleGuide = data.fixVehicleGuide;
  newVehicleGuide = data.newVehicleGuide;
  unlockOffshore = data.unlockOffshore;
}

bool NoviceManager::OpenAbove(NoviceGuideState stage) const {
  return !isOpenNovice() || static_cast<int>(noviceGuideState) > static_cast<int>(stage);
}

bool NoviceManager::CanSaveFight() const { return OpenAbove(NoviceGuideState::解锁载具界面); }
bool NoviceManager::CanSaveShop() const { return OpenAbove(NoviceGuideState::解锁商店); }
bool NoviceManager::CanSaveSundry() const { return OpenAbove(NoviceGuideState::解锁挂机); }
bool NoviceManager::CanNextLevel() const { return OpenAbove(NoviceGuideState::第三次战斗); }
bool NoviceManager::IsStartRecordTime() const { return OpenAbove(NoviceGuideState::第二次战斗); }
bool NoviceManager::IsOpenSignPage() const { return OpenAbove(NoviceGuideState::第二次战斗); }

}  // namespace Vesmark
