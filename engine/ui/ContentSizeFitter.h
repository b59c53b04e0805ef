#pragma once
// Sizes its own box to its layout sizes (minimum or preferred) along the axes it fits: a label
// that grows with its text, a list content that grows with its cards. It keeps the anchors and
// the pivot, so a list pinned at the top with its pivot there grows downwards.
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/LayoutInterfaces.h"

namespace Ember {

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

class ContentSizeFitter : public LayoutComponent, public ILayoutSelfController {
  EMBER_COMPONENT(ContentSizeFitter)
 public:
  static void Fields(FieldList<ContentSizeFitter>& f) {
    f.Add("horizontalFit", &ContentSizeFitter::horizontalFit);
    f.Add("verticalFit", &ContentSizeFitter::verticalFit);
  }

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  std::uint64_t LayoutDigest() const override {
    return LayoutDigestBuilder().Add(static_cast<int>(horizontalFit)).Add(static_cast<int>(verticalFit)).Value();
  }

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }

 private:
  void Fit(int axis);
};

}  // namespace Ember
