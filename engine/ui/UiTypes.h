#pragma once
// Small value types the UI toolkit shares: rectangles, axes and edges, padding, text anchors.
#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace Ember {

// An axis-aligned rectangle: its corner with the smallest coordinates and its size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static constexpr Rect MinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {x + width, y + height}; }
  constexpr Vec2 Position() const { return {x, y}; }
  constexpr Vec2 Size() const { return {width, height}; }
  constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Min edges inside, max edges outside, so two rects that share an edge never both hold a point.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

// Where content sits inside its box. Authored as the integer value (0 upper left .. 8 lower right).
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Inner padding of a layout, in canvas units. Authored as {"left": 10, "right": 10, "top": 0, "bottom": 0}.
struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  constexpr float Horizontal() const { return left + right; }
  constexpr float Vertical() const { return top + bottom; }
  constexpr bool operator==(const RectOffset&) const = default;
};

void from_json(const nlohmann::json& j, RectOffset& out);

// Component of a Vec2 by axis index (0 x, 1 y).
inline float& AxisOf(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
inline float AxisOf(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace Ember
