/*
 * Builds and applies 4x4 transforms for column vectors: translation sits in the last column, and
 * in a * b the right-hand matrix acts first. Builders that set just some entries start from a
 * default Matrix4 and count on it being the identity, while Perspective starts from Zero. View
 * undoes a camera's placement, and the two projections then map the visible depth range to -1 to
 * 1. Determinant and Inverse share one set of 2x2 minors, computed in double to limit rounding
 * loss.
 */
#include "engine/core/Matrix.h"

#include <cmath>

namespace Ember {

Matrix4 Matrix4::Zero() {
  Matrix4 r;
  for (float& v : r.m) v = 0;
  return r;
}

Matrix4 Matrix4::FromRows(Vec4 r0, Vec4 r1, Vec4 r2, Vec4 r3) {
  Matrix4 r;
  const Vec4 rows[4] = {r0, r1, r2, r3};
  for (int i = 0; i < 4; ++i) {
    r(i, 0) = rows[i].x;
    r(i, 1) = rows[i].y;
    r(i, 2) = rows[i].z;
    r(i, 3) = rows[i].w;
  }
  return r;
}

Matrix4 Matrix4::Translation(Vec3 t) {
  Matrix4 r;
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

// Expects a unit quaternion; otherwise the columns are not perpendicular unit axes, and View could
// not use the transpose as an inverse.
Matrix4 Matrix4::Rotation(Quat q) {
  // The images of the three axes are the columns.
  Vec3 x = q * Vec3::Right();
  Vec3 y = q * Vec3::Up();
  Vec3 z = q * Vec3::Forward();
  Matrix4 r;
  r(0, 0) = x.x, r(1, 0) = x.y, r(2, 0) = x.z;
  r(0, 1) = y.x, r(1, 1) = y.y, r(2, 1) = y.z;
  r(0, 2) = z.x, r(1, 2) = z.y, r(2, 2) = z.z;
  return r;
}

Matrix4 Matrix4::Scale(Vec3 s) {
  Matrix4 r;
  r(0, 0) = s.x;
  r(1, 1) = s.y;
  r(2, 2) = s.z;
  return r;
}

// Same result as Translation(t) * Rotation(q) * Scale(s) without the two products, since scaling
// first amounts to scaling the rotation's columns. With no rotation, scale 2 and t = (1, 0, 0),
// the point (1, 0, 0) goes to (3, 0, 0).
Matrix4 Matrix4::Trs(Vec3 t, Quat q, Vec3 s) {
  Matrix4 r = Rotation(q);
  for (int row = 0; row < 3; ++row) {
    r(row, 0) *= s.x;
    r(row, 1) *= s.y;
    r(row, 2) *= s.z;
  }
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

Matrix4 Matrix4::View(Vec3 position, Quat rotation) {
  // Inverse of T * R is R^T * T^-1: exact, with no general inversion.
  Matrix4 r = Rotation(rotation).Transposed();
  // The offset has to be expressed in the camera's own axes, so it goes through the inverse
  // rotation. An unrotated camera at (0, 0, -5) gets t = (0, 0, 5), which puts the world origin 5
  // units ahead.
  Vec3 t = r.MultiplyVector(-position);
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

// Needs a non-zero aspect and different clip distances, as it divides by both aspect and depth.
Matrix4 Matrix4::Perspective(float fovYDegrees, float aspect, float nearClip, float farClip) {
  float f = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
  float depth = farClip - nearClip;
  Matrix4 r = Zero();
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  r(2, 2) = (farClip + nearClip) / depth;
  // Together with the division by w, these two terms send nearClip to -1 and farClip to 1. For 1
  // and 3 they are 2 and -3: z = 1 gives -1, z = 3 gives 3 / 3 = 1, and z = 2 already gives 0.5,
  // so depth is not linear.
  r(2, 3) = -2.0f * farClip * nearClip / depth;
  // Copies view-space z into w, so points ahead of the camera, along +z, get a positive w.
  r(3, 2) = 1.0f;
  return r;
}

// Scales and shifts each axis on its own so its range becomes -1 to 1, leaving w at 1. With left 0
// and right 10, x becomes 0.2 * x - 1. Each pair of limits must differ.
Matrix4 Matrix4::Orthographic(float left, float right, float bottom, float top, float nearClip, float farClip) {
  Matrix4 r;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = 2.0f / (farClip - nearClip);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(farClip + nearClip) / (farClip - nearClip);
  return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
  // Results go into a separate matrix, so either operand may be the same object as the other.
  Matrix4 r = Zero();
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, col);
      r(row, col) = sum;
    }
  return r;
}

Vec4 Matrix4::operator*(Vec4 v) const {
  const Matrix4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
          a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

Vec3 Matrix4::MultiplyPoint(Vec3 p) const {
  Vec4 r = *this * Vec4{p.x, p.y, p.z, 1.0f};
  // With w = 0 there is no finite point to divide out, so the undivided coordinates are returned.
  if (r.w == 0) return {r.x, r.y, r.z};
  return {r.x / r.w, r.y / r.w, r.z / r.w};
}

// Skips the bottom row and the division by w, so it agrees with MultiplyPoint when that row is (0,
// 0, 0, 1), but not for a Perspective matrix.
Vec3 Matrix4::MultiplyPoint3x4(Vec3 p) const {
  const Matrix4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out the translation column, which suits directions and offsets.
Vec3 Matrix4::MultiplyVector(Vec3 v) const {
  const Matrix4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4 Matrix4::Transposed() const {
  Matrix4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
  return r;
}

namespace {

// The 2x2 minors of the lower and upper halves, shared by the determinant and the inverse
// (Laplace expansion along the first two rows).
struct Minors {
  // Both arrays go through the column pairs in the order 01, 02, 03, 12, 13, 23: s from rows 0 and
  // 1, c from rows 2 and 3. Entry i of one therefore pairs with entry 5 - i of the other, which
  // covers the remaining two columns.
  double s[6];
  double c[6];
};

Minors ComputeMinors(const Matrix4& a) {
  auto e = [&](int r, int c) { return static_cast<double>(a(r, c)); };
  Minors n{};
  n.s[0] = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
  n.s[1] = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
  n.s[2] = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
  n.s[3] = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
  n.s[4] = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
  n.s[5] = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
  n.c[5] = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
  n.c[4] = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
  n.c[3] = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
  n.c[2] = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
  n.c[1] = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
  n.c[0] = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
  return n;
}

double DeterminantOf(const Minors& n) {
  return n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] + n.s[5] * n.c[0];
}

}  // namespace

float Matrix4::Determinant() const { return static_cast<float>(DeterminantOf(ComputeMinors(*this))); }

// Divides the adjugate by the determinant, and returns nullopt for a matrix that is singular or
// too close to it, such as a Trs with a zero scale on one axis.
std::optional<Matrix4> Matrix4::Inverse() const {
  const Minors n = ComputeMinors(*this);
  const double det = DeterminantOf(n);
  // Relative to the size of the entries, so a uniformly tiny matrix is not taken for singular.
  double scale = 0;
  for (float v : m) scale = std::max(scale, std::abs(static_cast<double>(v)));
  // The determinant grows with the fourth power of the entries, so the limit does too. With 0.001
  // along the whole diagonal, det is 1e-12 but the limit is 1e-24, so the matrix is still
  // inverted.
  if (scale == 0 || std::abs(det) <= 1e-12 * scale * scale * scale * scale) return std::nullopt;
  const double inv = 1.0 / det;
  auto e = [&](int r, int c) { return static_cast<double>((*this)(r, c)); };
  const double* s = n.s;
  const double* c = n.c;
  double out[4][4];
  // Each entry is a 3x3 cofactor, already transposed into place. Columns 0 and 1 use the lower
  // minors c, and columns 2 and 3 use the upper minors s.
  out[0][0] = (e(1, 1) * c[5] - e(1, 2) * c[4] + e(1, 3) * c[3]);
  out[0][1] = (-e(0, 1) * c[5] + e(0, 2) * c[4] - e(0, 3) * c[3]);
  out[0][2] = (e(3, 1) * s[5] - e(3, 2) * s[4] + e(3, 3) * s[3]);
  out[0][3] = (-e(2, 1) * s[5] + e(2, 2) * s[4] - e(2, 3) * s[3]);
  out[1][0] = (-e(1, 0) * c[5] + e(1, 2) * c[2] - e(1, 3) * c[1]);
  out[1][1] = (e(0, 0) * c[5] - e(0, 2) * c[2] + e(0, 3) * c[1]);
  out[1][2] = (-e(3, 0) * s[5] + e(3, 2) * s[2] - e(3, 3) * s[1]);
  out[1][3] = (e(2, 0) * s[5] - e(2, 2) * s[2] + e(2, 3) * s[1]);
  out[2][0] = (e(1, 0) * c[4] - e(1, 1) * c[2] + e(1, 3) * c[0]);
  out[2][1] = (-e(0, 0) * c[4] + e(0, 1) * c[2] - e(0, 3) * c[0]);
  out[2][2] = (e(3, 0) * s[4] - e(3, 1) * s[2] + e(3, 3) * s[0]);
  out[2][3] = (-e(2, 0) * s[4] + e(2, 1) * s[2] - e(2, 3) * s[0]);
  out[3][0] = (-e(1, 0) * c[3] + e(1, 1) * c[1] - e(1, 2) * c[0]);
  out[3][1] = (e(0, 0) * c[3] - e(0, 1) * c[1] + e(0, 2) * c[0]);
  out[3][2] = (-e(3, 0) * s[3] + e(3, 1) * s[1] - e(3, 2) * s[0]);
  out[3][3] = (e(2, 0) * s[3] - e(2, 1) * s[1] + e(2, 2) * s[0]);
  Matrix4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r(row, col) = static_cast<float>(out[row][col] * inv);
  return r;
}

}  // namespace Ember
