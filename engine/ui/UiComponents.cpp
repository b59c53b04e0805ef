/*
 * Adds the UI's component types to a registry supplied by the caller, one call per type, so
 * content documents can use them.
 */
#include "engine/ui/UiComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystemHost.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace Ember {

// Register takes the class as a template argument, which is why the widget headers are included
// above. A new widget needs its header and its own line here.
void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<RectTransform>();
  registry.Register<Canvas>();
  registry.Register<CanvasGroup>();
  registry.Register<Image>();
  registry.Register<Label>();
  registry.Register<Mask>();
  registry.Register<RectMask2D>();
  // Registered in its own right as well as through the widgets built on it: Toggle and Slider
  // share its authored fields through AddSelectableFields, but each is still registered
  // separately.
  registry.Register<Selectable>();
  registry.Register<Button>();
  registry.Register<Toggle>();
  registry.Register<ToggleGroup>();
  registry.Register<Slider>();
  registry.Register<ScrollRect>();
  registry.Register<HorizontalLayoutGroup>();
  registry.Register<VerticalLayoutGroup>();
  registry.Register<GridLayoutGroup>();
  registry.Register<ContentSizeFitter>();
  registry.Register<LayoutElement>();
  registry.Register<Dropdown>();
  registry.Register<InputField>();
  registry.Register<EventSystemHost>();
}

}  // namespace Ember
