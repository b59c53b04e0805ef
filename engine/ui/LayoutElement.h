/*
 * Holds authored layout sizes and hands them out unchanged, negative "not set" values included.
 * The fields are public and can be written without a setter, so LayoutDigest is what reveals a
 * change to the UI module, which the base class has watching while the component is enabled.
 */
#pragma once
// Overrides the layout sizes of its object (any value below 0 leaves that size to the object's
// other layout elements), or takes the object out of its parent's layout group altogether.
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/LayoutInterfaces.h"

namespace Ember {

class LayoutElement : public LayoutComponent, public ILayoutElement, public ILayoutIgnorer {
  EMBER_COMPONENT(LayoutElement)
 public:
  static void Fields(FieldList<LayoutElement>& f) {
    f.Add("ignoreLayout", &LayoutElement::ignoreLayout);
    f.Add("minWidth", &LayoutElement::minWidth);
    f.Add("minHeight", &LayoutElement::minHeight);
    f.Add("preferredWidth", &LayoutElement::preferredWidth);
    f.Add("preferredHeight", &LayoutElement::preferredHeight);
    f.Add("flexibleWidth", &LayoutElement::flexibleWidth);
    f.Add("flexibleHeight", &LayoutElement::flexibleHeight);
    f.Add("layoutPriority", &LayoutElement::layoutPriority);
  }

  bool ignoreLayout = false;
  // Zero is a real size here and not a missing one: a minWidth of 0 overrides, while -1 leaves the
  // width to others.
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  int layoutPriority = 1;

  // A new field that affects layout has to be added here as well as to Fields, or a direct write
  // to it goes unnoticed.
  std::uint64_t LayoutDigest() const override {
    return LayoutDigestBuilder()
        .Add(ignoreLayout)
        .Add(minWidth)
        .Add(minHeight)
        .Add(preferredWidth)
        .Add(preferredHeight)
        .Add(flexibleWidth)
        .Add(flexibleHeight)
        .Add(layoutPriority)
        .Value();
  }

  bool IgnoreLayout() const override { return ignoreLayout; }
  float MinWidth() const override { return minWidth; }
  float PreferredWidth() const override { return preferredWidth; }
  float FlexibleWidth() const override { return flexibleWidth; }
  float MinHeight() const override { return minHeight; }
  float PreferredHeight() const override { return preferredHeight; }
  float FlexibleHeight() const override { return flexibleHeight; }
  int LayoutPriority() const override { return layoutPriority; }
};

}  // namespace Ember
