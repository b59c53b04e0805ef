/*
 * Chooses between a flexible and a constrained grid by counting the children of the grid's object.
 * Start lays out once and subscribes to the change event, which repeats the same layout after a
 * delay.
 */
#include "game/foundation/ui/ContentSizeApply.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Vesmark {

void ContentSizeApply::Fields(Ember::FieldList<ContentSizeApply>& f) {
  f.Add("changeCountLimit", &ContentSizeApply::changeCountLimit);
  f.Add("constraint", &ContentSizeApply::constraint);
  f.Add("constraintCount", &ContentSizeApply::constraintCount);
  f.Add("gridLayoutGroup", &ContentSizeApply::gridLayoutGroup);
}

void ContentSizeApply::Start() {
  event_SonCountChange.AddListener(*this, [this] { Invoke("Layout", kLayoutDelay, [this] { Layout(); }); });
  Layout();
}

void ContentSizeApply::Layout() {
  if (!gridLayoutGroup) gridLayoutGroup = GetGameObject().GetComponent<Ember::GridLayoutGroup>();
  Ember::GridLayoutGroup* grid = gridLayoutGroup.Get();
  if (!grid) return;
  Ember::GameObject& o = grid->GetGameObject();
  const int children = o.ChildCount();
  if (children > changeCountLimit) {
    grid->constraint = constraint;
    // With a limit of 2 and a constraintCount of 4, three children give 3 columns and nine give 4.
    grid->constraintCount = std::min(constraintCount, children);
  } else {
    grid->constraint = Ember::GridConstraint::Flexible;
  }
  // The rebuild comes last because it has to see the constraint chosen above.
  if (auto* rect = o.GetComponent<Ember::RectTransform>()) Ember::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

}  // namespace Vesmark
