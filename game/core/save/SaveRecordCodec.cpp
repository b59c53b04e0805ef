#include "game/core/save/SaveRecordCodec.h"

#include <fmt/format.h>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "game/core/save/SaveRecordFields.h"

namespace Vesmark {

namespace {

using json = nlohmann::json;
using SaveFields::Record;

// --- writing ---

json ToJson(std::int16_t v) { return v; }
json ToJson(int v) { return v; }
// Through double: the text form of a double round-trips, and every float is a double exactly.
json ToJson(float v) { return static_cast<double>(v); }
json ToJson(bool v) { return v; }
json ToJson(const std::string& v) { return v; }
template <NamedEnum E>
json ToJson(E v) {
  return ToInt(v);
}
template <typename T>
json ToJson(const std::vector<T>& list);
template <typename T>
json ToJson(const std::optional<T>& v);
template <Record R>
json ToJson(const R& record);

template <typename T>
json ToJson(const std::vector<T>& list) {
  json array = json::array();
  array.get_ref<json::array_t&>().reserve(list.size());
  for (const auto& item : list) array.push_back(ToJson(static_cast<const T&>(item)));
  return array;
}

template <typename T>
json ToJson(const std::optional<T>& v) {
  return v ? ToJson(*v) : json(nullptr);
}

// A nested record: an array of its fields in declaration order.
template <Record R>
json ToJson(const R& record) {
  json out = json::array();
  out.get_ref<json::array_t&>().reserve(SaveFields::kFieldCount<R>);
  SaveFields::ForEach<R>([&](const auto& field) { out.push_back(ToJson(record.*field.saved)); });
  return out;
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

std::string Shown(const json& v) {
  std::string text = v.dump();
  constexpr std::size_t kMax = 60;
  if (text.size() > kMax) text = text.substr(0, kMax) + "...";
  return text;
}

bool Fail(Problem& p, const Where& at, std::string_view expected, const json& found) {
  if (!p.Failed()) p.why = fmt::format("{}: expected {}, found {}", at.Text(), expected, Shown(found));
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

json SaveDataToJson(const SaveManager::SaveData& record) {
  // The top-level record: an object by field name.
  json out = json::object();
  SaveFields::ForEach<SaveManager::SaveData>([&](const auto& field) { out[field.name] = ToJson(record.*field.saved); });
  return out;
}

Ember::Result<SaveManager::SaveData> SaveDataFromJson(const json& document) {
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
      p.why = fmt::format("{}: missing", field.name);
      return;
    }
    Read(*it, Where{nullptr, field.name}, record.*field.saved, p);
  });
  if (p.Failed()) return Ember::Error{std::move(p.why)};
  return record;
}

}  // namespace Vesmark
