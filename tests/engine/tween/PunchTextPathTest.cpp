/*
 * Covers the parts behind punch, text and path tweens, first as plain helpers and then driven
 * through Tween. The text helpers split a string by visible characters, and a text tween shows a
 * growing part of it. CatmullRomPath turns points into a curve addressed by fraction of its
 * length, which lets a path tween move at an even speed. The fixture aliases only group test
 * names; they all share TweenFixture, its tween manager and its simulated clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/TextReveal.h"
#include "tests/engine/tween/TweenFixture.h"

namespace Ember::Testing {
namespace {

using Punches = TweenFixture;

TEST_F(Punches, SwingBothWaysAndReturnToTheStart) {
  x = 2;
  float highest = x;
  float lowest = x;
  // The punch is added to the starting value 2, so its full reach is 3. Tracking the extremes in
  // OnUpdate catches the swings in between, which the final value doesn't show.
  Tween::Punch([this] { return x; }, [this](float v) { x = v; }, 1.0f, 1).OnUpdate([&] {
    highest = std::max(highest, x);
    lowest = std::min(lowest, x);
  });
  Seconds(1.1);
  // Exact equality is intended: a punch has to end on the start value itself, or repeated punches
  // would slowly drift.
  EXPECT_EQ(x, 2);
  EXPECT_GT(highest, 2.8f);  // nearly the whole punch on the first swing
  EXPECT_LE(highest, 3.0f);
  EXPECT_LT(lowest, 1.5f);  // and back past the start
}

TEST_F(Punches, WithoutElasticityNeverPassTheStart) {
  float lowest = 0;
  int swingsOut = 0;
  bool wasOut = false;
  Tween::Punch([this] { return x; }, [this](float v) { x = v; }, 1.0f, 1, 6, 0).OnUpdate([&] {
    lowest = std::min(lowest, x);
    bool out = x > 0.05f;
    // Counts only the change from in to out, so a swing lasting many frames adds one. The 0.05
    // threshold keeps values resting near zero from counting as a swing.
    swingsOut += out && !wasOut;
    wasOut = out;
  });
  Seconds(1.1);
  EXPECT_EQ(x, 0);
  EXPECT_GE(lowest, 0);
  EXPECT_EQ(swingsOut, 3);  // six half-swings: three out, three flattened
}

// Two punches run on one transform at once and must not disturb each other. The z scale has a
// punch of 0 and stays at 2 throughout.
TEST_F(Punches, TransformPunchesRestoreScaleAndPosition) {
  GameObject* button = engine.CreateObject("Button");
  Transform& t = button->GetTransform();
  t.SetLocalScale({2, 2, 2});
  t.SetLocalPosition({1, 1, 0});
  Tween::PunchScale(t, {0.5f, 0.5f, 0}, 0.5f);
  Tween::PunchPosition(t, {0, 3, 0}, 0.5f, 4, 0.5f);
  Frames(1);
  EXPECT_GT(t.LocalScale().x, 2.1f);
  EXPECT_EQ(t.LocalScale().z, 2);
  EXPECT_GT(t.LocalPosition().y, 1.5f);
  // With the earlier frame this passes the 0.5 second duration, so both punches have finished.
  Seconds(0.5);
  EXPECT_EQ(t.LocalScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(t.LocalPosition(), (Vec3{1, 1, 0}));
}

// A character here is a UTF-8 code point, whether it takes one byte or four. Text counts as a tag
// only when a letter, or a slash as in the closing tags, follows '<' and a '>' comes later. In the
// HP case that leaves H, P, the space and two nines: 5.
TEST(TextReveal, CountsCharactersNotBytesOrTags) {
  struct Case {
    const char* text;
    int visible;
  };
  const Case cases[] = {
      {.text = "", .visible = 0},
      {.text = "abc", .visible = 3},
      {.text = "红色文字", .visible = 4},
      {.text = "<color=#FF0000>红色</color>文字", .visible = 4},
      {.text = "<b>HP</b> <size=40>99</size>", .visible = 5},
      {.text = "a < b > c", .visible = 9},    // not tags: a space after '<'
      {.text = "<3 you", .visible = 6},       // not a tag: no letter after '<'
      {.text = "<b>unclosed", .visible = 8},  // a tag left open still is a tag
      {.text = "<color=red", .visible = 10},  // no '>': plain text
      {.text = "é😀", .visible = 2},
  };
  for (const Case& c : cases) EXPECT_EQ(CountVisibleCharacters(c.text), c.visible) << c.text;
}

// Even a prefix of zero characters keeps both tags, so markup is balanced at each step and a
// half-typed tag never shows.
TEST(TextReveal, PrefixKeepsEveryTagWhole) {
  const std::string text = "<color=#FF0000>红色</color>文字";
  const char* expected[] = {
      "<color=#FF0000></color>",       "<color=#FF0000>红</color>",       "<color=#FF0000>红色</color>",
      "<color=#FF0000>红色</color>文", "<color=#FF0000>红色</color>文字",
  };
  for (int n = 0; n <= 4; ++n) {
    // The helper appends to its output, so each round needs an empty string.
    std::string out;
    AppendVisiblePrefix(text, n, out);
    EXPECT_EQ(out, expected[n]) << n;
  }
  std::string rest;
  // The counterpart drops the first visible character but keeps the tags around it, so the
  // remaining text holds its colour.
  AppendWithoutVisiblePrefix(text, 1, rest);
  EXPECT_EQ(rest, "<color=#FF0000>色</color>文字");
}

TEST(TextReveal, TruncatedUtf8CountsEachBrokenPieceOnce) {
  std::string broken = "a";
  // 0xE7 announces two continuation bytes, but 'b' isn't one. The broken byte must count as one
  // character by itself; trusting the announced length would swallow the 'b' and read past the
  // end.
  broken += static_cast<char>(0xE7);  // the lead byte of a three-byte character, cut short
  broken += "b";
  EXPECT_EQ(CountVisibleCharacters(broken), 3);
  EXPECT_EQ(CharacterLengthAt(broken, 1), 1u);
}

using TextTweens = TweenFixture;

// Records each setter call. More than a second of frames passes, yet only five writes are
// expected, one for each distinct text.
TEST_F(TextTweens, RevealChineseAndColourTagsOneCharacterAtATime) {
  std::string label;
  std::vector<std::string> shown;
  Tween::Text([&] { return label; },
              [&](const std::string& s) {
                label = s;
                shown.push_back(s);
              },
              "<color=#FF0000>红色</color>文字", 1);
  Seconds(1.1);
  const std::vector<std::string> expected = {
      "",
      "<color=#FF0000>红</color>",
      "<color=#FF0000>红色</color>",
      "<color=#FF0000>红色</color>文",
      "<color=#FF0000>红色</color>文字",
  };
  EXPECT_EQ(shown, expected);  // the setter runs only when the text changes
}

// New characters replace old ones from the left: after one of two, "X" stands before the untouched
// "bcd". At the end, leftover old text is gone. A relative tween keeps the old text and types
// after it, so half of the four characters in ", 你好" gives "Hi, ".
TEST_F(TextTweens, TypeOverTheOldTextOrAfterItWhenRelative) {
  std::string label = "abcd";
  Tween::Text([&] { return label; }, [&](const std::string& s) { label = s; }, "XY", 1);
  Seconds(0.5);
  EXPECT_EQ(label, "Xbcd");
  Seconds(0.6);
  EXPECT_EQ(label, "XY");

  std::string greeting = "Hi";
  Tween::Text([&] { return greeting; }, [&](const std::string& s) { greeting = s; }, ", 你好", 1).SetRelative();
  Seconds(0.5);
  EXPECT_EQ(greeting, "Hi, ");
  Seconds(0.6);
  EXPECT_EQ(greeting, "Hi, 你好");
}

// Corners in walking order with sides of 10 in the y = 0 plane, so point i is one quarter of the
// loop after point i - 1.
const std::vector<Vec3> kSquare = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};

TEST(CatmullRomPath, PassesThroughItsPoints) {
  for (bool closed : {true, false}) {
    CatmullRomPath path;
    path.Build(kSquare, closed, 10);
    for (int i = 0; i < path.PointCount(); ++i) {
      Vec3 p = path.PointAtFraction(path.FractionOfPoint(i));
      EXPECT_NEAR(Vec3::Distance(p, kSquare[static_cast<std::size_t>(i)]), 0, 1e-3) << closed << " point " << i;
    }
    // A closed path ends where it began, an open one at its last point.
    EXPECT_NEAR(Vec3::Distance(path.PointAtFraction(1), closed ? kSquare[0] : kSquare[3]), 0, 1e-3);
  }
  // Symmetric square: the points sit at equal fractions, and the curve bulges outside the edges.
  CatmullRomPath loop;
  loop.Build(kSquare, true, 10);
  EXPECT_NEAR(loop.FractionOfPoint(1), 0.25f, 1e-4);
  EXPECT_NEAR(loop.FractionOfPoint(2), 0.5f, 1e-4);
  // Fraction 0.125 is the middle of the first edge. A straight edge would have z = 0 there, so a
  // negative z shows the curve swinging outside the square, which is also why the length exceeds
  // 40.
  EXPECT_LT(loop.PointAtFraction(0.125f).z, -0.5f);
  EXPECT_GT(loop.Length(), 40);
}

// Largest over smallest distance between equal steps of fraction: 1 is perfectly even.
float SpeedSpread(const CatmullRomPath& path, bool rawParameter) {
  const int steps = 300;
  float shortest = 1e9f;
  float longest = 0;
  auto at = [&](int i) {
    float f = static_cast<float>(i) / steps;
    if (!rawParameter) return path.PointAtFraction(f);
    float g = f * static_cast<float>(path.SegmentCount());
    // At the last step g equals the segment count, which is one past the final index. The clamp
    // keeps the last segment and evaluates it at 1. With three segments, step 150 gives g = 1.5:
    // segment 1 at 0.5.
    int segment = std::min(static_cast<int>(g), path.SegmentCount() - 1);
    return path.Evaluate(segment, g - static_cast<float>(segment));
  };
  for (int i = 0; i < steps; ++i) {
    float d = Vec3::Distance(at(i), at(i + 1));
    shortest = std::min(shortest, d);
    longest = std::max(longest, d);
  }
  return longest / shortest;
}

// Compares the raw parameter with distance-based movement on the same curve. Finer sampling (50
// against 4) must bring the speed closer to even, and even the coarse table must at least halve
// the raw spread.
TEST(CatmullRomPath, MovesAtNearlyConstantSpeed) {
  // Segments of very different lengths: the raw spline parameter races through the long ones.
  const std::vector<Vec3> uneven = {{0, 0, 0}, {2, 0, 0}, {10, 0, 2}, {12, 0, 12}};
  CatmullRomPath coarse;
  coarse.Build(uneven, false, 4);
  CatmullRomPath fine;
  fine.Build(uneven, false, 50);
  float raw = SpeedSpread(fine, true);
  EXPECT_GT(raw, 3);
  EXPECT_LT(SpeedSpread(coarse, false), raw / 2);
  EXPECT_LT(SpeedSpread(fine, false), SpeedSpread(coarse, false));
  EXPECT_LT(SpeedSpread(fine, false), 1.05f);
}

// No points gives the zero vector and a single point gives that point, even when closed. Neither
// may divide by its zero length.
TEST(CatmullRomPath, DegenerateInputsStayPut) {
  CatmullRomPath none;
  none.Build({}, true, 10);
  EXPECT_EQ(none.PointAtFraction(0.5f), Vec3{});
  CatmullRomPath one;
  one.Build({{1, 2, 3}}, true, 10);
  EXPECT_EQ(one.PointAtFraction(0.5f), (Vec3{1, 2, 3}));
  EXPECT_EQ(one.Length(), 0);
}

using PathTweens = TweenFixture;

TEST_F(PathTweens, LoopPassesThroughEveryPointAndKeepsGoing) {
  Vec3 p{};
  Tween t = Tween::Path([&] { return p; }, [&](Vec3 v) { p = v; }, kSquare, 4).SetLoops(-1);
  for (int lap = 0; lap < 2; ++lap)
    for (int i = 1; i <= 4; ++i) {
      Frames(60);  // a second: a quarter of the loop
      // The modulo maps i = 4 back to point 0, the corner where one lap ends and the next begins.
      // A second lap shows that nothing is lost at that seam.
      EXPECT_NEAR(Vec3::Distance(p, kSquare[static_cast<std::size_t>(i % 4)]), 0, 0.01f)
          << "lap " << lap << " point " << i;
    }
  EXPECT_TRUE(t.IsActive());
}

// The points are added to the value held at the start: halfway up {0, 5, 0} from {100, 0, 0} is
// {100, 2.5, 0}.
TEST_F(PathTweens, RelativePointsAreOffsetsFromTheStart) {
  Vec3 p{100, 0, 0};
  Tween::Path([&] { return p; }, [&](Vec3 v) { p = v; }, {{0, 0, 0}, {0, 5, 0}}, 1, false).SetRelative();
  Seconds(0.5);
  EXPECT_NEAR(p.x, 100, 1e-3);
  EXPECT_NEAR(p.y, 2.5f, 1e-2);
  Seconds(0.6);
  EXPECT_EQ(p, (Vec3{100, 5, 0}));
}

}  // namespace
}  // namespace Ember::Testing
