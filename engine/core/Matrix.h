#pragma once
// A 4x4 matrix of floats for transforms and projections. Storage is column-major (element (row,
// col) at m[col * 4 + row]), the layout OpenGL reads, and points are column vectors: A * B applies
// B first.
//
// View space follows the scene's conventions: x right, y up, +z forward (where a transform's
// Forward() points). The projections map that space to clip space with w = view z, so the near
// plane lands at NDC z = -1 and the far plane at +1.
#include <cstddef>
#include <optional>

#include "engine/core/Math.h"

namespace Ember {

struct Matrix4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  constexpr bool operator==(const Matrix4&) const = default;

  float operator()(int row, int col) const { return m[col * 4 + row]; }
  float& operator()(int row, int col) { return m[col * 4 + row]; }
  const float* Data() const { return m; }

  Vec4 Row(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
  Vec4 Column(int col) const {
    const float* c = m + static_cast<std::ptrdiff_t>(col) * 4;
    return {c[0], c[1], c[2], c[3]};
  }

  static constexpr Matrix4 Identity() { return {}; }
  static Matrix4 Zero();
  // The matrix whose rows are given, as one writes a matrix down on paper.
  static Matrix4 FromRows(Vec4 r0, Vec4 r1, Vec4 r2, Vec4 r3);
  static Matrix4 Translation(Vec3 t);
  static Matrix4 Rotation(Quat q);
  static Matrix4 Scale(Vec3 s);
  // Scale, then rotate, then translate: the local-to-parent matrix of a transform.
  static Matrix4 Trs(Vec3 t, Quat q, Vec3 s);
  // The inverse of a rigid pose (no scale): world to view for a camera at that pose.
  static Matrix4 View(Vec3 position, Quat rotation);
  // fovYDegrees is the full vertical angle; aspect is width / height.
  static Matrix4 Perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
  static Matrix4 Orthographic(float left, float right, float bottom, float top, float nearClip, float farClip);

  Matrix4 operator*(const Matrix4& o) const;
  Vec4 operator*(Vec4 v) const;
  // A point with w = 1, divided by the resulting w (projections); w = 0 leaves it undivided.
  Vec3 MultiplyPoint(Vec3 p) const;
  // A point with w = 1 through the upper 3x4 part only (affine transforms, no divide).
  Vec3 MultiplyPoint3x4(Vec3 p) const;
  // A direction (w = 0): rotation and scale, no translation.
  Vec3 MultiplyVector(Vec3 v) const;

  Matrix4 Transposed() const;
  float Determinant() const;
  // None when the matrix is singular (a zero scale, a degenerate projection).
  std::optional<Matrix4> Inverse() const;
};

}  // namespace Ember
