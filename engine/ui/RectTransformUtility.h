#pragma once
// Conversions between screen points and UI boxes. Screen space is pixels with the origin at the
// lower left; the UI's world space is the same pixels (screen space overlay, see Canvas), so a
// screen point is the world point where the line through it along z meets the box's plane.
#include "engine/core/Math.h"

namespace Ember {

class RectTransform;

namespace RectTransformUtility {

// The point where the screen point's line meets the box's plane, in world space. False when the
// box is seen edge-on.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec3& world);
// The same point in the box's local space (relative to its pivot).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& local);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint);
Vec2 WorldToScreenPoint(Vec3 world);
// The screen point of the box's centre.
Vec2 ScreenCenter(const RectTransform& rect);

}  // namespace RectTransformUtility

}  // namespace Ember
