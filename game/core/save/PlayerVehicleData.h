#pragma once
// One owned vehicle: its definition, tech-tree progress, mounted items, hit points carried
// between battles, and the bonus fields the equipment manager and the battle's supply buffs fill
// in (never saved). The getters combine the definition's base stats with those bonuses.
//
// Percent fields are percents (10 means +10 %), applied as (1 + p / 100). Whole-number results
// drop the fraction toward zero.
#include <vector>

#include "game/core/config/ConfigEnums.h"
#include "game/core/config/VehicleData.h"
#include "game/core/save/PlayerRecords.h"
#include "game/core/save/PlayerWeaponData.h"

namespace Vesmark {

struct PlayerVehicleData {
  int vehicleDataId = 0;                     // 1-based position in GlobalData::allVehicleList
  const VehicleData* vehicleData = nullptr;  // resolved by the equipment manager after a load

  int weaponSlotLv = 0;
  std::vector<WeaponSlotType> weaponSlotList;
  int equipSlotLv = 0;
  int attributeLv = 0;

  std::vector<PlayerWeaponData> equipWeaponList;  // one per weapon slot, empty slots included
  std::vector<PlayerEquipData> equipEquipmentList;

  int curHp = 0;

  // Bonuses, in this order; never saved.
  float curHpValue = 0;  // flat
  float curDefValue = 0;
  float curSpValue = 0;
  float curHpPct = 0;  // percent
  float curDefPct = 0;
  float curSpPct = 0;
  float curAtkPct = 0;
  int immuneBombCount = 0;  // explosive hits absorbed
  float bombRangePct = 0;
  float perBulletNumPct = 0;
  float magazineCapacityPct = 0;
  float shootSpPct = 0;
  float reloadSpPct = 0;
  float autoShootAccuracy = 0;  // the second weapon's accuracy bonus

  // Without a definition the base stats count as 0.
  int GetVehicleOriginMaxHp() const;
  int GetVehicleMaxHp() const;
  int GetVehicleDef() const;
  float GetVehicleSpeed() const;

  // `w` is a weapon record mounted on this vehicle.
  int GetWeaponMagazineCapacity(const PlayerWeaponData& w) const;
  float GetWeaponReloadTime(const PlayerWeaponData& w) const;
  float GetWeaponFireInterval(const PlayerWeaponData& w) const;
  int GetPerBulletCount(const PlayerWeaponData& w) const;
  float GetBombHurtRange(const PlayerWeaponData& w) const;
  float GetBombBreakRange(const PlayerWeaponData& w) const;
};

}  // namespace Vesmark
