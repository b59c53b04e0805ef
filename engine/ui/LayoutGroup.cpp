/*
 * Arranges children in a row or column and reports how much space they need.
 * CalculateLayoutInputHorizontal has to run first, as it gathers the children that the other
 * passes reuse. For an axis, CalcAlongAxis stores the minimum, preferred and flexible totals, and
 * SetChildrenAlongAxis later shares out the group's actual size using them. Rows and columns run
 * the same code and differ in the isVertical flag they pass.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/LayoutUtility.h"

namespace Ember {

// ---- LayoutGroup -------------------------------------------------------------------------------

void LayoutGroup::CalculateLayoutInputHorizontal() {
  // Later passes use these pointers without checking them again, so the list must be rebuilt after
  // a child is added, removed or switched before they run.
  rectChildren_.clear();
  GameObject& self = GetGameObject();
  for (int i = 0; i < self.ChildCount(); ++i) {
    GameObject* child = self.Child(i);
    if (!child || !child->IsAlive() || !child->ActiveInHierarchy()) continue;
    RectTransform* rect = child->GetComponent<RectTransform>();
    if (rect && !LayoutUtility::IgnoresLayout(*rect)) rectChildren_.push_back(rect);
  }
}

std::uint64_t LayoutGroup::LayoutDigest() const {
  LayoutDigestBuilder digest;
  digest.Add(padding.left).Add(padding.right).Add(padding.top).Add(padding.bottom);
  digest.Add(static_cast<int>(childAlignment));
  AddToDigest(digest);
  // The children in order: one added, removed, moved among its siblings or switched on or off.
  const GameObject& self = GetGameObject();
  for (int i = 0; i < self.ChildCount(); ++i) {
    const GameObject* child = self.Child(i);
    // The address serves as identity only: swapping two siblings changes the sequence and so the
    // digest, without the child's contents being read.
    digest.Add(static_cast<const void*>(child)).Add(child && child->ActiveSelf());
  }
  return digest.Value();
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  AxisOf(totalMin_, axis) = min;
  AxisOf(totalPreferred_, axis) = preferred;
  AxisOf(totalFlexible_, axis) = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  // Column and row are packed in threes: 7 gives 0.5 across the width and 1 down the height.
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
  RectTransform* rect = OwnRect();
  float available = rect ? AxisOf(rect->GetRect().Size(), axis) : 0;
  // In a box of 100 with padding 10 on both sides, content of 40 leaves a surplus of 40; centred,
  // it starts at 10 + 20 = 30. When the content is too big the surplus is negative, and any
  // alignment but 0 starts it before the padding.
  float surplus = available - (requiredSpaceWithoutPadding + Padding(axis));
  return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
  float size = AxisOf(child.SizeDelta(), axis);
  SetChildAlongAxis(child, axis, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
}

// ---- HorizontalOrVerticalLayoutGroup -----------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::AddToDigest(LayoutDigestBuilder& digest) const {
  digest.Add(spacing).Add(childControlWidth).Add(childControlHeight);
  digest.Add(childForceExpandWidth).Add(childForceExpandHeight).Add(reverseArrangement);
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  if (control) {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  } else {
    min = preferred = AxisOf(child.SizeDelta(), axis);
    flexible = 0;
  }
  // Applies to uncontrolled children too: their cell grows with the spare space while their own
  // size stays, and they are aligned inside it.
  if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float pad = Padding(axis);
  float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
  bool across = isVertical != (axis == 1);  // this axis runs across the row
  const auto& children = RectChildren();
  for (const RectTransform* child : children) {
    float min, preferred, flexible;
    ChildSizes(*child, axis, min, preferred, flexible);
    if (across) {
      // Across the row the children lie side by side, so the largest one decides the size instead
      // of the sum.
      totalMin = std::max(min + pad, totalMin);
      totalPreferred = std::max(preferred + pad, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  if (!across && !children.empty()) {
    // The loop added a spacing per child, but gaps lie only between them: three children of 20
    // with spacing 5 come to 75, less 5 is 70.
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  // Keeps preferred from falling below the minimum, so the interpolation range in
  // SetChildrenAlongAxis is never negative.
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  RectTransform* rect = OwnRect();
  if (!rect) return;
  float size = AxisOf(rect->GetRect().Size(), axis);
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  float alignment = AlignmentOnAxis(axis);
  bool across = isVertical != (axis == 1);
  const auto& children = RectChildren();
  const std::size_t count = children.size();
  // Reversing changes which child takes each place; positions still advance from the left or top.
  auto at = [&](std::size_t i) { return children[reverseArrangement ? count - 1 - i : i]; };

  if (across) {
    float inner = size - Padding(axis);
    for (std::size_t i = 0; i < count; ++i) {
      RectTransform& child = *at(i);
      float min, preferred, flexible;
      ChildSizes(child, axis, min, preferred, flexible);
      // With size 100 and an inner space of 80, a child of minimum 20 and preferred 50 gets 50, or
      // 80 if it is flexible. A minimum above the inner space wins and overflows the padding.
      float required = Clamp(inner, min, flexible > 0 ? size : preferred);
      float start = StartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        float inCell = (required - AxisOf(child.SizeDelta(), axis)) * alignment;
        SetChildAlongAxis(child, axis, start + inCell);
      }
    }
    return;
  }

  float pos = axis == 0 ? padding.left : padding.top;
  float flexibleMultiplier = 0;
  // The totals include padding, which is why it is taken off before StartOffset, which adds it
  // again. Spare space either shifts the whole row by the alignment or, if some child is flexible,
  // is divided by weight: a surplus of 60 over a total of 3 gives 20 per unit.
  float surplus = size - TotalPreferred(axis);
  if (surplus > 0) {
    if (TotalFlexible(axis) == 0)
      pos = StartOffset(axis, TotalPreferred(axis) - Padding(axis));
    else
      flexibleMultiplier = surplus / TotalFlexible(axis);
  }
  float minToPreferred = 0;
  // Below the preferred total, children shrink in step: totals of 100 and 200 in a size of 150
  // give 0.5, halfway between each child's minimum and preferred. Equal totals are skipped to
  // avoid dividing by zero.
  if (TotalMin(axis) != TotalPreferred(axis))
    minToPreferred = Clamp01((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)));
  for (std::size_t i = 0; i < count; ++i) {
    RectTransform& child = *at(i);
    float min, preferred, flexible;
    ChildSizes(child, axis, min, preferred, flexible);
    float childSize = Lerp(min, preferred, minToPreferred) + flexible * flexibleMultiplier;
    if (control) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      float inCell = (childSize - AxisOf(child.SizeDelta(), axis)) * alignment;
      SetChildAlongAxis(child, axis, pos + inCell);
    }
    // Advances by the cell and not by the child's own size, so an uncontrolled child larger than
    // its cell can overlap the next.
    pos += childSize + spacing;
  }
}

// ---- the two directions ------------------------------------------------------------------------

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // The base call collects the children that CalcAlongAxis reads, so it has to come first; the
  // vertical pass relies on the same list.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

}  // namespace Ember
