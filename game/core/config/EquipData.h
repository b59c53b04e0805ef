#pragma once
// The definition of one piece of equipment. Armour adds hit points, defence and bomb immunity;
// fire control speeds up reloading and firing and enlarges magazines; support has no effect yet.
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

  // The description with one line per bonus that applies to its kind, stat names taken from
  // the catalogue's texts. The first form reads the live catalogue (ConfigService).
  std::string GetDescription() const;
  std::string GetDescription(const PrefabCategory& texts) const;
};

void ReadConfig(ConfigReader& r, const nlohmann::json& j, EquipData& out);

}  // namespace Vesmark
