/*
 * Turns the equipment manager's state into one JSON object, and finds the live manager through the
 * hub. The report reads only: it takes the current vehicle by value, builds the weapon and
 * equipment arrays first and then moves them into the result. Items without a definition still
 * appear, with their ID and an empty name.
 */
#include "game/armament/ArmamentReport.h"

#include <string>

#include "game/armament/EquipmentManager.h"
#include "game/core/hub/GameManager.h"

namespace Vesmark {

// The null pointer returned for a missing manager becomes a JSON null, so a reader can tell it
// from a manager with empty lists.
nlohmann::json ArmamentReport(const EquipmentManager* manager) {
  if (!manager) return nullptr;
  const PlayerVehicleData v = manager->GetCurrentVehicleData();
  // Made an array explicitly, so a vehicle without weapons reports an empty list and not null.
  nlohmann::json weapons = nlohmann::json::array();
  for (std::size_t i = 0; i < v.equipWeaponList.size(); ++i) {
    // Weapon i sits in slot i: one index serves both lists, so weaponSlotList must be at least as
    // long as equipWeaponList.
    const PlayerWeaponData& w = v.equipWeaponList[i];
    weapons.push_back({{"size", std::string(EnumName(v.weaponSlotList[i]))},
                       {"weaponID", w.weaponID},
                       {"weaponName", w.weaponData ? w.weaponData->weaponName : std::string()}});
  }
  nlohmann::json equipment = nlohmann::json::array();
  for (std::size_t i = 0; i < v.equipEquipmentList.size(); ++i) {
    const PlayerEquipData& e = v.equipEquipmentList[i];
    // Equipment slot types come from the vehicle's definition, not from the player's record.
    // Without a definition, or past the end of its list, the type is reported as empty text.
    const bool typed = v.vehicleData && i < v.vehicleData->equipSlotList.size();
    equipment.push_back({{"type", typed ? std::string(EnumName(v.vehicleData->equipSlotList[i])) : std::string()},
                         {"equipmentID", e.equipmentID},
                         {"equipName", e.equipmentData ? e.equipmentData->equipName : std::string()}});
  }
  return {
      {"currentVehicleIndex", manager->currentVehicleIndex},
      {"vehicles", manager->playerVehicleList.size()},
      {"vehicleDataId", v.vehicleDataId},
      {"vehicleName", v.vehicleData ? v.vehicleData->vehicleName : std::string()},
      {"weaponSlotLv", v.weaponSlotLv},
      {"equipSlotLv", v.equipSlotLv},
      {"attributeLv", v.attributeLv},
      {"curHp", v.curHp},
      {"maxHp", v.GetVehicleMaxHp()},
      {"defense", manager->GetVehicleDef(v)},
      {"speed", manager->GetVehicleSp(v)},
      {"weaponSlots", std::move(weapons)},
      {"equipSlots", std::move(equipment)},
      {"bonus",
       {{"curHpValue", v.curHpValue},
        {"curDefValue", v.curDefValue},
        {"curSpValue", v.curSpValue},
        {"curHpPct", v.curHpPct},
        {"curDefPct", v.curDefPct},
        {"curSpPct", v.curSpPct},
        {"immuneBombCount", v.immuneBombCount},
        {"magazineCapacityPct", v.magazineCapacityPct},
        {"shootSpPct", v.shootSpPct},
        {"reloadSpPct", v.reloadSpPct},
        {"autoShootAccuracy", v.autoShootAccuracy}}},
      {"warehouseWeapons", manager->playerWeaponList.size()},
      {"warehouseEquipment", manager->playerEquipList.size()},
      {"fragmentStacks", manager->playerFragmentList.size()},
  };
}

// The hub's reference is cast at run time, so the result is also null when the hub holds no
// equipment manager or a component of another type.
const EquipmentManager* LiveEquipmentManager() {
  const GameManager* hub = GameManager::Instance();
  return hub ? dynamic_cast<const EquipmentManager*>(hub->equipmentManager.Get()) : nullptr;
}

}  // namespace Vesmark
