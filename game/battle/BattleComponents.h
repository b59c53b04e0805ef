#pragma once
// The battle's component types: the battle manager, the player's vehicle with its wheels and
// turret, the touch surface and the crosshair.
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterBattleComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
