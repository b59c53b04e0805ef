/*
 * Adds the shop module's three component types to the given registry; a new component of this
 * module needs its own line here.
 */
#include "game/shop/ShopComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/shop/ShopManager.h"
#include "game/shop/SundryManager.h"
#include "game/shop/UIRootCurrencyFlyIn.h"

namespace Vesmark {

void RegisterShopComponents(Ember::ComponentRegistry& registry) {
  registry.Register<ShopManager>();
  registry.Register<SundryManager>();
  registry.Register<UIRootCurrencyFlyIn>();
}

}  // namespace Vesmark
