#pragma once
// The layout sizes of a UI object: per axis, the winning value among its active and enabled
// layout elements (highest priority first, then the largest value among equal priorities).
// Without any, minimum and preferred are 0 and flexible is 0. Preferred is never below minimum.
#include "engine/ui/RectTransform.h"

namespace Ember {

namespace LayoutUtility {

float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
inline float GetMinWidth(const RectTransform& r) { return GetMinSize(r, 0); }
inline float GetMinHeight(const RectTransform& r) { return GetMinSize(r, 1); }
inline float GetPreferredWidth(const RectTransform& r) { return GetPreferredSize(r, 0); }
inline float GetPreferredHeight(const RectTransform& r) { return GetPreferredSize(r, 1); }
inline float GetFlexibleWidth(const RectTransform& r) { return GetFlexibleSize(r, 0); }
inline float GetFlexibleHeight(const RectTransform& r) { return GetFlexibleSize(r, 1); }
// Whether a layout group skips this object (an enabled LayoutElement with ignoreLayout).
bool IgnoresLayout(const RectTransform& rect);

}  // namespace LayoutUtility

}  // namespace Ember
