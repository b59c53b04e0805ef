/*
 * Checks Matrix4 from its storage order up to camera projections, by sending points through a
 * matrix and comparing the result with hand-worked coordinates. The layout and product tests fix
 * the conventions that the others build on: column-major storage, column vectors, and the
 * right-hand factor applied first. Inverses are checked by multiplying back to the identity
 * through ExpectIdentity.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Matrix.h"
#include "tests/support/VecExpectations.h"

namespace Ember {
namespace {

using Testing::ExpectNear;

// The default tolerance absorbs the rounding of a float product; each failing element reports its
// own row and column.
void ExpectIdentity(const Matrix4& m, float eps = 1e-4f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m(r, c), r == c ? 1.0f : 0.0f, eps) << "at " << r << "," << c;
}

TEST(Matrix4Layout, IsColumnMajorWithTranslationInTheLastColumn) {
  Matrix4 t = Matrix4::Translation({1, 2, 3});
  EXPECT_EQ(t.m[12], 1);
  EXPECT_EQ(t.m[13], 2);
  EXPECT_EQ(t.m[14], 3);
  EXPECT_EQ(t(0, 3), 1);
  // The element in row r and column c is stored at c * 4 + r, so the 7 in row 1, column 2 sits at
  // index 9.
  Matrix4 rows = Matrix4::FromRows({1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16});
  EXPECT_EQ(rows(1, 2), 7);
  EXPECT_EQ(rows.m[2 * 4 + 1], 7);
  EXPECT_EQ(rows.Transposed()(2, 1), 7);
}

TEST(Matrix4Product, AppliesTheRightHandFactorFirst) {
  const Matrix4 move = Matrix4::Translation({10, 0, 0});
  const Matrix4 turn = Matrix4::Rotation(Quat::AngleAxis(90, Vec3::Up()));
  // Turning (1,0,0) a quarter about y gives (0,0,-1); moving after that gives (10,0,-1).
  ExpectNear((move * turn).MultiplyPoint3x4({1, 0, 0}), {10, 0, -1});
  // Here the move comes first: (1,0,0) becomes (11,0,0), and the quarter turn takes that to
  // (0,0,-11). The next line treats its input as a direction, so the translation drops out.
  ExpectNear((turn * move).MultiplyPoint3x4({1, 0, 0}), {0, 0, -11});
  ExpectNear((move * turn).MultiplyVector({1, 0, 0}), {0, 0, -1});
}

TEST(Matrix4Trs, ScalesThenRotatesThenTranslatesLikeATransform) {
  const Vec3 t{3, -2, 5};
  const Quat q = Quat::Euler(20, 140, -35);
  const Vec3 s{2, 0.5f, 3};
  const Matrix4 m = Matrix4::Trs(t, q, s);
  for (Vec3 p : {Vec3{1, 0, 0}, Vec3{0.3f, -4, 2}, Vec3{-1, 1, 1}})
    ExpectNear(m.MultiplyPoint3x4(p), t + q * Vec3::Scale(s, p));
  // A rotation has determinant 1 and a translation adds nothing, which leaves the product of the
  // scales: 2 * 0.5 * 3 = 3.
  EXPECT_NEAR(m.Determinant(), 3.0f, 1e-4f);
}

TEST(Matrix4Inverse, UndoesTransformsAndProjections) {
  struct Case {
    std::string name;
    Matrix4 m;
  };
  // The perspective and general matrices have a last row other than (0, 0, 0, 1), so an inverse
  // that assumes an affine matrix would fail on them.
  const std::vector<Case> cases = {
      {.name = "identity", .m = Matrix4::Identity()},
      {.name = "trs", .m = Matrix4::Trs({3, -2, 5}, Quat::Euler(20, 140, -35), {2, 0.5f, 3})},
      {.name = "perspective", .m = Matrix4::Perspective(60, 9.0f / 16.0f, 0.3f, 1000)},
      {.name = "orthographic", .m = Matrix4::Orthographic(-4, 6, -2, 8, 0.5f, 50)},
      {.name = "view-projection",
       .m = Matrix4::Perspective(40, 1.5f, 1, 100) * Matrix4::View({1, 8, -20}, Quat::Euler(25, 10, 0))},
      {.name = "general", .m = Matrix4::FromRows({2, 1, 0, 3}, {0, -1, 4, 1}, {5, 0, 1, -2}, {1, 2, 3, 4})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto inverse = c.m.Inverse();
    // Stops the test here on failure, since the lines below dereference the optional.
    ASSERT_TRUE(inverse.has_value());
    ExpectIdentity(c.m * *inverse);
    ExpectIdentity(*inverse * c.m);
  }
}

// The singular cases have a zero scale, nothing but zeros, or one row twice another. The small
// scale at the end has determinant 1e-9, so a fixed cut-off such as 1e-6 would wrongly refuse it.
TEST(Matrix4Inverse, RefusesSingularMatrices) {
  EXPECT_FALSE(Matrix4::Scale({1, 0, 1}).Inverse().has_value());
  EXPECT_FALSE(Matrix4::Zero().Inverse().has_value());
  EXPECT_FALSE(Matrix4::FromRows({1, 2, 3, 4}, {2, 4, 6, 8}, {0, 1, 0, 0}, {0, 0, 0, 1}).Inverse().has_value());
  // Small but regular is not singular.
  EXPECT_TRUE(Matrix4::Scale({1e-3f, 1e-3f, 1e-3f}).Inverse().has_value());
}

TEST(Matrix4View, IsTheInverseOfTheCameraPose) {
  const Vec3 position{4, 10, -7};
  const Quat rotation = Quat::Euler(30, -60, 5);
  const Matrix4 view = Matrix4::View(position, rotation);
  ExpectIdentity(view * Matrix4::Trs(position, rotation, Vec3::One()));
  // A point straight ahead of the camera lies on the view's +z axis.
  ExpectNear(view.MultiplyPoint3x4(position + rotation * Vec3{0, 0, 12}), {0, 0, 12});
}

TEST(Matrix4Perspective, MapsTheFrustumOntoTheUnitCube) {
  const float nearClip = 0.5f, farClip = 200;
  const Matrix4 p = Matrix4::Perspective(90, 2.0f, nearClip, farClip);
  ExpectNear(p.MultiplyPoint({0, 0, nearClip}), {0, 0, -1});
  ExpectNear(p.MultiplyPoint({0, 0, farClip}), {0, 0, 1}, 1e-3f);
  // At 90 degrees the top edge at depth d is at y = d; with aspect 2 the right edge is at x = 2d.
  ExpectNear(p.MultiplyPoint({0, 10, 10}), {0, 1, p.MultiplyPoint({0, 0, 10}).z});
  EXPECT_NEAR(p.MultiplyPoint({20, 0, 10}).x, 1, 1e-5f);
  // The projection puts the view depth into w, which MultiplyPoint then divides by; that is why
  // (20, 0, 10) above lands on x = 20 / (2 * 10) = 1.
  EXPECT_NEAR((p * Vec4{1, 2, 7, 1}).w, 7, 1e-6f);
}

TEST(Matrix4Orthographic, MapsTheBoxOntoTheUnitCube) {
  const Matrix4 o = Matrix4::Orthographic(-4, 6, -2, 8, 1, 11);
  ExpectNear(o.MultiplyPoint({-4, -2, 1}), {-1, -1, -1});
  ExpectNear(o.MultiplyPoint({6, 8, 11}), {1, 1, 1});
  // The middle of the box: (-4 + 6) / 2 = 1, (-2 + 8) / 2 = 3 and (1 + 11) / 2 = 6.
  ExpectNear(o.MultiplyPoint({1, 3, 6}), {0, 0, 0});
}

}  // namespace
}  // namespace Ember
