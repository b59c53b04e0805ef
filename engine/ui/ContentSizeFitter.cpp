/*
 * Turns one axis's fit mode into a size and sets it on the object's own RectTransform, leaving an
 * unconstrained axis untouched.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/object/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace Ember {

// Axis 0 is horizontal; the mode choice treats any other value as vertical.
void ContentSizeFitter::Fit(int axis) {
  FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
  if (mode == FitMode::Unconstrained || !rect) return;
  float size =
      mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis) : LayoutUtility::GetPreferredSize(*rect, axis);
  rect->SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, size);
}

}  // namespace Ember
