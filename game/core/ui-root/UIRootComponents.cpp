/*
 * Hands the UI root's component types to a registry in one call.
 */
#include "game/core/ui-root/UIRootComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/core/ui-root/MenuPage.h"
#include "game/core/ui-root/MenuPageToggle.h"
#include "game/core/ui-root/UICoin.h"
#include "game/core/ui-root/UIConsoleLoader.h"
#include "game/core/ui-root/UIGame.h"
#include "game/core/ui-root/UIGetItemPanel.h"
#include "game/core/ui-root/UILoadPage.h"
#include "game/core/ui-root/UIUnlockGO.h"

namespace Vesmark {

// Nothing here discovers types by itself: a new UI root component needs its header included above
// and its own Register line, and the given registry knows none of these types from this function
// until it has run.
void RegisterUIRootComponents(Ember::ComponentRegistry& registry) {
  registry.Register<UIGame>();
  registry.Register<MenuPage>();
  registry.Register<MenuPageToggle>();
  registry.Register<UILoadPage>();
  registry.Register<UIUnlockGO>();
  registry.Register<UIConsoleLoader>();
  registry.Register<UIGetItemPanel>();
  registry.Register<UICoin>();
}

}  // namespace Vesmark
