#pragma once
// Where the portrait picture sits in a window of another shape. The game is laid out for a
// portrait screen of the reference's shape; in a window wider than that (landscape, square) the
// picture is scaled to the window's height, centred, with black bars at the sides, so nothing is
// cropped out of reach. A window of the reference's shape or narrower is filled whole, as a tall
// phone's screen is: the canvases adapt to it. Input maps through the same box, and a press on a
// bar reaches nothing.
//
// Units are the drawable's pixels, origin at the lower left. The picture's own screen (what
// cameras and canvases see) has its origin at the box's lower left.
#include "engine/core/Math.h"

namespace Ember {

struct Letterbox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  // The box for a drawable of `drawableWidth` x `drawableHeight` pixels showing `reference`.
  static Letterbox Fit(Vec2 reference, int drawableWidth, int drawableHeight);

  Vec2 Size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
  bool Contains(Vec2 drawablePixel) const;
  // A drawable pixel as a point of the picture's screen; outside it on a bar.
  Vec2 ToScreen(Vec2 drawablePixel) const;
  bool operator==(const Letterbox&) const = default;
};

}  // namespace Ember
