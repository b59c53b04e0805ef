#pragma once
// Catalogue lookups of weapons by name and by their own id field. Nothing in the game calls them;
// the identifier rule (id - 1 as the index) is what the game uses.
#include <string_view>
#include <vector>

#include "game/core/config/GlobalData.h"
#include "game/core/config/WeaponData.h"

namespace Vesmark {

class WeaponManager {
 public:
  static const std::vector<WeaponData>& TotalWeaponList();
  static const std::vector<WeaponData>& TotalWeaponList(const GlobalData& config) { return config.allWeaponList; }

  // The first catalogue weapon whose weaponName is `name`, or none.
  static const WeaponData* GetWeapon(std::string_view name);
  static const WeaponData* GetWeapon(const GlobalData& config, std::string_view name);
  // The first catalogue weapon whose weaponId is `id`, or none.
  static const WeaponData* GetWeaponByID(int id);
  static const WeaponData* GetWeaponByID(const GlobalData& config, int id);
};

}  // namespace Vesmark
