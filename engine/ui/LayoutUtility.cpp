/*
 * Answers size and ignore queries about one object by scanning its components on every call, with
 * nothing cached here. The size getters share one selection routine and differ only in the value
 * they read from each element. What they return is what the elements report at that moment, so a
 * layout group's numbers are those of its last input calculation.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"

namespace Ember {

namespace LayoutUtility {

namespace {

// Negative values are dropped before priorities are compared, so a high-priority element without
// an opinion does not hide the others: with -1 at priority 1, and 40 and 60 at priority 0, the
// result is 60. The fallback is returned only when no element has an opinion.
template <typename Getter>
float Property(const RectTransform& rect, Getter get, float fallback) {
  int bestPriority = -1 << 30;
  float best = fallback;
  bool found = false;
  for (const auto& c : rect.GetGameObject().Components()) {
    if (!c->IsAlive() || !c->Enabled()) continue;
    auto* element = dynamic_cast<const ILayoutElement*>(c.get());
    if (!element) continue;
    float value = get(*element);
    if (value < 0) continue;
    int priority = element->LayoutPriority();
    if (!found || priority > bestPriority) {
      best = value;
      bestPriority = priority;
      found = true;
    } else if (priority == bestPriority) {
      best = std::max(best, value);
    }
  }
  return best;
}

}  // namespace

float GetMinSize(const RectTransform& rect, int axis) {
  return axis == 0 ? Property(
                         rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0)
                   : Property(
                         rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0);
}

float GetPreferredSize(const RectTransform& rect, int axis) {
  float preferred = axis == 0 ? Property(
                                    rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0)
                              : Property(
                                    rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0);
  // The two sizes may come from different components, so they can disagree: a minimum of 80 with a
  // preferred size of 50 gives 80.
  return std::max(preferred, GetMinSize(rect, axis));
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
  return axis == 0 ? Property(
                         rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0)
                   : Property(
                         rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0);
}

bool IgnoresLayout(const RectTransform& rect) {
  for (const auto& c : rect.GetGameObject().Components()) {
    if (!c->IsAlive() || !c->Enabled()) continue;
    if (auto* ignorer = dynamic_cast<const ILayoutIgnorer*>(c.get()); ignorer && ignorer->IgnoreLayout()) return true;
  }
  return false;
}

}  // namespace LayoutUtility

}  // namespace Ember
