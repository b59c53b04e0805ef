/*
 * Scans the weapon catalogue from the front and yields the first match, or null when the scan runs
 * out. The short overloads pass on the shared configuration. Results point into the list itself,
 * so they are good only while that list is neither resized nor destroyed.
 */
#include "game/core/config/WeaponManager.h"

#include "game/core/config/ConfigService.h"

namespace Vesmark {

const std::vector<WeaponData>& WeaponManager::TotalWeaponList() { return ConfigService::GlobalData().allWeaponList; }

const WeaponData* WeaponManager::GetWeapon(std::string_view name) {
  return GetWeapon(ConfigService::GlobalData(), name);
}

const WeaponData* WeaponManager::GetWeapon(const GlobalData& config, std::string_view name) {
  for (const WeaponData& weapon : config.allWeaponList) {
    if (weapon.weaponName == name) return &weapon;
  }
  return nullptr;
}

const WeaponData* WeaponManager::GetWeaponByID(int id) { return GetWeaponByID(ConfigService::GlobalData(), id); }

const WeaponData* WeaponManager::GetWeaponByID(const GlobalData& config, int id) {
  for (const WeaponData& weapon : config.allWeaponList) {
    if (weapon.weaponId == id) return &weapon;
  }
  return nullptr;
}

}  // namespace Vesmark
