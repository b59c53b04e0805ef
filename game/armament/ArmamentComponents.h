#pragma once
// The armament's component types: the equipment manager on the hub's child "EquipmentManager".

namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterArmamentComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
