/*
 * Collects the graphics under a screen point by walking each active canvas's object tree. The walk
 * goes parent before child, which is drawing order, and carries down whether canvas groups block
 * hits. Each canvas appends its hits back to front, and its slice of the shared result list is
 * then reversed, so the front of the list is the topmost hit.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiModule.h"

namespace Ember {

namespace {

bool Live(const Component& c) { return c.IsAlive() && c.Enabled(); }

struct Walk {
  Canvas& canvas;
  const Camera* camera;  // the canvas's UI camera, null for overlay
  Vec2 point;
  int sortingOrder;
  std::vector<RaycastResult>& results;
  std::size_t first;  // this canvas's results start here
  int depth = 0;

  // Tests one object, then its children. The flag blocks is passed by value, so a group changes it
  // for its own subtree and not for siblings. All components are scanned before any graphic is
  // tested, because a group or nested canvas may sit after the graphic in the component list.
  void Visit(GameObject& o, bool blocks) {
    if (!o.IsAlive() || !o.ActiveInHierarchy()) return;
    bool clips = false;
    for (const auto& c : o.Components()) {
      if (!Live(*c)) continue;
      Component* comp = c.get();
      if (auto* nested = dynamic_cast<Canvas*>(comp); nested && nested != &canvas && nested->SortsOnItsOwn())
        return;  // it takes its hits in its own sorting order
      // A group that ignores its parents starts afresh, so it can turn hits back on below a group
      // that lets them pass; otherwise one non-blocking group above is enough to stop them.
      if (auto* group = dynamic_cast<CanvasGroup*>(comp))
        blocks = group->ignoreParentGroups ? group->blocksRaycasts : blocks && group->blocksRaycasts;
      clips = clips || dynamic_cast<Mask*>(comp) || dynamic_cast<RectMask2D*>(comp);
    }
    const RectTransform* rect = o.GetComponent<RectTransform>();
    for (const auto& c : o.Components()) {
      if (!Live(*c)) continue;
      auto* graphic = dynamic_cast<Graphic*>(c.get());
      if (!graphic) continue;
      // The depth is taken before the filters, so a graphic that cannot be hit still uses up a
      // number.
      int myDepth = depth++;
      if (!graphic->raycastTarget || !blocks || !rect) continue;
      Vec3 world;
      if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, point, camera, world)) continue;
      // GetRect is in the object's own space, so the world point is converted before the box test.
      Vec3 local = rect->GetTransform().InverseTransformPoint(world);
      if (!rect->GetRect().Contains({local.x, local.y}) || !graphic->IsRaycastLocationValid(point)) continue;
      RaycastResult hit;
      hit.gameObject = &o;
      hit.graphic = graphic;
      hit.canvas = &canvas;
      hit.sortingOrder = sortingOrder;
      hit.depth = myDepth;
      hit.screenPosition = point;
      hit.worldPosition = world;
      results.push_back(std::move(hit));
    }
    // The mask's own graphic has been tested by now; a point outside the mask rules out only the
    // children, along with everything below them.
    if (clips && rect && !RectTransformUtility::RectangleContainsScreenPoint(*rect, point, camera)) return;
    for (int i = 0; i < o.ChildCount(); ++i)
      if (GameObject* child = o.Child(i)) Visit(*child, blocks);
  }
};

}  // namespace

namespace GraphicRaycaster {

void RaycastAll(UiModule& ui, Vec2 screenPoint, std::vector<RaycastResult>& results) {
  results.clear();
  const std::vector<Canvas*>& canvases = ui.SortedCanvases();
  // Topmost canvas first; inside one canvas, the latest drawn first.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas& canvas = **it;
    if (!canvas.IsActiveAndEnabled()) continue;
    std::size_t first = results.size();
    // Groups above a nested canvas still apply to it.
    GameObject& root = canvas.GetGameObject();
    bool blocks = root.Parent() ? CanvasGroup::BlocksRaycastsAt(*root.Parent()) : true;
    Walk walk{canvas, canvas.EventCamera(), screenPoint, canvas.SortingOrder(), results, first};
    walk.Visit(root, blocks);
    // Reversing from first onwards leaves the hits of the canvases above untouched at the front.
    std::reverse(results.begin() + static_cast<std::ptrdiff_t>(first), results.end());
  }
}

RaycastResult Raycast(UiModule& ui, Vec2 screenPoint) {
  std::vector<RaycastResult> results;
  RaycastAll(ui, screenPoint, results);
  return results.empty() ? RaycastResult{} : results.front();
}

}  // namespace GraphicRaycaster

}  // namespace Ember
