#pragma once
// The shop module's component registration: ShopManager and SundryManager.
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterShopComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
