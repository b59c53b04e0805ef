#pragma once
// Number texts for the whole game. Our texts are written as .NET numeric format strings
// ("{0:N0}", "{0:D2}", "{0:0.0}", a bare "{0}" of a float), so these formatters reproduce .NET's
// results, independent of the locale: '.' is the decimal point, ',' the group separator and '-'
// the minus sign, always.
//
// How values become digits:
//
// - Every rounding starts from the exact decimal value of the binary number (a float widens to a
//   double without loss) and takes a half away from zero. There is no floating-point arithmetic
//   on the way, so no platform's printf or FPU decides a tie.
// - General form (a bare "{0}" of a float): at most seven significant digits ("G7"), trailing
//   zeros dropped: 10, 2.5, 0.3333333. A double gets fifteen ("G15"). That is what .NET printed
//   for a bare "{0}" before Core 3.0 (which prints the shortest round-trip text, 0.33333334), and
//   what our texts were written against. The exponent form is used
//   exactly where .NET uses it: when the decimal exponent of the rounded value is below -4 or at
//   least the digit count, written as "E", a sign and at least two digits (1E+07, 1.5E-05).
// - Custom formats "{0:0}", "{0:0.0}", ... round in two steps, as .NET does for compatibility
//   with its earlier releases: first to seven significant digits for a float (fifteen for a
//   double), then half away from zero at the shown decimal. So the decimal the designer typed is
//   what rounds, not the binary value just below or above it:
//       0.25f  -> "0.3"   (exactly half)
//       0.15f  -> "0.2"   (binary 0.1500000059..., seven digits 0.1500000)
//       0.35f  -> "0.4"   (binary 0.3499999940..., seven digits 0.3500000)
//       1.05f  -> "1.1"   (binary 1.0499999523...)
//       2.5    -> "3" with "{0:0}"
//   A double goes through fifteen digits the same way: 0.35 (binary 0.34999999999999997...)
//   gives "0.4", while 0.349999999999999 stays "0.3".
// - "{0:N<d>}" rounds the exact value at d decimals, half away from zero (2.5 -> "3").
// - Integers have no rounding; "{0:D<n>}" pads the digits with zeros to n, the minus sign first
//   (-5 with D2 is "-05").
//
// Where we part from current .NET on purpose: a text that reads as zero never carries a minus
// sign (-0.0 gives "0", -0.04 with "0.0" gives "0.0"), as .NET did before Core 3.0; a player has
// no use for "-0". NaN is "NaN" and the infinities "Infinity" and "-Infinity", the invariant
// culture's symbols.
#include <concepts>
#include <cstdint>
#include <string>
#include <utility>

namespace Vesmark::NumberText {

template <typename I>
concept Integer = std::integral<I> && !std::same_as<I, bool>;

namespace detail {

struct Magnitude {
  bool negative = false;
  std::uint64_t value = 0;
};

template <Integer I>
constexpr Magnitude Split(I v) {
  if constexpr (std::is_signed_v<I>) {
    // Through unsigned arithmetic, so the most negative value has a magnitude too.
    if (v < 0) return {true, std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(v))};
  }
  return {false, static_cast<std::uint64_t>(v)};
}

std::string Plain(Magnitude m);
std::string Grouped(Magnitude m);
std::string Padded(Magnitude m, int minDigits);
std::string Fixed(Magnitude m, int decimals);

}  // namespace detail

// "{0}" of a float: "G7" (10, 2.5, 0.3333333, 1E+07).
std::string General(float value);
// "{0}" of a double: "G15".
std::string General(double value);
// "G<significantDigits>" (1 or more).
std::string General(double value, int significantDigits);
// "{0}" of an integer: plain decimal, no separators.
template <Integer I>
std::string General(I value) {
  return detail::Plain(detail::Split(value));
}

// "{0:N<decimals>}": thousands separators, `decimals` digits after the point (1,234,567.50).
std::string Grouped(double value, int decimals = 0);
// "{0:N0}" of an integer (1234567 -> "1,234,567", -1234 -> "-1,234").
template <Integer I>
std::string Grouped(I value) {
  return detail::Grouped(detail::Split(value));
}

// "{0:D<minDigits>}": at least `minDigits` digits, zeros in front, the minus sign first.
template <Integer I>
std::string Padded(I value, int minDigits) {
  return detail::Padded(detail::Split(value), minDigits);
}

// The custom formats "0" (decimals 0), "0.0" (decimals 1), "0.00" (2), ...: at least one digit
// before the point and exactly `decimals` after it.
std::string Fixed(float value, int decimals);
std::string Fixed(double value, int decimals);
template <Integer I>
std::string Fixed(I value, int decimals) {
  return detail::Fixed(detail::Split(value), decimals);
}

}  // namespace Vesmark::NumberText
