#include "game/core/save/SaveRecordCodec.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/FieldCodec.h"
#include "game/core/save/SaveRecordFields.h"

namespace Vesmark {

namespace {

using json = nlohmann::json;
using SaveFields::Record;

// --- writing ---

// Straight into the file's text, byte for byte what dump() of the same document gives (the
// golden file pins it): building the document first cost a late-game save about as much as all
// the rest of it, once to make and once to free.
class TextWriter {
 public:
  explicit TextWriter(std::string& out) : out_(out) {}

  // Set at the first value JSON cannot hold; the text is then not used.
  std::string problem;
  const char* field = "";  // the top-level field being written, for the problem's line

  void Write(std::int16_t v) { Integer(v); }
  void Write(int v) { Integer(v); }
  void Write(bool v) { out_ += v ? "true" : "false"; }
  void Write(float v) {
    // Through double, as the reader takes it back: every float is a double exactly.
    const auto d = static_cast<double>(v);
    if (!std::isfinite(d)) {
      if (problem.empty()) problem = fmt::format("{}: holds {}, which a JSON file cannot store", field, v);
      out_ += '0';
      return;
    }
    std::array<char, 64> buffer{};
    // The library's own number form, so the bytes match its dump().
    char* end = nlohmann::detail::to_chars(buffer.data(), buffer.data() + buffer.size(), d);
    out_.append(buffer.data(), end);
  }
  void Write(const std::string& v) {
    try {
      out_ += json(v).dump();
    } catch (const json::exception&) {
      if (problem.empty()) problem = fmt::format("{}: holds a text that is not UTF-8", field);
      out_ += "\"\"";
    }
  }
  template <NamedEnum E>
  void Write(E v) {
    Integer(ToInt(v));
  }
  template <typename T>
  void Write(const std::vector<T>& list) {
    out_ += '[';
    bool first = true;
    for (const auto& item : list) {
      if (!first) out_ += ',';
      first = false;
      Write(static_cast<const T&>(item));  // a vector<bool> item is a proxy
    }
    out_ += ']';
  }
  template <typename T>
  void Write(const std::optional<T>& v) {
    if (v) {
      Write(*v);
    } else {
      out_ += "null";
    }
  }
  // A nested record: an array of its fields in declaration order.
  template <Record R>
  void Write(const R& record) {
    out_ += '[';
    bool first = true;
    SaveFields::ForEach<R>([&](const auto& f) {
      if (!first) out_ += ',';
      first = false;
      Write(record.*f.saved);
    });
    out_ += ']';
  }

 private:
  template <std::integral I>
  void Integer(I v) {
    std::array<char, 24> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    out_.append(buffer.data(), end);
  }

  std::string& out_;
};

// The top-level fields in the order of their names, as an object of the library's writes them.
const std::array<std::size_t, SaveFields::kFieldCount<SaveManager::SaveData>>& FieldsByName() {
  static const auto order = [] {
    std::array<const char*, SaveFields::kFieldCount<SaveManager::SaveData>> names{};
    std::size_t i = 0;
    SaveFields::ForEach<SaveManager::SaveData>([&](const auto& f) { names[i++] = f.name; });
    std::array<std::size_t, names.size()> sorted{};
    for (std::size_t k = 0; k < sorted.size(); ++k) sorted[k] = k;
    std::sort(sorted.begin(), sorted.end(),
              [&names](std::size_t a, std::size_t b) { return std::string_view(names[a]) < names[b]; });
    return sorted;
  }();
  return order;
}

// --- reading ---

struct Problem {
  std::string why;
  bool Failed() const { return !why.empty(); }
};

// Where a value sits in the record, e.g. "playerVehicleList[2].equipWeaponList[0].weaponID".
// Written out only for an error: building the text for every value would cost more than reading
// the whole record.
struct Where {
  const Where* parent = nullptr;
  const char* field = nullptr;  // null: the item `index` of the parent's list
  std::size_t index = 0;

