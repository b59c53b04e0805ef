/*
 * Hands the UI kit's component types to the registry it is given, one call per type, and keeps no
 * state of its own. A new widget needs its header included here and a line in the function below.
 */
#include "game/foundation/ui/UIKitComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/foundation/ui/ContentSizeApply.h"
#include "game/foundation/ui/FlipScrollView.h"
#include "game/foundation/ui/ItemDetailPopup.h"
#include "game/foundation/ui/UIArmamentStars.h"
#include "game/foundation/ui/UIButton.h"
#include "game/foundation/ui/UIButtonSelector.h"
#include "game/foundation/ui/UIButtonSwitch.h"
#include "game/foundation/ui/UIClickCircle.h"
#include "game/foundation/ui/UICounter.h"
#include "game/foundation/ui/UIPage.h"
#include "game/foundation/ui/UIPopTip.h"
#include "game/foundation/ui/UIPopTipItem.h"
#include "game/foundation/ui/UISwitch.h"

namespace Vesmark {

void RegisterUIKitComponents(Ember::ComponentRegistry& registry) {
  registry.Register<UIPage>();
  // Registered as a type of its own; the line for its base UIPage does not cover it.
  registry.Register<ItemDetailPopup>();
  registry.Register<UIButton>();
  registry.Register<UIButtonSwitch>();
  registry.Register<UIButtonSelector>();
  registry.Register<UISwitch>();
  registry.Register<FlipScrollView>();
  registry.Register<UIPopTip>();
  registry.Register<UIPopTipItem>();
  registry.Register<UIArmamentStars>();
  registry.Register<UICounter>();
  // The ring and its hit area share one header but are separate components, so each needs its own
  // line.
  registry.Register<UIClickCircle>();
  registry.Register<UIClickCircleArea>();
  registry.Register<ContentSizeApply>();
}

}  // namespace Vesmark
