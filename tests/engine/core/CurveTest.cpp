/*
 * Checks Curve on three sides: evaluating at, between and beyond its keys, editing the key list,
 * and reading it from JSON. Expected values are worked out by hand from cubic Hermite
 * interpolation. The JSON tests go through ReadCurve, which wraps the codec and hands back its
 * error text, so good and bad input take the same path. Keyframes are written as time, value, in
 * tangent, out tangent.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/FieldCodec.h"
#include "engine/core/Curve.h"

namespace Ember {
namespace {

using nlohmann::json;

TEST(CurveEvaluate, GivesKeyValuesAtTheirTimes) {
  const Curve c({{0, 1, 0, 0}, {0.5f, 4, 2, -3}, {2, -1, 0, 0}});
  for (const Keyframe& k : c.Keys()) EXPECT_FLOAT_EQ(c.Evaluate(k.time), k.value) << "t=" << k.time;
}

TEST(CurveEvaluate, FollowsHermiteSegmentsBetweenKeys) {
  struct Case {
    const char* name;
    Curve curve;
    float time;
    float expected;
  };
  // The second segment runs from (1, 1) to (3, 5), so t = 2 gives s = 0.5 with dt = 2. The values
  // average to 3, and the tangents add 0.125 * 2 * 1 - 0.125 * 2 * 2 = -0.25, which makes 2.75.
  const std::vector<Case> cases = {
      {.name = "linear midpoint", .curve = Curve::Linear(1, 10, 3, 20), .time = 2, .expected = 15},
      {.name = "linear quarter", .curve = Curve::Linear(1, 10, 3, 20), .time = 1.5f, .expected = 12.5f},
      {.name = "ease midpoint", .curve = Curve::EaseInOut(0, 0, 1, 1), .time = 0.5f, .expected = 0.5f},
      // Zero tangents: 3s^2 - 2s^3 at s = 1/4.
      {.name = "ease quarter", .curve = Curve::EaseInOut(0, 0, 1, 1), .time = 0.25f, .expected = 0.15625f},
      // h10 * dt * out0 + h11 * dt * in1 with s = 0.5, dt = 2: 0.125 * 2 * 4 - 0.125 * 2 * (-4) = 2.
      {.name = "tangents", .curve = Curve({{0, 0, 0, 4}, {2, 0, -4, 0}}), .time = 1, .expected = 2},
      {.name = "second segment",
       .curve = Curve({{0, 0, 1, 1}, {1, 1, 1, 1}, {3, 5, 2, 2}}),
       .time = 2,
       .expected = 2.75f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
}

TEST(CurveEvaluate, LeavesAndReachesEachKeyAlongItsTangents) {
  // In and out tangents differ at the middle key: a corner, as a designer draws a sharp peak.
  const Curve c({{0, 0, 0, 3}, {1, 2, -1, 4}, {2, 1, -0.5f, 0}});
  // The step trades curvature error against float rounding. Just after t = 1 the second derivative
  // is -21, so the difference quotient falls short of 4 by about 21 * h / 2 = 0.0105, inside the
  // 0.02 tolerance.
  const float h = 1e-3f;
  auto slopeAfter = [&](float t) { return (c.Evaluate(t + h) - c.Evaluate(t)) / h; };
  // Looks backwards so that at a key it measures the segment that arrives there, while slopeAfter
  // measures the one that leaves.
  auto slopeBefore = [&](float t) { return (c.Evaluate(t) - c.Evaluate(t - h)) / h; };
  EXPECT_NEAR(slopeAfter(0), 3, 0.02f);
  EXPECT_NEAR(slopeBefore(1), -1, 0.02f);
  EXPECT_NEAR(slopeAfter(1), 4, 0.02f);
  EXPECT_NEAR(slopeBefore(2), -0.5f, 0.02f);
  // Outside the keys the curve is flat whatever the end tangents say.
  EXPECT_FLOAT_EQ(slopeBefore(-1), 0);
  EXPECT_FLOAT_EQ(slopeAfter(3), 0);
}

TEST(CurveEvaluate, HoldsEndValuesOutsideUnlessWrapping) {
  Curve c = Curve::Linear(1, 10, 3, 20);
  EXPECT_FLOAT_EQ(c.Evaluate(-100), 10);
  EXPECT_FLOAT_EQ(c.Evaluate(0.999f), 10);
  EXPECT_FLOAT_EQ(c.Evaluate(3.001f), 20);
  EXPECT_FLOAT_EQ(c.Evaluate(1e9f), 20);

  // Wrapping has to count from the start time 1, not from zero: the span is 2, so 4 becomes 2,
  // while a plain 4 mod 2 would give 0 and miss the ramp.
  c.SetWrap(CurveWrap::Loop);
  EXPECT_NEAR(c.Evaluate(4), 15, 1e-4f);        // one span on from 2
  EXPECT_NEAR(c.Evaluate(0.5f), 17.5f, 1e-4f);  // one span back from 2.5
  // There and back takes two spans, 4 in all, so 5.5 - 4 = 1.5 lies on a forward pass again.
  c.SetWrap(CurveWrap::PingPong);
  EXPECT_NEAR(c.Evaluate(3.5f), 17.5f, 1e-4f);  // on the way back, at 2.5
  EXPECT_NEAR(c.Evaluate(5.5f), 12.5f, 1e-4f);  // forwards again, at 1.5
}

TEST(CurveEvaluate, HandlesEmptyAndSingleKeyCurves) {
  EXPECT_EQ(Curve().Evaluate(3), 0);
  EXPECT_EQ(Curve::Constant(7).Evaluate(-5), 7);
  EXPECT_EQ(Curve::Constant(7).Evaluate(50), 7);
  EXPECT_EQ(Curve::Linear(2, 4, 2, 9).Evaluate(0), 9);  // a zero-length ramp is its end value
}

TEST(CurveKeys, StaySortedAndReplaceKeysAtTheSameTime) {
  Curve c;
  c.AddKey(Keyframe{2, 20, 0, 0});
  c.AddKey(Keyframe{0, 0, 0, 0});
  // AddKey returns the index the key ends up at: time 1 sorts between 0 and 2. The next call finds
  // that time taken and overwrites the key in place, so the count stays 3.
  EXPECT_EQ(c.AddKey(Keyframe{1, 10, 0, 0}), 1);
  EXPECT_EQ(c.AddKey(Keyframe{1, 11, 0, 0}), 1);
  ASSERT_EQ(c.KeyCount(), 3);
  EXPECT_EQ(c.Keys()[1].value, 11);
  EXPECT_EQ(c.StartTime(), 0);
  EXPECT_EQ(c.EndTime(), 2);
  c.RemoveKey(0);
  EXPECT_EQ(c.Keys().front().time, 1);

  // Smooth keys added one by one make a straight line through collinear points.
  Curve line;
  // The first key has no neighbour when it is added, so its tangent must be worked out again as
  // others arrive. Left at 0, it would make the curve 0.75 instead of 1 at t = 0.5.
  line.AddKey(0, 0);
  line.AddKey(2, 4);
  line.AddKey(1, 2);
  EXPECT_NEAR(line.Evaluate(0.5f), 1, 1e-5f);
  EXPECT_NEAR(line.Evaluate(1.7f), 3.4f, 1e-5f);
}

// Uses a fresh reader for each call, so an error from an earlier read cannot show up in a later
// one. The error text is copied out on success as well.
bool ReadCurve(const json& j, Curve& out, std::string& error) {
  FieldReader reader;
  bool ok = FieldCodec<Curve>::Read(j, out, reader);
  error = reader.Error();
  return ok;
}

TEST(CurveContent, ReadsKeysWithAndWithoutTangents) {
  Curve c;
  std::string error;
  ASSERT_TRUE(ReadCurve(json::parse(R"({"keys": [[0, 0], [1, 2]]})"), c, error)) << error;
  // Two keys without tangents are a straight line.
  EXPECT_NEAR(c.Evaluate(0.25f), 0.5f, 1e-5f);
  EXPECT_EQ(c.Wrap(), CurveWrap::Clamp);

  // Keys with two and four numbers may be mixed; only the last one here gets its tangent derived,
  // (0 - 1) / (2 - 1) = -1. With a span of 2, looping takes t = 3 back to the middle key.
  ASSERT_TRUE(ReadCurve(json::parse(R"({"keys": [[0, 0, 0, 0], [1, 1, 0, 0], [2, 0]], "wrap": "loop"})"), c, error))
      << error;
  EXPECT_EQ(c.Keys()[0], (Keyframe{0, 0, 0, 0}));
  EXPECT_EQ(c.Keys()[1], (Keyframe{1, 1, 0, 0}));
  EXPECT_FLOAT_EQ(c.Keys()[2].inTangent, -1);  // towards its one neighbour
  EXPECT_EQ(c.Wrap(), CurveWrap::Loop);
  EXPECT_NEAR(c.Evaluate(3), 1, 1e-5f);

  // The written form reads back to the same curve.
  json written = c;
  Curve again;
  ASSERT_TRUE(ReadCurve(written, again, error)) << error;
  EXPECT_EQ(again, c);
}

TEST(CurveContent, RejectsMalformedCurvesNamingTheProblem) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  // The last text is valid JSON, but 1e60 does not fit a float, whose largest value is about
  // 3.4e38.
  const std::vector<Case> cases = {
      {.text = R"([[0, 0], [1, 1]])", .fragment = "not an object"},
      {.text = R"({"key": [[0, 0]]})", .fragment = "unknown key \"key\""},
      {.text = R"({"keys": [[0, 0], [1]]})", .fragment = "key 1 must be [time, value]"},
      {.text = R"({"keys": [[0, 0], [1, "a"]]})", .fragment = "key 1 holds \"a\""},
      {.text = R"({"keys": [[0, 0], [1, 1], [1, 2]]})", .fragment = "key 2 at time 1 does not come after"},
      {.text = R"({"keys": [[0, 0]], "wrap": "bounce"})", .fragment = "\"wrap\" must be"},
      {.text = R"({"keys": [[0, 1e60]]})", .fragment = "out of range"},
  };
  for (const Case& c : cases) {
    // Starts from a recognisable curve because several texts hold good keys before the bad one; a
    // reader that filled its target as it went would leave those behind.
    Curve curve = Curve::Constant(5);
    std::string error;
    EXPECT_FALSE(ReadCurve(json::parse(c.text), curve, error)) << c.text;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " -> " << error;
    EXPECT_EQ(curve, Curve::Constant(5)) << "a failed read leaves the field alone";
  }
}

}  // namespace
}  // namespace Ember
