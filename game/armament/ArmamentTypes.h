#pragma once
// The small enumerations and selection records of the armament: where an item sits, what kind it
// is, the three rows of a vehicle's tech tree, the warehouse orders, and the six slot kinds that
// join weapon sizes and equipment types in one range. Their values are stored and compared as
// integers, like the configuration's enumerations.
#include "engine/object/Ref.h"
#include "game/core/config/ConfigEnums.h"

namespace Ember {
class Component;
class GameObject;
}  // namespace Ember

namespace Vesmark {

enum class InventoryType : int { 仓库 = 0, 载具 = 1 };
enum class ArmamentType : int { 武器 = 0, 装备 = 1 };
enum class VehicleDevelopType : int { 武器槽位 = 0, 装备槽位 = 1, 载具属性 = 2 };
enum class SortRule : int { 按稀有度 = 0, 按星级 = 1, 按槽位 = 2 };
// Also the index of the slot-type icon, and for fragments the FragmentType of the same value.
enum class ArmamentSlotType : int {
  轻型武器槽 = 0,
  中型武器槽 = 1,
  大型武器槽 = 2,
  装甲装备 = 3,
  火控装备 = 4,
  支援装备 = 5
};

VESMARK_ENUM_INFO(InventoryType, "仓库", "载具")
VESMARK_ENUM_INFO(ArmamentType, "武器", "装备")
VESMARK_ENUM_INFO(VehicleDevelopType, "武器槽位", "装备槽位", "载具属性")
VESMARK_ENUM_INFO(SortRule, "按稀有度", "按星级", "按槽位")
VESMARK_ENUM_INFO(ArmamentSlotType, "轻型武器槽", "中型武器槽", "大型武器槽", "装甲装备", "火控装备", "支援装备")

// The item a detail popup shows: a vehicle item is entry vehicleArmamentId of the current
// vehicle's mounted list, a warehouse item entry warehouseArmamentId of its kind's warehouse.
struct ArmamentData {
  ArmamentType armamentType = ArmamentType::武器;
  Vesmark::InventoryType InventoryType = Vesmark::InventoryType::仓库;  // the field bears the type's name
  int vehicleArmamentId = 0;                                            // slot 0-2 of the current vehicle
  int warehouseArmamentId = 0;
};

// The tech-tree node whose popup is open.
struct VehicleDevelopData {
  int selectVehicleIndex = 0;  // into the owned vehicles
  VehicleDevelopType developType = VehicleDevelopType::武器槽位;
  int developIndex = 0;
};

// Where the card being dragged came from; the drag layer of the equipment page fills it.
struct DragData {
  Ember::Ref<Ember::Component> originalHolder;
  Ember::Ref<Ember::GameObject> originalParent;
};

}  // namespace Vesmark
