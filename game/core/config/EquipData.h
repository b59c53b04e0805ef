#pragma once
// The definition of one piece of equipment. Armour adds hit points, defence and bomb immunity;
// fire control speeds up reloading and firing and enlarges magazines; support has no effect yet
// (its troop counts are kept but read by nothing).
// Raising its rarity replaces it by the definition `upgradeEquipId` names.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "game/core/config/ConfigEnums.h"

namespace Vesmark {

class ConfigReader;
struct PrefabCategory;

struct EquipData {
  int equipId = 0;  // position in GlobalData::allEquipList plus one
  std::string equipName;
  std::string imageSprite;
  EquipSlotType equipType = EquipSlotType::装甲;
  ItemRarity equipRarity = ItemRarity::普通;
  std::string description;
  int upgradeEquipId = 0;  // the equipment this one becomes one rarity up; 0 at the top

  // Armour.
  int hpValue = 0;
  int defValue = 0;
  float hpMul = 0;          // percent
  float defMul = 0;         // percent
  int immuneBombCount = 0;  // explosive hits absorbed per battle

  // Fire control, each a percent.
  float loadSpMul = 0;
  float shootSpMul = 0;
  float bulletCapacityMul = 0;
  float autoShootAccuracyMul = 0;

  // Support troops the piece would call in, by kind. Nothing reads them: the battle has no
  // supporters. Content may carry them so a designer's numbers are kept.
  int supportRifleCount = 0;
  int supportArmorRifleCount = 0;
  int supportRocketCount = 0;
  int supportShieldCount = 0;
  int supportTruckCount = 0;
  int supportArmorTruckCount = 0;
  int supportArmorCarCount = 0;
  int supportWheeledArmorCount = 0;
  int supportTankCount = 0;

  // The description with one line per bonus that applies to its kind, stat names taken from
  // the catalogue's texts. The first form reads the live catalogue (ConfigService).
  std::string GetDescription() const;
  std::string GetDescription(const PrefabCategory& texts) const;
};

void ReadConfig(ConfigReader& r, const nlohmann::json& j, EquipData& out);

}  // namespace Vesmark
