/*
 * Folds the settings of the enabled groups from an object upwards into one alpha or flag, starting
 * from 1 or true, so an object with no group at or above it gets those defaults.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Math.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiModule.h"

namespace Ember {

namespace {

// Calls fn on each enabled group from `object` upwards until one ignores its parents.
template <typename Fn>
void ForEachGroup(const GameObject& object, Fn&& fn) {
  if (const UiModule* ui = object.GetEngine().FindModule<UiModule>(); ui && ui->CanvasGroupCount() == 0) return;
  for (const GameObject* o = &object; o; o = o->Parent()) {
    bool stop = false;
    for (const auto& c : o->Components()) {
      if (!c->IsAlive() || !c->Enabled()) continue;
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) {
        fn(*g);
        // Takes effect only after this object's whole component list, so a second group on the
        // same object still counts.
        stop = stop || g->ignoreParentGroups;
      }
    }
    if (stop) return;
  }
}

}  // namespace

void CanvasGroup::OnEnable() { GetEngine().GetModule<UiModule>().CountCanvasGroup(1); }

void CanvasGroup::OnDisable() {
  // The module may be absent here, and then there is no count to lower.
  if (auto* ui = GetEngine().FindModule<UiModule>()) ui->CountCanvasGroup(-1);
}

float CanvasGroup::AlphaAt(const GameObject& object) {
  float alpha = 1;
  // Each factor is clamped before multiplying: 1.5 over 0.5 gives 0.5, not 0.75.
  ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= Clamp01(g.alpha); });
  return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
  bool result = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { result = result && g.interactable; });
  return result;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
  bool result = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { result = result && g.blocksRaycasts; });
  return result;
}

}  // namespace Ember
