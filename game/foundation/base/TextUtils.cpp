/*
 * Turns counts, seconds, colours and configured text into display strings, with no state beyond a
 * constant unit table. NumberText produces the decimal digits, so its rounding and sign rules
 * apply; the code here picks the divisor, splits time into fields or adds the tag.
 */
#include "game/foundation/base/TextUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "game/foundation/base/NumberText.h"

namespace Vesmark::TextUtils {

namespace {

struct Unit {
  std::int64_t from;
  float divisor;  // the texts divide in single precision, as the counters always have
  char suffix;
};

// Largest first; a number takes the first unit it reaches.
constexpr std::array<Unit, 4> kUnits{{
    {1'000'000'000'000, 1e12f, 'T'},
    {1'000'000'000, 1e9f, 'B'},
    {1'000'000, 1e6f, 'M'},
    {1'000, 1e3f, 'K'},
}};

// Clamping first keeps the result within two hex digits; 0.5 gives 127.5, which lround takes to
// 128, written "80".
int Channel(float value) { return static_cast<int>(std::lround(Ember::Clamp01(value) * 255.0f)); }

}  // namespace

std::string Comma(int num) { return NumberText::Grouped(num); }

std::string Parse(std::int64_t num, bool haveDec) {
  for (const Unit& unit : kUnits) {
    if (num < unit.from) continue;
    // A float quotient selects the float form of Fixed: 1250 gives 1.25 and so "1.3K".
    float scaled = static_cast<float>(num) / unit.divisor;
    return NumberText::Fixed(scaled, haveDec ? 1 : 0) + unit.suffix;
  }
  return NumberText::General(num);
}

std::string SecToTimeFull(int sec) {
  if (sec < 3600) return NumberText::Padded(sec / 60, 2) + ":" + NumberText::Padded(sec % 60, 2);
  // For 7384 the middle field is 184 / 60 = 3, giving "02:03:04".
  return NumberText::Padded(sec / 3600, 2) + ":" + NumberText::Padded(sec % 3600 / 60, 2) + ":" +
         NumberText::Padded(sec % 60, 2);
}

std::string SecToTime(int sec) { return NumberText::Padded(sec / 60, 1) + ":" + NumberText::Padded(sec % 60, 2); }

std::string ColorHex(Ember::Color colour) {
  return fmt::format("{:02X}{:02X}{:02X}", Channel(colour.r), Channel(colour.g), Channel(colour.b));
}

std::string Color(std::string_view text, Ember::Color colour) {
  return fmt::format("<color=#{}>{}</color>", ColorHex(colour), text);
}

std::string ApplyLF(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A lone backslash at the very end is copied unchanged.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace Vesmark::TextUtils
