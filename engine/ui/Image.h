#pragma once
// A sprite (by name) or a plain colour filling the box. Filled images show part of the sprite by
// fillAmount: from an edge (horizontal, vertical) or as a wedge about the centre or a corner
// (radial), starting at fillOrigin:
//   horizontal: 0 left, 1 right          vertical: 0 bottom, 1 top
//   radial 90:  0 lower left, 1 upper left, 2 upper right, 3 lower right
//   radial 180: 0 bottom, 1 left, 2 top, 3 right
//   radial 360: 0 bottom, 1 right, 2 top, 3 left
// Sizes of sprites come from UiModule's sprite size lookup (none headless), used by
// SetNativeSize, preserveAspect and as the preferred size in layouts.
#include <optional>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace Ember {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic, public ILayoutElement {
  EMBER_COMPONENT(Image)
 public:
  static void Fields(FieldList<Image>& f) {
    AddGraphicFields(f);
    f.Add("sprite", &Image::sprite);
    f.Add("type", &Image::type);
    f.Add("fillMethod", &Image::fillMethod);
    f.Add("fillOrigin", &Image::fillOrigin);
    f.Add("fillAmount", &Image::fillAmount_);
    f.Add("fillClockwise", &Image::fillClockwise);
    f.Add("preserveAspect", &Image::preserveAspect);
  }

  // Empty: a plain colour. Its size is the image's preferred size in layouts: change it with
  // SetSprite so they follow (a direct write is drawn, but not laid out until something else is).
  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  // 0..1; values outside are clamped.
  float FillAmount() const { return Clamp01(fillAmount_); }
  void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

  void SetSprite(std::string name);
  std::optional<Vec2> SpriteSize() const;
  // Sizes the box to the sprite's pixel size (nothing without a known size).
  void SetNativeSize();
  // The part of the box the sprite is drawn in: the box, or with preserveAspect the largest
  // rectangle of the sprite's aspect inside it, placed by the pivot.
  Rect DrawRect() const;
  // For filled horizontal and vertical images, the part of DrawRect shown; else DrawRect.
  Rect FilledRect() const;

  float PreferredWidth() const override;
  float PreferredHeight() const override;

 private:
  float fillAmount_ = 1;
};

}  // namespace Ember
