/*
 * Pins the exact text that TextUtils gives for grouped and abbreviated numbers, times, colour tags
 * and escaped line breaks. Most tests run a table of inputs chosen around the limits where the
 * format changes, and add the input to the failure message so that the failing row can be found.
 */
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
  // 999 and 1000 lie on either side of the first comma, and the largest int has ten digits, which
  // leaves a single digit in its leading group.
  const Case cases[] = {{.num = 0, .text = "0"},
                        {.num = 999, .text = "999"},
                        {.num = 1000, .text = "1,000"},
                        {.num = -1234, .text = "-1,234"},
                        {.num = 1234567, .text = "1,234,567"},
                        {.num = INT_MAX, .text = "2,147,483,647"}};
  for (const Case& c : cases) EXPECT_EQ(TextUtils::Comma(c.num), c.text) << c.num;
}

// The number is 64 bits wide because some rows go far beyond the range of int. haveDec chooses
// between one decimal place and none.
struct ParseCase {
  std::int64_t num;
  bool haveDec;
  const char* text;
};

// 999'999 lies below a million, so it is divided by a thousand, and 999.999 then rounds to
// "1000.0K" and not to "1.0M". T is the last unit, so larger values just grow in front of it:
// 1'234'000'000'000'000 gives "1234.0T".
TEST(TextUtilsParse, AbbreviatesByRangeWithTheUnitChosenBeforeRounding) {
  const ParseCase cases[] = {
      {.num = 999, .haveDec = true, .text = "999"},
      {.num = 0, .haveDec = true, .text = "0"},
      {.num = -5000, .haveDec = true, .text = "-5000"},  // negatives stay plain
      {.num = 1000, .haveDec = true, .text = "1.0K"},
      {.num = 1500, .haveDec = true, .text = "1.5K"},
      {.num = 1050, .haveDec = true, .text = "1.1K"},  // 1.05f is just below a half in binary; its decimal rounds up
      {.num = 1250, .haveDec = true, .text = "1.3K"},  // exactly half: away from zero
      {.num = 999'999, .haveDec = true, .text = "1000.0K"},
      {.num = 1'000'000, .haveDec = true, .text = "1.0M"},
      {.num = 12'300'000, .haveDec = true, .text = "12.3M"},
      {.num = 999'999'999, .haveDec = true, .text = "1000.0M"},
      {.num = 1'000'000'000, .haveDec = true, .text = "1.0B"},
      {.num = 2'500'000'000, .haveDec = true, .text = "2.5B"},
      {.num = 1'000'000'000'000, .haveDec = true, .text = "1.0T"},
      {.num = 1'234'000'000'000'000, .haveDec = true, .text = "1234.0T"},
      {.num = std::numeric_limits<std::int64_t>::max(), .haveDec = true, .text = "9223372.0T"},
      {.num = 1400, .haveDec = false, .text = "1K"},
      {.num = 1500, .haveDec = false, .text = "2K"},  // half away from zero
      {.num = 2500, .haveDec = false, .text = "3K"},
      {.num = 999, .haveDec = false, .text = "999"},
      {.num = 12'300'000, .haveDec = false, .text = "12M"},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(TextUtils::Parse(c.num, c.haveDec), c.text) << c.num;
}

// Hours appear from 3600 seconds on: 3605 is one hour and 5 seconds, "01:00:05". Each part has at
// least two digits, but hours may take more, as 360000 / 3600 = 100 shows.
TEST(TextUtilsSecToTimeFull, MinutesAndSecondsBelowAnHourThenHoursUncapped) {
  struct Case {
    int sec;
    const char* text;
  };
  const Case cases[] = {{.sec = 0, .text = "00:00"},        {.sec = 7, .text = "00:07"},
                        {.sec = 307, .text = "05:07"},      {.sec = 3599, .text = "59:59"},
                        {.sec = 3600, .text = "01:00:00"},  {.sec = 3605, .text = "01:00:05"},
                        {.sec = 86399, .text = "23:59:59"}, {.sec = 360000, .text = "100:00:00"}};
  for (const Case& c : cases) EXPECT_EQ(TextUtils::SecToTimeFull(c.sec), c.text) << c.sec;
}

// Seconds are padded to two digits and minutes are not. 3725 seconds are 62 whole minutes with 5
// left over, so the text is "62:05" with no hour part.
TEST(TextUtilsSecToTime, WholeMinutesNotCappedAtAnHour) {
  struct Case {
    int sec;
    const char* text;
  };
  const Case cases[] = {{.sec = 0, .text = "0:00"},
                        {.sec = 5, .text = "0:05"},
                        {.sec = 75, .text = "1:15"},
                        {.sec = 600, .text = "10:00"},
                        {.sec = 3725, .text = "62:05"}};
  for (const Case& c : cases) EXPECT_EQ(TextUtils::SecToTime(c.sec), c.text) << c.sec;
}

TEST(TextUtilsColor, WrapsTextInAnUpperCaseRgbTagWithoutAlpha) {
  // 0.5 * 255 = 127.5 rounds up to 128, which is 80 in hexadecimal. The alpha of 0.25 leaves no
  // trace in the tag.
  EXPECT_EQ(TextUtils::Color("Gold", {1.0f, 0.5f, 0.0f, 0.25f}), "<color=#FF8000>Gold</color>");
  EXPECT_EQ(TextUtils::Color("", {0, 0, 0, 1}), "<color=#000000></color>");
  // Authored "#RRGGBB" colours (value / 255) read back exactly; out-of-range channels clamp.
  EXPECT_EQ(TextUtils::ColorHex({171.0f / 255, 205.0f / 255, 239.0f / 255, 1}), "ABCDEF");
  // 1.5 is clamped to FF and -0.2 to 00, while 1 / 255 comes back as 01, keeping its leading zero.
  EXPECT_EQ(TextUtils::ColorHex({1.5f, -0.2f, 1.0f / 255, 1}), "FF0001");
}

TEST(TextUtilsApplyLF, TurnsEveryBackslashNPairIntoALineFeed) {
  struct Case {
    const char* in;
    const char* out;
  };
  // In these literals "\\n" is two characters, a backslash and an n, while "\n" is already a line
  // feed and stays as it is. A backslash at the very end or before another letter is kept.
  const Case cases[] = {
      {.in = "no breaks here", .out = "no breaks here"},
      {.in = "first\\nsecond", .out = "first\nsecond"},
      {.in = "a\\nb\\nc", .out = "a\nb\nc"},
      {.in = "\\n", .out = "\n"},
      {.in = "ends with \\", .out = "ends with \\"},
      {.in = "back\\slash", .out = "back\\slash"},
      {.in = "real\nbreak", .out = "real\nbreak"},
      {.in = "", .out = ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TextUtils::ApplyLF(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace Vesmark
