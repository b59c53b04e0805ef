/*
 * Does the non-template work behind the field codecs: it checks JSON values, converts them to
 * floats, colours and whole numbers, and words the errors. A reader function returns true with its
 * output filled, or false after leaving a message in the FieldReader. Those messages quote the
 * offending value through DescribeJson, which renders only as much as will be shown. Object
 * references are not resolved here but passed to the reader's sink with a binder to run later.
 */
#include "engine/content/FieldCodec.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace Ember {

namespace {

// Writes `value` as dump(-1) would until `out` is longer than `budget`. Every level writes its
// opening bracket before going deeper, so the walk never nests deeper than the budget.
template <typename Json>
void WriteExcerpt(const Json& value, std::string& out, std::size_t budget) {
  // Going past the budget is intended: the extra length tells Describe that the text has to be
  // cut.
  if (out.size() > budget) return;
  auto writeString = [&](const std::string& text) {
    // One more character than can be shown is enough to know it gets cut.
    std::string head = text.substr(0, budget + 1 - std::min(budget, out.size()));
    // Cutting by bytes may split a UTF-8 sequence at the end of head; the replace handler
    // substitutes a marker character where the default one would throw.
    out += Json(head).dump(-1, ' ', false, Json::error_handler_t::replace);
    if (head.size() < text.size()) out.pop_back();  // the closing quote of a string that goes on
  };
  if (value.is_string()) {
    writeString(value.template get_ref<const std::string&>());
  } else if (value.is_array()) {
    out += '[';
    bool first = true;
    for (const auto& element : value) {
      if (out.size() > budget) return;
      if (!first) out += ',';
      first = false;
      WriteExcerpt(element, out, budget);
    }
    out += ']';
  } else if (value.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (out.size() > budget) return;
      if (!first) out += ',';
      first = false;
      writeString(it.key());
      if (out.size() > budget) return;
      out += ':';
      WriteExcerpt(it.value(), out, budget);
    }
    out += '}';
  } else {
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

// Cuts before `length` without splitting a UTF-8 sequence.
std::size_t CutPoint(const std::string& text, std::size_t length) {
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  // text[length] is the first byte to be dropped. While it is a continuation byte the cut moves
  // back to the lead byte: a two-byte character at 56 and 57 with length 57 gives 56.
  return length;
}

// The ellipsis counts towards the limit: with 60, a longer text is cut to at most 57 bytes and
// "..." is added.
template <typename Json>
std::string Describe(const Json& value, std::size_t maxLength) {
  constexpr std::string_view kEllipsis = "...";
  std::string text;
  WriteExcerpt(value, text, maxLength);
  if (text.size() > maxLength) {
    text.resize(CutPoint(text, maxLength > kEllipsis.size() ? maxLength - kEllipsis.size() : 0));
    text += kEllipsis;
  }
  return text;
}

}  // namespace

std::string DescribeJson(const nlohmann::json& value, std::size_t maxLength) { return Describe(value, maxLength); }

std::string DescribeJson(const nlohmann::ordered_json& value, std::size_t maxLength) {
  return Describe(value, maxLength);
}

// Null succeeds before the sink is looked at, so "none" is valid even where references are
// refused. An object with any key besides "ref" is rejected. True means only that the form is
// right; the field is bound when the binder runs.
bool FieldReader::ReadReference(const nlohmann::json& value, Binder bind) {
  if (value.is_null()) return true;
  if (!value.is_object() || value.size() != 1 || !value.contains("ref") || !value["ref"].is_string())
    return Expected("a reference {\"ref\": \"Path/To/Object\"} or null", value);
  if (!sink_) return Fail(fmt::format("object references are not allowed here, got {}", DescribeJson(value)));
  sink_(value["ref"].get<std::string>(), std::move(bind));
  return true;
}

namespace detail {

// May have written some elements of out when it fails, so callers pass a local array and copy it
// on success.
bool ReadFloats(const nlohmann::json& j, float* out, int count, FieldReader& r) {
  auto expected = [&] { return r.Expected(fmt::format("an array of {} numbers", count), j); };
  if (!j.is_array() || j.size() != static_cast<std::size_t>(count)) return expected();
  for (int i = 0; i < count; ++i) {
    const auto& e = j[static_cast<std::size_t>(i)];
    if (!e.is_number()) return expected();
    double d = e.get<double>();
    // Tested as a double because converting a value outside float's range is undefined; 1e39 is
    // refused here.
    if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) return expected();
    out[i] = static_cast<float>(d);
  }
  return true;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Each step reads two digits after the "#": "#FF8000" gives 1, 128/255 and 0, and alpha keeps its
// preset 1. out is written only when all digits are valid.
bool ParseHexColor(std::string_view text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    int hi = HexDigit(text[i + 1]);
    int lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return false;
    channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace

bool ReadColor(const nlohmann::json& j, Color& out, FieldReader& r) {
  auto expected = [&] {
    return r.Expected("a colour: [r, g, b] or [r, g, b, a] with values from 0 to 1, or \"#RRGGBB\" or \"#RRGGBBAA\"",
                      j);
  };
  if (j.is_string()) {
    if (!ParseHexColor(j.get_ref<const std::string&>(), out)) return expected();
    return true;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return expected();
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return expected();
    double d = j[i].get<double>();
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(d >= 0.0 && d <= 1.0)) return expected();
    c[i] = static_cast<float>(d);
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// On success isBig tells which output holds the number: big for values above the signed maximum,
// otherwise value.
bool ReadWholeNumber(const nlohmann::json& j, long long& value, unsigned long long& big, bool& isBig, FieldReader& r) {
  isBig = false;
  // Must be tested before is_number_integer, which is also true for unsigned values.
  if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) {
      isBig = true;
      big = u;
    } else {
      value = static_cast<long long>(u);
    }
    return true;
  }
  if (j.is_number_integer()) {
    value = j.get<std::int64_t>();
    return true;
  }
  if (j.is_number_float()) {
    // 3.0 is a whole number written with a point; 2.5 is not.
    double d = j.get<double>();
    constexpr double kLimit = 9.2e18;  // inside the 64-bit signed range
    if (std::floor(d) != d) return r.Expected("a whole number", j);
    // Keeps the cast below defined; it also catches infinity, which passes the floor test.
    if (d <= -kLimit || d >= kLimit) return r.Expected("a whole number in range", j);
    value = static_cast<long long>(d);
    return true;
  }
  return r.Expected("a whole number", j);
}

// nlohmann's messages start with "[json.exception.type_error.302] "; the tag means nothing to a
// designer reading the log.
std::string CleanJsonError(std::string_view what) {
  constexpr std::size_t kMaxLength = 200;
  if (!what.empty() && what.front() == '[') {
    auto close = what.find("] ");
    if (close != std::string_view::npos) what.remove_prefix(close + 2);
  }
  std::string text(what);
  if (text.size() > kMaxLength) {
    // Leaves three bytes for the dots, so the result stays within 200.
    text.resize(CutPoint(text, kMaxLength - 3));
    text += "...";
  }
  return text;
}

}  // namespace detail
}  // namespace Ember
