#include "game/armament/ArmamentComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/armament/EquipmentManager.h"
#include "game/armament/UIRootTips.h"

namespace Vesmark {

void RegisterArmamentComponents(Ember::ComponentRegistry& registry) {
  registry.Register<EquipmentManager>();
  registry.Register<UIRootTips>();
}

}  // namespace Vesmark
