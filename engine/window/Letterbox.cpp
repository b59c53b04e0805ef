/*
 * Computes which part of a drawable shows the picture, then tests and shifts drawable pixels
 * against that same box.
 */
#include "engine/window/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace Ember {

Letterbox Letterbox::Fit(Vec2 reference, int drawableWidth, int drawableHeight) {
  Letterbox box{0, 0, std::max(drawableWidth, 0), std::max(drawableHeight, 0)};
  if (reference.x <= 0 || reference.y <= 0 || box.height == 0) return box;
  // A 1080 x 1920 reference in a 1920 x 1080 drawable gives 607.5, rounded to 608, which leaves
  // bars of 656 pixels on both sides.
  const long widest = std::lround(static_cast<double>(box.height) * reference.x / reference.y);
  if (box.width > widest) {
    box.x = static_cast<int>((box.width - widest) / 2);
    box.width = static_cast<int>(std::max(widest, 1L));
  }
  return box;
}

bool Letterbox::Contains(Vec2 p) const {
  return p.x >= static_cast<float>(x) && p.x < static_cast<float>(x + width) && p.y >= static_cast<float>(y) &&
         p.y < static_cast<float>(y + height);
}

Vec2 Letterbox::ToScreen(Vec2 p) const { return {p.x - static_cast<float>(x), p.y - static_cast<float>(y)}; }

}  // namespace Ember
