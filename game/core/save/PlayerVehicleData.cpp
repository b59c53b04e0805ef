/*
 * Applies a vehicle's bonuses to two kinds of stat. For its own stats the flat bonus joins the
 * definition's base before the percent scales the sum. Weapon stats arrive from the weapon's
 * getters with upgrades already counted, and only the vehicle's percent is added on top.
 */
#include "game/core/save/PlayerVehicleData.h"

namespace Vesmark {

namespace {

float Scale(float percent) { return 1 + percent / 100; }

}  // namespace

int PlayerVehicleData::GetVehicleOriginMaxHp() const {
  const float base = vehicleData ? static_cast<float>(vehicleData->vehicleHp) : 0;
  // Leaves the percent out: base 100 with flat 20 gives 120 here, while GetVehicleMaxHp at 50 %
  // gives 180.
  return TruncateToInt(curHpValue + base);
}

int PlayerVehicleData::GetVehicleMaxHp() const {
  const float base = vehicleData ? static_cast<float>(vehicleData->vehicleHp) : 0;
  return TruncateToInt((curHpValue + base) * Scale(curHpPct));
}

int PlayerVehicleData::GetVehicleDef() const {
  const float base = vehicleData ? static_cast<float>(vehicleData->vehicleDefense) : 0;
  return TruncateToInt((curDefValue + base) * Scale(curDefPct));
}

float PlayerVehicleData::GetVehicleSpeed() const {
  const float base = vehicleData ? vehicleData->vehicleSpeed : 0;
  return (base + curSpValue) * Scale(curSpPct);
}

int PlayerVehicleData::GetWeaponMagazineCapacity(const PlayerWeaponData& w) const {
  return TruncateToInt(Scale(magazineCapacityPct) * static_cast<float>(w.GetMagazineCapacity()));
}

float PlayerVehicleData::GetWeaponReloadTime(const PlayerWeaponData& w) const {
  // Dividing makes a speed bonus shorten the time: 2 s at 25 % becomes 1.6 s.
  return w.GetReloadTime() / Scale(reloadSpPct);
}

float PlayerVehicleData::GetWeaponFireInterval(const PlayerWeaponData& w) const {
  return w.GetFireInterval() / Scale(shootSpPct);
}

int PlayerVehicleData::GetPerBulletCount(const PlayerWeaponData& w) const {
  // One bullet at 50 % is 1.5 and stays 1.
  return TruncateToInt(Scale(perBulletNumPct) * static_cast<float>(w.GetBulletPerShot()));
}

float PlayerVehicleData::GetBombHurtRange(const PlayerWeaponData& w) const {
  return w.GetDamageRange() * Scale(bombRangePct);
}

float PlayerVehicleData::GetBombBreakRange(const PlayerWeaponData& w) const {
  // Read straight from the definition, so upgrade lines that widen the hurt range do not widen
  // this one.
  const float radius = w.weaponData ? w.weaponData->breakRadius : 0;
  return radius * Scale(bombRangePct);
}

}  // namespace Vesmark
