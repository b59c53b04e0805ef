#pragma once
// Settings for a whole subtree: its alpha multiplies into every graphic below, and it can make
// the subtree non-interactable or let pointer hits pass through it. Groups nest (values
// multiply, flags combine with "and") until a group that ignores its parents' groups.
#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"

namespace Ember {

class GameObject;

class CanvasGroup : public Component {
  EMBER_COMPONENT(CanvasGroup)
 public:
  static void Fields(FieldList<CanvasGroup>& f) {
    f.Add("alpha", &CanvasGroup::alpha);
    f.Add("interactable", &CanvasGroup::interactable);
    f.Add("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    f.Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  }

  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The combined values of the enabled groups at and above `object`.
  static float AlphaAt(const GameObject& object);
  static bool InteractableAt(const GameObject& object);
  static bool BlocksRaycastsAt(const GameObject& object);

  // Counted by the UI module: with no group enabled anywhere, nothing walks up looking for one.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Ember
