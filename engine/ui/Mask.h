#pragma once
// Clipping: what lies below a mask is drawn, and takes pointer hits, only inside the mask's box
// (a scroll view's viewport, so cards scrolled out of sight cannot be tapped). Mask clips by its
// object's graphic, drawn or not (showMaskGraphic); RectMask2D clips by the box alone. Headless,
// both clip to the box.
#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"

namespace Ember {

class Mask : public Component {
  EMBER_COMPONENT(Mask)
 public:
  static void Fields(FieldList<Mask>& f) { f.Add("showMaskGraphic", &Mask::showMaskGraphic); }
  bool showMaskGraphic = true;
};

class RectMask2D : public Component {
  EMBER_COMPONENT(RectMask2D)
};

}  // namespace Ember
