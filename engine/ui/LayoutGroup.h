#pragma once
// Layout groups place and size their active children (those with a RectTransform that do not
// ignore layout), inside their padding, aligned by childAlignment when the children do not fill
// the space. Horizontal and vertical groups put the children in a row or a column, `spacing`
// apart; along each axis a group may control its children's sizes (minimum to preferred, then
// shares of what is left by flexible size) and force them to expand into the left-over space.
// A group is itself a layout element: its sizes are its children's plus padding and spacing, so
// a ContentSizeFitter on it grows it with its content. Its fields may be written at run time:
// the digest it gives the canvas update holds them and its children in order.
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace Ember {

class LayoutGroup : public LayoutComponent, public ILayoutElement, public ILayoutController {
 public:
  template <typename T>
  static void AddLayoutGroupFields(FieldList<T>& f) {
    f.Add("padding", &LayoutGroup::padding);
    f.Add("childAlignment", &LayoutGroup::childAlignment);
  }

  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void CalculateLayoutInputHorizontal() override;
  float MinWidth() const override { return totalMin_.x; }
  float PreferredWidth() const override { return totalPreferred_.x; }
  float FlexibleWidth() const override { return totalFlexible_.x; }
  float MinHeight() const override { return totalMin_.y; }
  float PreferredHeight() const override { return totalPreferred_.y; }
  float FlexibleHeight() const override { return totalFlexible_.y; }

  std::uint64_t LayoutDigest() const override;

 protected:
  // The fields a derived group adds, for its digest.
  virtual void AddToDigest(LayoutDigestBuilder& digest) const = 0;
  // The children laid out, gathered at the start of each rebuild.
  const std::vector<RectTransform*>& RectChildren() const { return rectChildren_; }
  RectTransform* OwnRect() const { return GetGameObject().GetComponent<RectTransform>(); }
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  float TotalMin(int axis) const { return AxisOf(totalMin_, axis); }
  float TotalPreferred(int axis) const { return AxisOf(totalPreferred_, axis); }
  float TotalFlexible(int axis) const { return AxisOf(totalFlexible_, axis); }
  float Padding(int axis) const { return axis == 0 ? padding.Horizontal() : padding.Vertical(); }
  // 0, 0.5 or 1: where along the axis childAlignment puts what does not fill the space.
  float AlignmentOnAxis(int axis) const;
  // Where a block of this size (padding not included) starts, from the left or top edge.
  float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // Puts a child `pos` from the left (axis 0) or top (axis 1) edge, with or without a size.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);

 private:
  std::vector<RectTransform*> rectChildren_;
  Vec2 totalMin_, totalPreferred_, totalFlexible_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  template <typename T>
  static void AddRowFields(FieldList<T>& f) {
    AddLayoutGroupFields(f);
    f.Add("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    f.Add("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    f.Add("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    f.Add("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    f.Add("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    f.Add("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
  }

  float spacing = 0;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool reverseArrangement = false;

 protected:
  void AddToDigest(LayoutDigestBuilder& digest) const override;
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void ChildSizes(const RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  EMBER_COMPONENT(HorizontalLayoutGroup)
 public:
  static void Fields(FieldList<HorizontalLayoutGroup>& f) { AddRowFields(f); }
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  EMBER_COMPONENT(VerticalLayoutGroup)
 public:
  static void Fields(FieldList<VerticalLayoutGroup>& f) { AddRowFields(f); }
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

}  // namespace Ember
