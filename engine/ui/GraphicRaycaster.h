#pragma once
// Which graphics lie under a screen point. A graphic is a candidate when it is a raycast target,
// enabled on an active object, not under a canvas group that lets hits pass, and the point is
// inside its box and inside every mask above it. Results come topmost first: higher canvas
// sorting order, then the later enabled canvas, then later in the hierarchy.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/EventData.h"

namespace Ember {

class UiModule;

namespace GraphicRaycaster {

void RaycastAll(UiModule& ui, Vec2 screenPoint, std::vector<RaycastResult>& results);
// The topmost hit, or an invalid result.
RaycastResult Raycast(UiModule& ui, Vec2 screenPoint);

}  // namespace GraphicRaycaster

}  // namespace Ember
