#pragma once
// The settings page's debug operations that change the armament; they live with the equipment
// manager they go through (the currency one is game/core/save/DebugOperations.h).

namespace Vesmark {
class EquipmentManager;
}

namespace Vesmark::DebugOperations {

// 999 fragments of every fragment definition, then the armament section saved.
void GetLotFragment(EquipmentManager& manager);
// The owned vehicles replaced by every vehicle definition but the last, each with its default
// weapons and weapon-slot level 4, equipment-slot level 4 and attribute level 5, attributes
// recomputed; then the armament section saved. The vehicle in use keeps its index where it can.
void UnlockAllVehicle(EquipmentManager& manager);

}  // namespace Vesmark::DebugOperations
