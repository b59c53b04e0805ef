#pragma once
// The base of the layout components whose authored fields code may write directly (layout
// groups, ContentSizeFitter, LayoutElement): while enabled, the UI module watches their digest
// (ILayoutWatched) and lays their box out again when it changes; enabling or disabling one
// marks its box too, since the sizes it gives or takes appear or go.
#include "engine/object/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace Ember {

class LayoutComponent : public Component, public ILayoutWatched {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Ember
