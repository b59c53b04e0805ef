#pragma once
// Conversions between screen points and UI boxes. Screen space is pixels with the origin at the
// lower left. A screen point goes through the camera of the box's canvas (Canvas::EventCamera):
// with none (overlay) the UI's world space is screen pixels and the point's line runs along z;
// with a UI camera it is the camera's ray through the pixel. Each conversion comes in two forms:
// one takes the camera explicitly (null for overlay), the other uses the box's own canvas.
#include "engine/core/Math.h"

namespace Ember {

class Camera;
class RectTransform;

namespace RectTransformUtility {

// The camera screen points of this box go through (null for an overlay canvas).
Camera* CanvasCamera(const RectTransform& rect);

// The point where the screen point's line meets the box's plane, in world space. False when the
// box is seen edge-on or lies behind the camera.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera, Vec3& world);
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec3& world);
// The same point in the box's local space (relative to its pivot).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera, Vec2& local);
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& local);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint, const Camera* camera);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint);
// A world point on screen: through the camera, or its x and y for overlay.
Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world);
// The screen point of the box's centre.
Vec2 ScreenCenter(const RectTransform& rect);

}  // namespace RectTransformUtility

}  // namespace Ember
