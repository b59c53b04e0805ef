/*
 * Puts the battle's component classes into the engine's registry, one Register call per class. A
 * new battle component needs its own call here and its header above, since the template takes the
 * class itself.
 */
#include "game/battle/BattleComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/battle/FightManager.h"
#include "game/battle/HubBattleFlow.h"
#include "game/battle/PlayerVehicle.h"
#include "game/battle/PlayerWeapon.h"
#include "game/battle/UICrosshair.h"
#include "game/battle/UIPlayerInput.h"
#include "game/battle/Vehicle_wheel.h"

namespace Vesmark {

void RegisterBattleComponents(Ember::ComponentRegistry& registry) {
  registry.Register<FightManager>();
  registry.Register<HubBattleFlow>();
  registry.Register<PlayerVehicle>();
  registry.Register<Vehicle_wheel>();
  registry.Register<PlayerWeapon>();
  registry.Register<UIPlayerInput>();
  registry.Register<UICrosshair>();
}

}  // namespace Vesmark
