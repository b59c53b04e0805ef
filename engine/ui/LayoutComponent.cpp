/*
 * Has the UI module watch a layout component while it is enabled; disabling copes with the module
 * being absent.
 */
#include "engine/ui/LayoutComponent.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/UiModule.h"

namespace Ember {

void LayoutComponent::OnEnable() { GetEngine().GetModule<UiModule>().RegisterLayoutWatch(*this, *this); }

void LayoutComponent::OnDisable() {
  if (auto* ui = GetEngine().FindModule<UiModule>()) ui->UnregisterLayoutWatch(*this);
}

}  // namespace Ember
