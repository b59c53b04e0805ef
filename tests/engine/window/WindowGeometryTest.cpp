// The window's arithmetic that needs no window: sizes, letterboxing and coordinate conversions,
// the shapes.
#include <gtest/gtest.h>

#include "engine/window/Letterbox.h"
#include "engine/window/PrimitiveGeometry.h"
#include "engine/window/WindowInput.h"

namespace Ember {
namespace {

TEST(WindowSize, FitsThePortraitReferenceToTheScreen) {
  struct Case {
    Vec2 usable, expected;
    const char* what;
  } cases[] = {
      {{1920, 1040}, {526, 936}, "a landscape desktop: the height limits, the shape stays 9:16"},
      {{3840, 2400}, {1080, 1920}, "a big screen: never larger than the reference"},
      {{600, 2000}, {540, 960}, "a narrow screen: the width limits"},
      {{0, 0}, {1080, 1920}, "no usable bounds: the reference itself"},
  };
  // The expected sizes take nine tenths of the limiting side, then follow the shape: 1040 gives a
  // height of 936, and 936 * 9 / 16 = 526.5 is cut to 526. For 3840 by 2400 the height would be
  // 2160, so the reference caps it at 1920.
  for (const Case& c : cases) EXPECT_EQ(FitWindowToScreen({1080, 1920}, c.usable), c.expected) << c.what;
}

TEST(WindowSize, WindowPointsBecomeBottomUpDrawablePixels) {
  EXPECT_EQ(WindowPointToScreen({0, 0}, {540, 960}, {540, 960}), (Vec2{0, 960}));
  // The flip uses the window's height in points: 960 - 900 = 60. The scale to pixels then doubles
  // both axes in the high-DPI case, giving 200 and 120.
  EXPECT_EQ(WindowPointToScreen({100, 900}, {540, 960}, {540, 960}), (Vec2{100, 60}));
  // A high-DPI window has two pixels per point.
  EXPECT_EQ(WindowPointToScreen({100, 900}, {540, 960}, {1080, 1920}), (Vec2{200, 120}));
}

TEST(Letterbox, ShowsThePortraitPictureWholeInAnyWindow) {
  struct Case {
    int width, height;
    Letterbox expected;
    const char* what;
  } cases[] = {
      {.width = 1920,
       .height = 1080,
       .expected = {656, 0, 608, 1080},
       .what = "landscape: full height, bars at the sides"},
      {.width = 1000, .height = 1000, .expected = {218, 0, 563, 1000}, .what = "square: the same"},
      {.width = 1200, .height = 1920, .expected = {60, 0, 1080, 1920}, .what = "portrait but wider than 9:16"},
      {.width = 540, .height = 960, .expected = {0, 0, 540, 960}, .what = "the reference's shape: the whole window"},
      {.width = 1080, .height = 2400, .expected = {0, 0, 1080, 2400}, .what = "a tall phone: the whole window"},
      {.width = 3, .height = 1, .expected = {1, 0, 1, 1}, .what = "never narrower than a pixel"},
  };
  // Width is height * 9 / 16, rounded: 1080 gives 607.5, so 608, and the left bar is (1920 - 608)
  // / 2 = 656. An odd remainder rounds the bar down: (1000 - 563) / 2 gives 218. Windows narrower
  // than 9:16 get no bars at all.
  for (const Case& c : cases) EXPECT_EQ(Letterbox::Fit({1080, 1920}, c.width, c.height), c.expected) << c.what;
}

TEST(Letterbox, DrawablePixelsBecomePicturePointsAndBarsAreOutside) {
  const Letterbox box = Letterbox::Fit({1080, 1920}, 1920, 1080);
  EXPECT_EQ(box.ToScreen({656, 0}), (Vec2{0, 0}));
  // Only the box's corner is subtracted, with no scaling: 960 - 656 = 304.
  EXPECT_EQ(box.ToScreen({960, 540}), (Vec2{304, 540}));
  EXPECT_TRUE(box.Contains({656, 0}));
  EXPECT_TRUE(box.Contains({1263.5f, 1079.5f}));
  // The box includes its left edge and excludes its right and top ones: 656 + 608 = 1264 is
  // already bar, and so is a y of 1080.
  for (Vec2 bar : {Vec2{655.5f, 540}, Vec2{1264, 540}, Vec2{10, 10}, Vec2{1900, 1000}, Vec2{900, 1080}})
    EXPECT_FALSE(box.Contains(bar)) << bar.x << ", " << bar.y;
}

TEST(PrimitiveGeometry, ShapesFillTheirDocumentedBoxes) {
  struct Case {
    PrimitiveMesh mesh;
    Vec3 extents;
  } cases[] = {
      {PrimitiveMesh::Box, {0.5f, 0.5f, 0.5f}},  {PrimitiveMesh::Sphere, {0.5f, 0.5f, 0.5f}},
      {PrimitiveMesh::Capsule, {0.5f, 1, 0.5f}}, {PrimitiveMesh::Cylinder, {0.5f, 1, 0.5f}},
      {PrimitiveMesh::Plane, {0.5f, 0, 0.5f}},
  };
  for (const Case& c : cases) {
    MeshData m = BuildPrimitive(c.mesh);
    ASSERT_FALSE(m.indices.empty()) << PrimitiveMeshName(c.mesh);
    // Starts below any absolute value, so the first vertex replaces it.
    Vec3 hi{-1e9f, -1e9f, -1e9f};
    for (const MeshVertex& v : m.vertices) {
      hi = {std::max(hi.x, std::abs(v.position.x)), std::max(hi.y, std::abs(v.position.y)),
            std::max(hi.z, std::abs(v.position.z))};
      // The plane needs its own direction below: its points have y = 0, so an upward or downward
      // normal would give a zero dot product with the position and pass either way.
      EXPECT_NEAR(v.normal.Length(), 1, 1e-4f);
      // Normals point away from the centre (the plane's up).
      EXPECT_GE(Vec3::Dot(v.normal, c.mesh == PrimitiveMesh::Plane ? Vec3::Up() : v.position), -1e-4f);
    }
    EXPECT_NEAR(hi.x, c.extents.x, 1e-4f) << PrimitiveMeshName(c.mesh);
    EXPECT_NEAR(hi.y, c.extents.y, 1e-4f) << PrimitiveMeshName(c.mesh);
    EXPECT_NEAR(hi.z, c.extents.z, 1e-4f) << PrimitiveMeshName(c.mesh);
    // An index equal to the vertex count would already read past the end.
    for (std::uint32_t i : m.indices) EXPECT_LT(i, m.vertices.size());
  }
}

TEST(PrimitiveGeometry, ConvexHullKeepsOnlyOutsideFaces) {
  // A tetrahedron with a point inside it: the inside point is on no face.
  std::vector<Vec3> points{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.1f, 0.1f, 0.1f}};
  MeshData m = BuildConvexHull(points);
  // Four triangular faces with three indices each; a face through the inside point would change
  // the count.
  EXPECT_EQ(m.indices.size(), 4u * 3u);
  // On the face z = 0 the outward normal is (0, 0, -1), so from the corner at the origin the
  // product with the centre is -0.25. A normal turned inward would make it positive.
  for (const MeshVertex& v : m.vertices) {
    EXPECT_NE(v.position, (Vec3{0.1f, 0.1f, 0.1f}));
    // Outward: the centre of the tetrahedron is behind every face.
    EXPECT_LT(Vec3::Dot(v.normal, Vec3{0.25f, 0.25f, 0.25f} - v.position), 0);
  }
  // Two points enclose no volume, so the result is an empty mesh.
  EXPECT_TRUE(BuildConvexHull({{0, 0, 0}, {1, 0, 0}}).indices.empty());
}

}  // namespace
}  // namespace Ember
