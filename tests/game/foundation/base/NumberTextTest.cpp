/*
 * Checks how numbers are turned into text: general form, grouped with commas, padded with zeros
 * and with a fixed number of decimals. Nearly all of it is tables of value and expected text, run
 * through one call in a loop. The forms differ mainly in what they round: Grouped rounds the exact
 * binary value, while Fixed first brings the value to seven digits for a float or fifteen for a
 * double. All of them round halves away from zero, and a result that reads as zero has no minus
 * sign.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "game/foundation/base/NumberText.h"

namespace Vesmark {
namespace {

struct FloatCase {
  float value;
  const char* text;
};

// The digit limit hides binary noise: 0.1f + 0.2f is not exactly 0.3, but its first seven digits
// are 0.3000000, and the zeros at the end are then dropped. Zeros before the first other digit do
// not count, so 1/3 still shows seven threes.
TEST(NumberTextGeneral, FloatHasAtMostSevenSignificantDigitsAndNoTrailingZeros) {
  const FloatCase cases[] = {
      {.value = 10.0f, .text = "10"},
      {.value = 2.5f, .text = "2.5"},
      {.value = 1.0f / 3.0f, .text = "0.3333333"},
      {.value = 2.0f / 3.0f, .text = "0.6666667"},
      {.value = 0.1f, .text = "0.1"},
      {.value = 0.1f + 0.2f, .text = "0.3"},
      {.value = -2.5f, .text = "-2.5"},
      {.value = 100.5f, .text = "100.5"},
      {.value = 123456.7f, .text = "123456.7"},
      {.value = 1234567.0f, .text = "1234567"},
      {.value = 0.29999999f, .text = "0.3"},  // 0.2999999821...: the carry runs through the nines
      {.value = 0.99999994f, .text = "0.9999999"},
      {.value = 0.0001f, .text = "0.0001"},
      {.value = 0.0f, .text = "0"},
      {.value = -0.0f, .text = "0"},
  };
  // The value is added to the message because all rows share this line, and a failure would not
  // otherwise say which input it was.
  for (const FloatCase& c : cases) EXPECT_EQ(NumberText::General(c.value), c.text) << c.value;
}

// The choice goes by the decimal exponent: 9999999 has exponent 6 and stays plain, 1E+07 has 7 and
// switches; 0.0001 has -4 and stays plain, 0.00001 has -5 and switches. The exponent is written
// with its sign and at least two digits. 12345678 has eight digits, so it is also rounded to
// 1.234568.
TEST(NumberTextGeneral, FloatSwitchesToExponentBelowMinusFourOrFromSevenDigits) {
  const FloatCase cases[] = {
      {.value = 1e7f, .text = "1E+07"},         {.value = 12345678.0f, .text = "1.234568E+07"},
      {.value = 9999999.0f, .text = "9999999"}, {.value = 0.00001f, .text = "1E-05"},
      {.value = 0.000015f, .text = "1.5E-05"},  {.value = -0.0000025f, .text = "-2.5E-06"},
      {.value = 1e-10f, .text = "1E-10"},       {.value = 3e38f, .text = "3E+38"},
  };
  for (const FloatCase& c : cases) EXPECT_EQ(NumberText::General(c.value), c.text) << c.value;
}

TEST(NumberTextGeneral, DoubleUsesFifteenDigits) {
  EXPECT_EQ(NumberText::General(1.0 / 3.0), "0.333333333333333");
  EXPECT_EQ(NumberText::General(0.1 + 0.2), "0.3");
  EXPECT_EQ(NumberText::General(123456789012345.0), "123456789012345");
  // The switch moves with the number of digits: 123456789012345 has exponent 14 and stays plain
  // with fifteen digits, while 1e15 has exponent 15 and does not.
  EXPECT_EQ(NumberText::General(1e15), "1E+15");
  // The second argument is the number of significant digits, not of decimals.
  EXPECT_EQ(NumberText::General(2.5, 1), "3");        // half away from zero
  EXPECT_EQ(NumberText::General(999.96, 4), "1000");  // the carry makes a new leading digit
  // The form is chosen after rounding. Both calls round 999.96 to 1000, whose exponent is 3: that
  // is below four digits, so the line above stays plain, but not below three, so this one
  // switches.
  EXPECT_EQ(NumberText::General(999.96, 3), "1E+03");
}

TEST(NumberTextGeneral, NonFiniteValuesAndIntegers) {
  EXPECT_EQ(NumberText::General(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(NumberText::General(std::numeric_limits<float>::infinity()), "Infinity");
  EXPECT_EQ(NumberText::General(-std::numeric_limits<double>::infinity()), "-Infinity");
  // Integers are written in full, with no digit limit and no exponent.
  EXPECT_EQ(NumberText::General(1234567), "1234567");
  EXPECT_EQ(NumberText::General(-42), "-42");
  // The smallest 64-bit value has no positive counterpart in its type, so code that simply negates
  // it before writing the digits would overflow.
  EXPECT_EQ(NumberText::General(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

struct IntCase {
  std::int64_t value;
  const char* text;
};

// The commas are counted from the right and the sign is not a digit: -999 gets none, and -1234
// becomes -1,234. The smallest values are included because their magnitude does not fit the signed
// type of the same width.
TEST(NumberTextGrouped, IntegersGetCommasEveryThreeDigits) {
  const IntCase cases[] = {
      {.value = 0, .text = "0"},
      {.value = 999, .text = "999"},
      {.value = 1000, .text = "1,000"},
      {.value = -999, .text = "-999"},
      {.value = -1234, .text = "-1,234"},
      {.value = 123456, .text = "123,456"},
      {.value = 1234567, .text = "1,234,567"},
      {.value = INT_MIN, .text = "-2,147,483,648"},
      {.value = std::numeric_limits<std::int64_t>::max(), .text = "9,223,372,036,854,775,807"},
      {.value = std::numeric_limits<std::int64_t>::min(), .text = "-9,223,372,036,854,775,808"},
  };
  for (const IntCase& c : cases) EXPECT_EQ(NumberText::Grouped(c.value), c.text) << c.value;
  // Kept out of the table because this value is too large for the signed field of IntCase.
  EXPECT_EQ(NumberText::Grouped(std::numeric_limits<std::uint64_t>::max()), "18,446,744,073,709,551,615");
}

// Shared by the grouped and the fixed tests for doubles, which expect different texts for some of
// the same values, such as 1.005.
struct FractionCase {
  double value;
  int decimals;
  const char* text;
};

// Only a value stored exactly at the half goes up as a half: 0.125 is exact in binary and gives
// 0.13, while 1.005 is stored slightly below and gives 1.00. The grouping comes after the
// rounding, so 999.5 becomes 1000 and then gets its comma. Asked-for decimals are kept even when
// they are zeros.
TEST(NumberTextGrouped, FractionsRoundTheExactValueHalfAwayFromZero) {
  const FractionCase cases[] = {
      {.value = 2.5, .decimals = 0, .text = "3"},
      {.value = -2.5, .decimals = 0, .text = "-3"},
      {.value = 3.5, .decimals = 0, .text = "4"},
      {.value = 999.5, .decimals = 0, .text = "1,000"},
      {.value = 1234.4, .decimals = 0, .text = "1,234"},
      {.value = 0.4, .decimals = 0, .text = "0"},
      {.value = -0.4, .decimals = 0, .text = "0"},  // reads as zero: no sign
      {.value = 1234567.891, .decimals = 2, .text = "1,234,567.89"},
      {.value = 0.125, .decimals = 2, .text = "0.13"},  // exactly half
      {.value = 1.005, .decimals = 2, .text = "1.00"},  // binary 1.00499999999999989...
      {.value = 12.0, .decimals = 1, .text = "12.0"},
  };
  for (const FractionCase& c : cases) EXPECT_EQ(NumberText::Grouped(c.value, c.decimals), c.text) << c.value;
}

// The width counts digits and leaves out the sign, so -5 with two digits takes three characters.
// It is a minimum: 123 with two digits is written whole and not cut. INT_MIN is here because its
// magnitude does not fit an int.
TEST(NumberTextPadded, PadsWithZerosAfterTheMinusSign) {
  struct Case {
    int value;
    int digits;
    const char* text;
  };
  const Case cases[] = {
      {.value = 5, .digits = 2, .text = "05"},
      {.value = -5, .digits = 2, .text = "-05"},
      {.value = 0, .digits = 2, .text = "00"},
      {.value = 59, .digits = 2, .text = "59"},
      {.value = 123, .digits = 2, .text = "123"},
      {.value = 7, .digits = 1, .text = "7"},
      {.value = 0, .digits = 1, .text = "0"},
      {.value = -123, .digits = 5, .text = "-00123"},
      {.value = INT_MIN, .digits = 2, .text = "-2147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText::Padded(c.value, c.digits), c.text) << c.value;
}

struct FixedFloatCase {
  float value;
  int decimals;
  const char* text;
};

// Floats go through seven significant digits before the shown decimal rounds half away from
// zero, so a float just below a half rounds as the decimal it was written as.
TEST(NumberTextFixed, FloatHalfwayCasesRoundTheirSevenDigitDecimal) {
  // Worked for 1.05f: it is stored as 1.04999995, which alone would give 1.0. Seven significant
  // digits make it 1.050000, now exactly a half in the second decimal, and that goes up to 1.1. A
  // value such as 1.4f is not near a half and is unaffected by the first step.
  const FixedFloatCase cases[] = {
      {.value = 0.25f, .decimals = 1, .text = "0.3"},  // exactly half
      {.value = 0.15f, .decimals = 1, .text = "0.2"},  // 0.15000000596...
      {.value = 0.35f, .decimals = 1, .text = "0.4"},  // 0.34999999403...
      {.value = 0.05f, .decimals = 1, .text = "0.1"},  // 0.05000000074...
      {.value = 1.05f, .decimals = 1, .text = "1.1"},  // 1.04999995231...
      {.value = 1.45f, .decimals = 1, .text = "1.5"},  // 1.45000004768...
      {.value = -0.25f, .decimals = 1, .text = "-0.3"},     {.value = 2.5f, .decimals = 0, .text = "3"},
      {.value = 3.5f, .decimals = 0, .text = "4"},          {.value = -2.5f, .decimals = 0, .text = "-3"},
      {.value = 0.5f, .decimals = 0, .text = "1"},          {.value = 1.4f, .decimals = 0, .text = "1"},
      {.value = 999.95f, .decimals = 1, .text = "1000.0"},  // carry into a new digit
      {.value = 9.96f, .decimals = 1, .text = "10.0"},      {.value = 999.999f, .decimals = 1, .text = "1000.0"},
      {.value = 123.456f, .decimals = 0, .text = "123"},    {.value = 0.0f, .decimals = 1, .text = "0.0"},
      {.value = -0.04f, .decimals = 1, .text = "0.0"},  // reads as zero: no sign
      {.value = 0.3333333f, .decimals = 2, .text = "0.33"}, {.value = 12.0f, .decimals = 1, .text = "12.0"},
  };
  for (const FixedFloatCase& c : cases)
    EXPECT_EQ(NumberText::Fixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

// The same two steps with fifteen digits: 0.35 becomes 0.350000000000000 and rounds up to 0.4. The
// row 0.349999999999999 already has fifteen digits, so the first step leaves it below the half and
// it gives 0.3.
TEST(NumberTextFixed, DoubleHalfwayCasesRoundTheirFifteenDigitDecimal) {
  const FractionCase cases[] = {
      {.value = 0.25, .decimals = 1, .text = "0.3"},
      {.value = 0.35, .decimals = 1, .text = "0.4"},               // 0.34999999999999997...
      {.value = 0.349999999999999, .decimals = 1, .text = "0.3"},  // below half in fifteen digits too
      {.value = 0.45, .decimals = 1, .text = "0.5"},
      {.value = 1.005, .decimals = 2, .text = "1.01"},  // unlike "{0:N2}", which rounds the exact binary value
      {.value = 2.5, .decimals = 0, .text = "3"},
      {.value = -1.5, .decimals = 0, .text = "-2"},
  };
  for (const FractionCase& c : cases)
    EXPECT_EQ(NumberText::Fixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

TEST(NumberTextFixed, IntegersAndNonFiniteValues) {
  // An integer has no fraction, so the decimals are filled with zeros; with none asked for, the
  // point is left out too.
  EXPECT_EQ(NumberText::Fixed(5, 1), "5.0");
  EXPECT_EQ(NumberText::Fixed(-5, 0), "-5");
  EXPECT_EQ(NumberText::Fixed(0, 2), "0.00");
  // Values that are not finite ignore the number of decimals and read as they do in the general
  // form.
  EXPECT_EQ(NumberText::Fixed(std::numeric_limits<float>::quiet_NaN(), 1), "NaN");
  EXPECT_EQ(NumberText::Fixed(-std::numeric_limits<float>::infinity(), 1), "-Infinity");
}

TEST(NumberTextFixed, TinyAndHugeValuesKeepEveryDigitExact) {
  EXPECT_EQ(NumberText::Fixed(std::numeric_limits<double>::denorm_min(), 2), "0.00");
  // The smallest positive double still shows fifteen correct digits, and the exponent grows to
  // three digits where it needs them.
  EXPECT_EQ(NumberText::General(std::numeric_limits<double>::denorm_min()), "4.94065645841247E-324");
  // 1e20 is larger than a 64-bit integer can hold, so the digits cannot come from a cast to one;
  // it is a whole number that a double stores exactly, hence the zeros.
  EXPECT_EQ(NumberText::Fixed(1e20, 0), "100000000000000000000");
  EXPECT_EQ(NumberText::Grouped(1e20), "100,000,000,000,000,000,000");
}

}  // namespace
}  // namespace Vesmark
