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

TEST(NumberTextGeneral, FloatHasAtMostSevenSignificantDigitsAndNoTrailingZeros) {
  const FloatCase cases[] = {
      {10.0f, "10"},
      {2.5f, "2.5"},
      {1.0f / 3.0f, "0.3333333"},
      {2.0f / 3.0f, "0.6666667"},
      {0.1f, "0.1"},
      {0.1f + 0.2f, "0.3"},
      {-2.5f, "-2.5"},
      {100.5f, "100.5"},
      {123456.7f, "123456.7"},
      {1234567.0f, "1234567"},
      {0.29999999f, "0.3"},  // 0.2999999821...: the carry runs through the nines
      {0.99999994f, "0.9999999"},
      {0.0001f, "0.0001"},
      {0.0f, "0"},
      {-0.0f, "0"},
  };
  for (const FloatCase& c : cases) EXPECT_EQ(NumberText::General(c.value), c.text) << c.value;
}

TEST(NumberTextGeneral, FloatSwitchesToExponentBelowMinusFourOrFromSevenDigits) {
  const FloatCase cases[] = {
      {1e7f, "1E+07"},        {12345678.0f, "1.234568E+07"}, {9999999.0f, "9999999"}, {0.00001f, "1E-05"},
      {0.000015f, "1.5E-05"}, {-0.0000025f, "-2.5E-06"},     {1e-10f, "1E-10"},       {3e38f, "3E+38"},
  };
  for (const FloatCase& c : cases) EXPECT_EQ(NumberText::General(c.value), c.text) << c.value;
}

TEST(NumberTextGeneral, DoubleUsesFifteenDigits) {
  EXPECT_EQ(NumberText::General(1.0 / 3.0), "0.333333333333333");
  EXPECT_EQ(NumberText::General(0.1 + 0.2), "0.3");
  EXPECT_EQ(NumberText::General(123456789012345.0), "123456789012345");
  EXPECT_EQ(NumberText::General(1e15), "1E+15");
  EXPECT_EQ(NumberText::General(2.5, 1), "3");        // half away from zero
  EXPECT_EQ(NumberText::General(999.96, 4), "1000");  // the carry makes a new leading digit
  EXPECT_EQ(NumberText::General(999.96, 3), "1E+03");
}

TEST(NumberTextGeneral, NonFiniteValuesAndIntegers) {
  EXPECT_EQ(NumberText::General(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(NumberText::General(std::numeric_limits<float>::infinity()), "Infinity");
  EXPECT_EQ(NumberText::General(-std::numeric_limits<double>::infinity()), "-Infinity");
  EXPECT_EQ(NumberText::General(1234567), "1234567");
  EXPECT_EQ(NumberText::General(-42), "-42");
  EXPECT_EQ(NumberText::General(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

struct IntCase {
  std::int64_t value;
  const char* text;
};

TEST(NumberTextGrouped, IntegersGetCommasEveryThreeDigits) {
  const IntCase cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {-999, "-999"},
      {-1234, "-1,234"},
      {123456, "123,456"},
      {1234567, "1,234,567"},
      {INT_MIN, "-2,147,483,648"},
      {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
      {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const IntCase& c : cases) EXPECT_EQ(NumberText::Grouped(c.value), c.text) << c.value;
  EXPECT_EQ(NumberText::Grouped(std::numeric_limits<std::uint64_t>::max()), "18,446,744,073,709,551,615");
}

struct FractionCase {
  double value;
  int decimals;
  const char* text;
};

TEST(NumberTextGrouped, FractionsRoundTheExactValueHalfAwayFromZero) {
  const FractionCase cases[] = {
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {3.5, 0, "4"},
      {999.5, 0, "1,000"},
      {1234.4, 0, "1,234"},
      {0.4, 0, "0"},
      {-0.4, 0, "0"},  // reads as zero: no sign
      {1234567.891, 2, "1,234,567.89"},
      {0.125, 2, "0.13"},  // exactly half
      {1.005, 2, "1.00"},  // binary 1.00499999999999989...
      {12.0, 1, "12.0"},
  };
  for (const FractionCase& c : cases) EXPECT_EQ(NumberText::Grouped(c.value, c.decimals), c.text) << c.value;
}

TEST(NumberTextPadded, PadsWithZerosAfterTheMinusSign) {
  struct Case {
    int value;
    int digits;
    const char* text;
  };
  const Case cases[] = {
      {5, 2, "05"},  {-5, 2, "-05"},      {0, 2, "00"},
      {59, 2, "59"}, {123, 2, "123"},     {7, 1, "7"},
      {0, 1, "0"},   {-123, 5, "-00123"}, {INT_MIN, 2, "-2147483648"},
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
  const FixedFloatCase cases[] = {
      {0.25f, 1, "0.3"},  // exactly half
      {0.15f, 1, "0.2"},  // 0.15000000596...
      {0.35f, 1, "0.4"},  // 0.34999999403...
      {0.05f, 1, "0.1"},  // 0.05000000074...
      {1.05f, 1, "1.1"},  // 1.04999995231...
      {1.45f, 1, "1.5"},  // 1.45000004768...
      {-0.25f, 1, "-0.3"},     {2.5f, 0, "3"},          {3.5f, 0, "4"},         {-2.5f, 0, "-3"},
      {0.5f, 0, "1"},          {1.4f, 0, "1"},          {999.95f, 1, "1000.0"},  // carry into a new digit
      {9.96f, 1, "10.0"},      {999.999f, 1, "1000.0"}, {123.456f, 0, "123"},   {0.0f, 1, "0.0"},
      {-0.04f, 1, "0.0"},  // reads as zero: no sign
      {0.3333333f, 2, "0.33"}, {12.0f, 1, "12.0"},
  };
  for (const FixedFloatCase& c : cases)
    EXPECT_EQ(NumberText::Fixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

TEST(NumberTextFixed, DoubleHalfwayCasesRoundTheirFifteenDigitDecimal) {
  const FractionCase cases[] = {
      {0.25, 1, "0.3"},
      {0.35, 1, "0.4"},               // 0.34999999999999997...
      {0.349999999999999, 1, "0.3"},  // below half in fifteen digits too
      {0.45, 1, "0.5"},
      {1.005, 2, "1.01"},  // unlike "{0:N2}", which rounds the exact binary value
      {2.5, 0, "3"},
      {-1.5, 0, "-2"},
  };
  for (const FractionCase& c : cases)
    EXPECT_EQ(NumberText::Fixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

TEST(NumberTextFixed, IntegersAndNonFiniteValues) {
  EXPECT_EQ(NumberText::Fixed(5, 1), "5.0");
  EXPECT_EQ(NumberText::Fixed(-5, 0), "-5");
  EXPECT_EQ(NumberText::Fixed(0, 2), "0.00");
  EXPECT_EQ(NumberText::Fixed(std::numeric_limits<float>::quiet_NaN(), 1), "NaN");
  EXPECT_EQ(NumberText::Fixed(-std::numeric_limits<float>::infinity(), 1), "-Infinity");
}

TEST(NumberTextFixed, TinyAndHugeValuesKeepEveryDigitExact) {
  EXPECT_EQ(NumberText::Fixed(std::numeric_limits<double>::denorm_min(), 2), "0.00");
  EXPECT_EQ(NumberText::General(std::numeric_limits<double>::denorm_min()), "4.94065645841247E-324");
  EXPECT_EQ(NumberText::Fixed(1e20, 0), "100000000000000000000");
  EXPECT_EQ(NumberText::Grouped(1e20), "100,000,000,000,000,000,000");
}

}  // namespace
}  // namespace Vesmark
