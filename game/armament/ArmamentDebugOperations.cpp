/*
 * Changes the player's armament in bulk for debugging, by way of the equipment manager, and then
 * has the hub save it. Both operations end in the same save step, which does nothing when no hub
 * exists, so the change then stays in memory only.
 */
#include "game/armament/ArmamentDebugOperations.h"

#include <algorithm>

#include "game/armament/EquipmentManager.h"
#include "game/core/hub/GameManager.h"
#include "game/core/save/DataManager.h"

namespace Vesmark::DebugOperations {

namespace {

void SaveArmament() {
  if (GameManager* hub = GameManager::Instance()) hub->SaveFightData(true, true);
}

}  // namespace

void GetLotFragment(EquipmentManager& manager) {
  constexpr int kLot = 999;
  for (const FragmentData& fragment : DataManager::GlobalData().allFragmentList) manager.GetNewFragment(fragment, kLot);
  // A grant leaves the save to its caller; without it the fragments would last only until quit.
  SaveArmament();
}

void UnlockAllVehicle(EquipmentManager& manager) {
  const auto& vehicles = DataManager::GlobalData().allVehicleList;
  manager.playerVehicleList.clear();
  // Written as i + 1 < size because size() - 1 would wrap round on an empty list.
  for (std::size_t i = 0; i + 1 < vehicles.size(); ++i) {
    manager.GetNewVehicle(vehicles[i]);
    // Relies on the vehicle just granted being the last entry. The levels are set before the
    // recalculation, which is given this record.
    PlayerVehicleData& v = manager.playerVehicleList.back();
    v.weaponSlotLv = 4;
    v.equipSlotLv = 4;
    v.attributeLv = 5;
    v = manager.CalculateCurVehicleAttribute(v, false);
  }
  // The inner max keeps the upper bound at 0 for an empty list, as clamp needs low <= high. With 3
  // vehicles, index 7 becomes 2.
  manager.currentVehicleIndex =
      std::clamp(manager.currentVehicleIndex, 0, std::max(0, static_cast<int>(manager.playerVehicleList.size()) - 1));
  SaveArmament();
}

}  // namespace Vesmark::DebugOperations
