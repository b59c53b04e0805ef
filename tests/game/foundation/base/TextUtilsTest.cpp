#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <string>

#include "game/foundation/base/TextUtils.h"

namespace Vesmark {
namespace {

TEST(TextUtilsComma, GroupsThousandsWithTheMinusSignFirst) {
  struct Case {
    int num;
    const char* text;
  };
  const Case cases[] = {{0, "0"},          {999, "999"},           {1000, "1,000"},
                        {-1234, "-1,234"}, {1234567, "1,234,567"}, {INT_MAX, "2,147,483,647"}};
  for (const Case& c : cases) EXPECT_EQ(TextUtils::Comma(c.num), c.text) << c.num;
}

struct ParseCase {
  std::int64_t num;
  bool haveDec;
  const char* text;
};

TEST(TextUtilsParse, AbbreviatesByRangeWithTheUnitChosenBeforeRounding) {
  const ParseCase cases[] = {
      {999, true, "999"},
      {0, true, "0"},
      {-5000, true, "-5000"},  // negatives stay plain
      {1000, true, "1.0K"},
      {1500, true, "1.5K"},
      {1050, true, "1.1K"},  // 1.05f is just below a half in binary; its decimal rounds up
      {1250, true, "1.3K"},  // exactly half: away from zero
      {999'999, true, "1000.0K"},
      {1'000'000, true, "1.0M"},
      {12'300'000, true, "12.3M"},
      {999'999'999, true, "1000.0M"},
      {1'000'000'000, true, "1.0B"},
      {2'500'000'000, true, "2.5B"},
      {1'000'000'000'000, true, "1.0T"},
      {1'234'000'000'000'000, true, "1234.0T"},
      {std::numeric_limits<std::int64_t>::max(), true, "9223372.0T"},
      {1400, false, "1K"},
      {1500, false, "2K"},  // half away from zero
      {2500, false, "3K"},
      {999, false, "999"},
      {12'300'000, false, "12M"},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(TextUtils::Parse(c.num, c.haveDec), c.text) << c.num;
}

TEST(TextUtilsSecToTimeFull, MinutesAndSecondsBelowAnHourThenHoursUncapped) {
  struct Case {
    int sec;
    const char* text;
  };
  const Case cases[] = {{0, "00:00"},       {7, "00:07"},       {307, "05:07"},      {3599, "59:59"},
                        {3600, "01:00:00"}, {3605, "01:00:05"}, {86399, "23:59:59"}, {360000, "100:00:00"}};
  for (const Case& c : cases) EXPECT_EQ(TextUtils::SecToTimeFull(c.sec), c.text) << c.sec;
}

TEST(TextUtilsSecToTime, WholeMinutesNotCappedAtAnHour) {
  struct Case {
    int sec;
    const char* text;
  };
  const Case cases[] = {{0, "0:00"}, {5, "0:05"}, {75, "1:15"}, {600, "10:00"}, {3725, "62:05"}};
  for (const Case& c : cases) EXPECT_EQ(TextUtils::SecToTime(c.sec), c.text) << c.sec;
}

TEST(TextUtilsColor, WrapsTextInAnUpperCaseRgbTagWithoutAlpha) {
  EXPECT_EQ(TextUtils::Color("Gold", {1.0f, 0.5f, 0.0f, 0.25f}), "<color=#FF8000>Gold</color>");
  EXPECT_EQ(TextUtils::Color("", {0, 0, 0, 1}), "<color=#000000></color>");
  // Authored "#RRGGBB" colours (value / 255) read back exactly; out-of-range channels clamp.
  EXPECT_EQ(TextUtils::ColorHex({171.0f / 255, 205.0f / 255, 239.0f / 255, 1}), "ABCDEF");
  EXPECT_EQ(TextUtils::ColorHex({1.5f, -0.2f, 1.0f / 255, 1}), "FF0001");
}

TEST(TextUtilsApplyLF, TurnsEveryBackslashNPairIntoALineFeed) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"no breaks here", "no breaks here"},
      {"first\\nsecond", "first\nsecond"},
      {"a\\nb\\nc", "a\nb\nc"},
      {"\\n", "\n"},
      {"ends with \\", "ends with \\"},
      {"back\\slash", "back\\slash"},
      {"real\nbreak", "real\nbreak"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TextUtils::ApplyLF(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace Vesmark
