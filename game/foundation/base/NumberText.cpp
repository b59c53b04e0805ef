#include "game/foundation/base/NumberText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

namespace Vesmark::NumberText {

namespace {

// Digits reached by the earlier .NET releases before a custom format rounds (see the header).
constexpr int kFloatCustomDigits = 7;
constexpr int kDoubleCustomDigits = 15;
constexpr int kFloatGeneralDigits = 7;
constexpr int kDoubleGeneralDigits = 15;

// A non-negative decimal: 0.d1 d2 d3 ... x 10^scale. No leading or trailing zero digits; no
// digits at all means zero.
struct Decimal {
  std::string digits;
  int scale = 0;
};

void Trim(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.scale = 0;
}

// The exact decimal value of a finite |value|. A double is m x 2^e with a 53-bit m, so it has at
// most 53 - e decimals; asking fmt for that many gives every digit without rounding.
Decimal Exact(double value) {
  Decimal d;
  double magnitude = std::fabs(value);
  if (magnitude == 0) return d;
  int exponent = 0;
  std::frexp(magnitude, &exponent);
  int decimals = std::max(0, 53 - exponent);
  std::string text = fmt::format("{:.{}f}", magnitude, decimals);
  std::size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
  d.digits = whole + fraction;
  d.scale = static_cast<int>(whole.size());
  std::size_t leading = d.digits.find_first_not_of('0');  // not all zeros: the magnitude is positive
  d.digits.erase(0, leading);
  d.scale -= static_cast<int>(leading);
  Trim(d);
  return d;
}

// Keeps the first `keep` digits, half away from zero (the dropped part is exact, so a first
// dropped digit of 5 or more means at least half).
void RoundAt(Decimal& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d = {};
    return;
  }
  bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    while (!d.digits.empty() && d.digits.back() == '9') d.digits.pop_back();
    if (d.digits.empty()) {
      d.digits = "1";
      d.scale += 1;
    } else {
      d.digits.back() = static_cast<char>(d.digits.back() + 1);
    }
  }
  Trim(d);
}

std::string Special(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

// The digits before the point ("0" when there are none), with separators when asked.
std::string WholePart(const Decimal& d, bool grouped) {
  std::string whole;
  for (int i = 0; i < d.scale; ++i)
    whole.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0');
  if (whole.empty()) whole = "0";
  if (!grouped) return whole;
  std::string out;
  int n = static_cast<int>(whole.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(whole[static_cast<std::size_t>(i)]);
  }
  return out;
}

// Exactly `decimals` digits after the point, padded with zeros.
std::string FractionPart(const Decimal& d, int decimals) {
  std::string fraction;
  for (int i = d.scale; i < d.scale + decimals; ++i)
    fraction.push_back(i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0');
  return fraction;
}

// A rounded value at a fixed number of decimals; no minus sign when it reads as zero.
std::string FixedText(bool negative, const Decimal& d, int decimals, bool grouped) {
  std::string out = negative && !d.digits.empty() ? "-" : "";
  out += WholePart(d, grouped);
  if (decimals > 0) out += "." + FractionPart(d, decimals);
  return out;
}

std::string FixedRounded(double value, int decimals, int preDigits, bool grouped) {
  assert(decimals >= 0 && "a fixed format has no negative decimal count");
  if (!std::isfinite(value)) return Special(value);
  Decimal d = Exact(value);
  if (preDigits > 0) RoundAt(d, preDigits);
  RoundAt(d, d.scale + decimals);
  return FixedText(std::signbit(value), d, decimals, grouped);
}

Decimal FromInteger(std::uint64_t value) {
  Decimal d;
  d.digits = fmt::format("{}", value);
  d.scale = static_cast<int>(d.digits.size());
  Trim(d);
  return d;
}

}  // namespace

namespace detail {

std::string Plain(Magnitude m) { return (m.negative ? "-" : "") + fmt::format("{}", m.value); }

std::string Grouped(Magnitude m) { return FixedText(m.negative, FromInteger(m.value), 0, true); }

std::string Padded(Magnitude m, int minDigits) {
  std::string digits = fmt::format("{}", m.value);
  if (static_cast<int>(digits.size()) < minDigits)
    digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
  return (m.negative ? "-" : "") + digits;
}

std::string Fixed(Magnitude m, int decimals) {
  assert(decimals >= 0 && "a fixed format has no negative decimal count");
  return FixedText(m.negative, FromInteger(m.value), decimals, false);
}

}  // namespace detail

std::string General(float value) { return General(static_cast<double>(value), kFloatGeneralDigits); }

std::string General(double value) { return General(value, kDoubleGeneralDigits); }

std::string General(double value, int significantDigits) {
  assert(significantDigits >= 1 && "the general form needs at least one digit");
  if (!std::isfinite(value)) return Special(value);
  Decimal d = Exact(value);
  RoundAt(d, significantDigits);
  if (d.digits.empty()) return "0";
  std::string out = std::signbit(value) ? "-" : "";
  int exponent = d.scale - 1;
  if (exponent < -4 || exponent >= significantDigits) {
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) out += "." + d.digits.substr(1);
    out += fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out;
  }
  out += WholePart(d, false);
  if (static_cast<int>(d.digits.size()) > d.scale)
    out += "." + FractionPart(d, static_cast<int>(d.digits.size()) - d.scale);
  return out;
}

std::string Grouped(double value, int decimals) { return FixedRounded(value, decimals, 0, true); }

std::string Fixed(float value, int decimals) {
  return FixedRounded(static_cast<double>(value), decimals, kFloatCustomDigits, false);
}

std::string Fixed(double value, int decimals) { return FixedRounded(value, decimals, kDoubleCustomDigits, false); }

}  // namespace Vesmark::NumberText
