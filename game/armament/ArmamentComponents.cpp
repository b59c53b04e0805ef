#include "game/armament/ArmamentComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/armament/EquipmentManager.h"

namespace Vesmark {

void RegisterArmamentComponents(Ember::ComponentRegistry& registry) { registry.Register<EquipmentManager>(); }

}  // namespace Vesmark
