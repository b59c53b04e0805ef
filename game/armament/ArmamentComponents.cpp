/*
 * Hands the armament's component types to the content registry, one template call per type: first
 * the manager and the tips, then the types of the equipment page, then those of the vehicle page.
 * No names or settings are passed, so the type alone identifies what is registered.
 */
#include "game/armament/ArmamentComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/armament/EquipmentManager.h"
#include "game/armament/UIRootTips.h"
#include "game/armament/pages/ArmamentCards.h"
#include "game/armament/pages/ArmamentDetailPopups.h"
#include "game/armament/pages/ArmamentSlotUI.h"
#include "game/armament/pages/DragItem.h"
#include "game/armament/pages/EquipPage.h"
#include "game/armament/pages/VehiclePage.h"
#include "game/armament/pages/VehicleTechTree.h"

namespace Vesmark {

void RegisterArmamentComponents(Ember::ComponentRegistry& registry) {
  registry.Register<EquipmentManager>();
  registry.Register<UIRootTips>();
  // The equipment page.
  registry.Register<EquipPage>();
  registry.Register<ArmamentSlotUI>();
  // This type and the four item types below have no include under their own names; they come in
  // through the page headers above.
  registry.Register<SlotHolder>();
  registry.Register<UIWeaponItem>();
  registry.Register<UIEquipItem>();
  registry.Register<UIFragmentItem>();
  registry.Register<UIVehicleItem>();
  registry.Register<DragItem>();
  registry.Register<WeaponDetailPopup>();
  registry.Register<EquipDetailPopup>();
  registry.Register<ArmamentUpgradeItem>();
  registry.Register<GainDetailItem>();
  // The vehicle page.
  registry.Register<VehiclePage>();
  registry.Register<VehicleDevelopPopup>();
  registry.Register<VehicleTechTreeScroll>();
  registry.Register<VehicleTechTreeUI>();
  registry.Register<VehicleDevelopItemUI>();
}

}  // namespace Vesmark
