/*
 * Lays out a subtree in two rounds, width before height, each gathering wanted sizes from the
 * leaves up and then assigning boxes from the root down. Both walks stop at an inactive object,
 * leaving out everything below it, and pass over dead or disabled components. The UI module is
 * told when a rebuild begins and ends, and the Transforms are synced in between, once both axes
 * are settled.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/object/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace Ember {

namespace {

bool Takes(const Component& c) { return c.IsAlive() && c.Enabled(); }

// Children first: an element's sizes may come from its children's.
void CalculateInputs(GameObject& o, int axis) {
  if (!o.ActiveInHierarchy()) return;
  for (int i = 0; i < o.ChildCount(); ++i)
    if (GameObject* child = o.Child(i); child && child->IsAlive()) CalculateInputs(*child, axis);
  // By index: the list could grow if a hook added a component.
  for (std::size_t i = 0; i < o.Components().size(); ++i) {
    Component* c = o.Components()[i].get();
    if (!Takes(*c)) continue;
    if (auto* element = dynamic_cast<ILayoutElement*>(c)) {
      if (axis == 0)
        element->CalculateLayoutInputHorizontal();
      else
        element->CalculateLayoutInputVertical();
    }
  }
}

void SetLayout(ILayoutController& controller, int axis) {
  if (axis == 0)
    controller.SetLayoutHorizontal();
  else
    controller.SetLayoutVertical();
}

// Parents first: a group sizes its children before they lay out theirs.
void SetLayouts(GameObject& o, int axis) {
  if (!o.ActiveInHierarchy()) return;
  for (std::size_t i = 0; i < o.Components().size(); ++i) {
    Component* c = o.Components()[i].get();
    if (auto* self = dynamic_cast<ILayoutSelfController*>(c); self && Takes(*c)) SetLayout(*self, axis);
  }
  // Starts only after the loop above has finished, so a group here divides a box whose own size on
  // this axis is already set, whatever the order of the components.
  for (std::size_t i = 0; i < o.Components().size(); ++i) {
    Component* c = o.Components()[i].get();
    // A self controller is an ILayoutController too, so without this test it would run twice.
    if (dynamic_cast<ILayoutSelfController*>(c) || !Takes(*c)) continue;
    if (auto* controller = dynamic_cast<ILayoutController*>(c)) SetLayout(*controller, axis);
  }
  for (int i = 0; i < o.ChildCount(); ++i)
    if (GameObject* child = o.Child(i); child && child->IsAlive()) SetLayouts(*child, axis);
}

}  // namespace

namespace LayoutRebuilder {

void ForceRebuildLayoutImmediate(RectTransform& root) {
  UiModule& ui = root.GetEngine().GetModule<UiModule>();
  const RectTransform* outer = ui.BeginRebuild(root);
  GameObject& o = root.GetGameObject();
  for (int axis = 0; axis < 2; ++axis) {
    CalculateInputs(o, axis);
    SetLayouts(o, axis);
  }
  // Resizing a box writes only its own Transform; descendants anchored to it keep their old
  // positions until this walk.
  root.SyncSubtree();
  // Hands back what BeginRebuild returned, so the two calls must stay paired, with no early return
  // between them.
  ui.EndRebuild(outer);
}

void MarkLayoutForRebuild(RectTransform& rect) { rect.GetEngine().GetModule<UiModule>().MarkLayoutDirty(rect); }

}  // namespace LayoutRebuilder

}  // namespace Ember
