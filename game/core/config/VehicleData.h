#pragma once
// The definition of one vehicle: its battle template, base stats, the slots it starts with, and
// its tech tree (attribute steps and the development-point cost of every node).
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/core/config/ConfigEnums.h"

namespace Vesmark {

class ConfigReader;

struct UpgradeAttributeItem {
  UpgradeAttributeType upgradeItemType = UpgradeAttributeType::结构强度;
  float upgradeEffectPercent = 0;
  float upgradeEffectValue = 0;

  UpgradeAttributeItem() = default;
  UpgradeAttributeItem(UpgradeAttributeType type, float effectPercent, float effectValue)
      : upgradeItemType(type), upgradeEffectPercent(effectPercent), upgradeEffectValue(effectValue) {}
};

struct VehicleData {
  int vehicleId = 0;  // position in GlobalData::allVehicleList plus one
  std::string vehicleName;
  std::string vehiclePrefab;  // the battle object template
  std::string imageSprite;
  int fixPrice = 0;  // gold that repairs the whole base hit points
  std::string description;
  VehicleType vehicleType = VehicleType::装甲车;
  int vehicleHp = 0;
  int vehicleDefense = 0;
  float vehicleSpeed = 0;
  std::vector<int> defaultWeaponDataIdList;  // weapons fitted when the vehicle is obtained
  std::vector<WeaponSlotType> weaponSlotList;
  int canUpgradeWeaponSlotId = 0;  // 1-based weapon slot that the last weapon node enlarges
  std::vector<EquipSlotType> equipSlotList;
  std::vector<UpgradeAttributeItem> upgradeAttributeItemList;
  int unlockDevelopPoint = 0;  // development points to develop this vehicle
  std::vector<int> vehicleWeaponUpCostList;
  std::vector<int> vehicleEquipUpCostList;
  std::vector<int> vehicleAttributeUpCostList;
};

void ReadConfig(ConfigReader& r, const nlohmann::json& j, UpgradeAttributeItem& out);
void ReadConfig(ConfigReader& r, const nlohmann::json& j, VehicleData& out);

}  // namespace Vesmark