  std::string Text() const {
    std::string text = parent ? parent->Text() : std::string();
    if (field) {
      if (parent) text += '.';
      text += field;
    } else {
      text += fmt::format("[{}]", index);
    }
    return text;
  }
};

bool Fail(Problem& p, const Where& at, std::string_view expected, const json& found) {
  if (!p.Failed()) p.why = fmt::format("{}: expected {}, found {}", at.Text(), expected, Ember::DescribeJson(found));
  return false;
}

template <std::integral I>
bool ReadInteger(const json& v, const Where& at, I& out, Problem& p) {
  constexpr auto kMin = static_cast<std::int64_t>(std::numeric_limits<I>::min());
  constexpr auto kMax = static_cast<std::int64_t>(std::numeric_limits<I>::max());
  const bool fits = v.is_number_integer() &&
                    (v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
                                            : v.get<std::int64_t>() >= kMin && v.get<std::int64_t>() <= kMax);
  if (!fits) return Fail(p, at, fmt::format("an integer from {} to {}", kMin, kMax), v);
  out = static_cast<I>(v.get<std::int64_t>());
  return true;
}

bool Read(const json& v, const Where& at, std::int16_t& out, Problem& p) { return ReadInteger(v, at, out, p); }
bool Read(const json& v, const Where& at, int& out, Problem& p) { return ReadInteger(v, at, out, p); }

bool Read(const json& v, const Where& at, float& out, Problem& p) {
  if (!v.is_number()) return Fail(p, at, "a number", v);
  const auto f = static_cast<float>(v.get<double>());
  if (!std::isfinite(f)) return Fail(p, at, "a number within the float range", v);
  out = f;
  return true;
}

bool Read(const json& v, const Where& at, bool& out, Problem& p) {
  if (!v.is_boolean()) return Fail(p, at, "true or false", v);
  out = v.get<bool>();
  return true;
}

bool Read(const json& v, const Where& at, std::string& out, Problem& p) {
  if (!v.is_string()) return Fail(p, at, "a text", v);
  out = v.get<std::string>();
  return true;
}

template <NamedEnum E>
bool Read(const json& v, const Where& at, E& out, Problem& p) {
  int n = 0;
  if (!v.is_number_integer() || !ReadInteger(v, at, n, p) || n < 0 || n >= EnumCount<E>()) {
    return Fail(p, at, fmt::format("a {} value from 0 to {}", EnumInfo<E>::typeName, EnumCount<E>() - 1), v);
  }
  out = static_cast<E>(n);
  return true;
}

template <typename T>
bool Read(const json& v, const Where& at, std::vector<T>& out, Problem& p);
template <typename T>
bool Read(const json& v, const Where& at, std::optional<T>& out, Problem& p);
template <Record R>
bool Read(const json& v, const Where& at, R& out, Problem& p);

template <typename T>
bool Read(const json& v, const Where& at, std::vector<T>& out, Problem& p) {
  if (!v.is_array()) return Fail(p, at, "a list", v);
  out.clear();
  out.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    T item{};
    if (!Read(v[i], Where{&at, nullptr, i}, item, p)) return false;
    out.push_back(std::move(item));
  }
  return true;
}

template <typename T>
bool Read(const json& v, const Where& at, std::optional<T>& out, Problem& p) {
  if (v.is_null()) {
    out.reset();
    return true;
  }
  T value{};
  if (!Read(v, at, value, p)) return false;
  out = std::move(value);
  return true;
}

// A nested record from its array, one position per field; the error path still names the field.
template <Record R>
bool Read(const json& v, const Where& at, R& out, Problem& p) {
  if (!v.is_array()) return Fail(p, at, "a list of the record's fields", v);
  std::size_t index = 0;
  SaveFields::ForEach<R>([&](const auto& field) {
    const std::size_t position = index++;
    if (p.Failed()) return;
    const Where fieldAt{&at, field.name};
    if (position >= v.size()) {
      p.why = fmt::format("{}: missing (the record has {} fields)", fieldAt.Text(), v.size());
      return;
    }
    Read(v[position], fieldAt, out.*field.saved, p);
  });
  constexpr std::size_t kExpected = SaveFields::kFieldCount<R>;
  if (!p.Failed() && v.size() != kExpected) {
    p.why = fmt::format("{}: has {} fields, expected {}", at.Text(), v.size(), kExpected);
  }
  return !p.Failed();
}

}  // namespace

Ember::Result<std::string> SaveDataToJsonText(const SaveManager::SaveData& record) {
  constexpr std::size_t kCount = SaveFields::kFieldCount<SaveManager::SaveData>;
  // Each field's text in declaration order, joined in name order; kept between saves so a save
  // reuses their room.
  thread_local std::array<std::string, kCount> parts;
  std::array<const char*, kCount> names{};
  std::string problem;
  std::size_t i = 0;
  SaveFields::ForEach<SaveManager::SaveData>([&](const auto& f) {
    names[i] = f.name;
    std::string& part = parts[i++];
    part.clear();
    TextWriter writer(part);
    writer.field = f.name;
    writer.Write(record.*f.saved);
    if (problem.empty()) problem = std::move(writer.problem);
  });
  if (!problem.empty()) return Ember::Error{std::move(problem)};

  std::size_t size = 2;
  for (std::size_t k = 0; k < kCount; ++k) size += parts[k].size() + std::strlen(names[k]) + 4;
  std::string out;
  out.reserve(size);
  out += '{';
  for (std::size_t k : FieldsByName()) {
    if (out.size() > 1) out += ',';
    out += '"';
    out += names[k];  // our own names: nothing to escape
    out += "\":";
    out += parts[k];
  }
  out += '}';
  return out;
}

Ember::Result<SaveManager::SaveData> SaveDataFromJson(const json& document, int formatVersion,
                                                      std::vector<std::string>* defaulted) {
  Problem p;
  if (!document.is_object()) {
    Fail(p, Where{nullptr, "GameData"}, "an object", document);
    return Ember::Error{p.why};
  }
  SaveManager::SaveData record;
  SaveFields::ForEach<SaveManager::SaveData>([&](const auto& field) {
    if (p.Failed()) return;
    auto it = document.find(field.name);
    if (it == document.end()) {
      // An earlier build did not write a field added since: the new player's value stands in.
      if (formatVersion < SaveManager::kFormatVersion) {
        if (defaulted) defaulted->push_back(field.name);
        return;
      }
      p.why = fmt::format("{}: missing", field.name);
      return;
    }
    Read(*it, Where{nullptr, field.name}, record.*field.saved, p);
  });
  if (p.Failed()) return Ember::Error{std::move(p.why)};
  return record;
}

}  // namespace Vesmark
