#pragma once
// The short texts that counters, timers and detail popups show. Number formats follow
// NumberText (thousands separators, zero padding, one-decimal abbreviations).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace Vesmark::TextUtils {

// "{0:N0}": 1234567 -> "1,234,567", -1234 -> "-1,234".
std::string Comma(int num);

// Short number text: below 1000 (negatives included) the plain number; otherwise divided by the
// unit of its range and suffixed K (thousands), M (millions), B (billions) or T (trillions), with
// one decimal ("{0:0.0}") when haveDec, whole ("{0:0}") otherwise: 1500 -> "1.5K", 1400 whole ->
// "1K". The unit is chosen before rounding, so 999,999 gives "1000.0K".
std::string Parse(std::int64_t num, bool haveDec);

// Clock text: "MM:SS" below an hour (307 -> "05:07"), "HH:MM:SS" from an hour on (3605 ->
// "01:00:05"); hours are not capped (360,000 -> "100:00:00").
std::string SecToTimeFull(int sec);

// "M:SS" with whole minutes, not capped at an hour (75 -> "1:15", 3725 -> "62:05").
std::string SecToTime(int sec);

// The colour's red, green and blue as six upper-case hexadecimal digits, alpha dropped; each
// channel clamped to 0..1 and rounded to the nearest of 0..255 ("#RRGGBB" colours read back
// exactly).
std::string ColorHex(Ember::Color colour);

// "<color=#RRGGBB>text</color>", the rich-text colour tag of our labels.
std::string Color(std::string_view text, Ember::Color colour);

// Configured texts store line breaks as the two characters backslash and 'n'; this turns each
// such pair into a line feed.
std::string ApplyLF(std::string_view text);

}  // namespace Vesmark::TextUtils
