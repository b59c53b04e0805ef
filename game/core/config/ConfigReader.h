#pragma once
// Reading the configuration assets from their JSON documents. A record's reader lists its fields
// with `r.Field(j, "key", record.key)`, which behaves like nlohmann's `value(key, default)`: a
// missing key keeps the member's default (the default a freshly made asset carries); a value of
// the wrong type or out of range is reported as one problem naming the file, the field path
// ("allWeaponList[3].weaponRarity") and the value, and also keeps the default. Reading never
// stops at a bad value, so one typo costs one field, not the whole catalogue.
//
// Records opt in with an ADL-visible `void ReadConfig(ConfigReader&, const nlohmann::json&, T&)`;
// `j.get<T>()` then works too (the from_json below), reading with the reader that is active at
// that moment or, outside any reader, with one that logs its problems.
//
// A key the record does not have is reported too (a typo would otherwise silently keep the
// default); keys starting with "//" are notes for the authors and are skipped.
//
// Enumerations are written as their integer value or as their member's name ("传说"); layer masks
// as an array of layer indices or as the whole bit mask.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/content/FieldCodec.h"
#include "engine/core/Curve.h"
#include "game/core/config/ConfigEnums.h"
#include "game/core/config/ContentProblem.h"

namespace Vesmark {

class ConfigReader;

template <typename T>
concept ConfigRecord = requires(ConfigReader& r, const nlohmann::json& j, T& out) {
  ReadConfig(r, j, out);
};

class ConfigReader {
 public:
  using ProblemSink = std::function<void(ContentProblem)>;

  // `file` is the document's path as the problems name it ("config/GlobalData.json"). Without a
  // sink every problem is logged as a warning line.
  explicit ConfigReader(std::string file, ProblemSink sink = {});
  ~ConfigReader();
  ConfigReader(const ConfigReader&) = delete;
  ConfigReader& operator=(const ConfigReader&) = delete;

  const std::string& File() const { return file_; }
  int ProblemCount() const { return problemCount_; }

  // The whole document as the root record.
  template <typename T>
  void ReadDocument(const nlohmann::json& document, T& out) {
    Read(document, out);
  }

  // `out` keeps its value when `object` has no `key`.
  template <typename T>
  void Field(const nlohmann::json& object, std::string_view key, T& out) {
    if (!asked_.empty()) asked_.back().emplace_back(key);
    if (!object.is_object()) return;
    auto it = object.find(key);
    if (it == object.end()) return;
    path_.push_back(KeySegment(key));
    Read(*it, out);
    path_.pop_back();
  }

  // A list of ids read from `key`, each looked up with `find` (which gives none for an unknown
  // id); unknown ids are reported and left out. For lists that refer to another catalogue.
  template <typename T, typename Find>
  void IdList(const nlohmann::json& object, std::string_view key, std::vector<T>& out, Find&& find,
              std::string_view what) {
    std::vector<int> ids;
    Field(object, key, ids);
    if (!object.is_object() || !object.contains(key)) return;
    out.clear();
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (const T* found = find(ids[i])) {
        out.push_back(*found);
      } else {
        path_.push_back(KeySegment(key) + fmt::format("[{}]", i));
        Problem(nlohmann::json(ids[i]), fmt::format("names no {}", what));
        path_.pop_back();
      }
    }
  }

  // A problem at the current field path (or at `key` below it).
  void Problem(const nlohmann::json& value, std::string message);
  void Problem(std::string_view key, const nlohmann::json& value, std::string message);

  // Reads below a segment of path that the document's own keys do not give ("components[2]").
  void PushPath(std::string segment) { path_.push_back(std::move(segment)); }
  void PopPath() { path_.pop_back(); }

  // The field path being read ("chapterBonusList[2].logBonusList[0].count").
  std::string Path() const;

  // The reader running on this thread, or none. Used by from_json.
  static ConfigReader* Active();

  template <typename T>
  void Read(const nlohmann::json& value, T& out) {
    if constexpr (NamedEnum<T>) {
      ReadEnum(value, out);
    } else if constexpr (ConfigRecord<T>) {
      if (!value.is_object()) return Problem(value, "expected an object");
      ConfigReader* outer = Activate();
      asked_.emplace_back();
      ReadConfig(*this, value, out);
      ReportUnknownKeys(value);
      asked_.pop_back();
      Restore(outer);
    } else if constexpr (std::is_same_v<T, Ember::Curve>) {
      ReadCurve(value, out);
    } else if constexpr (IsVector<T>::value) {
      ReadList(value, out);
    } else {
      T parsed = out;
      Ember::FieldReader fieldReader;
      if (Ember::FieldCodec<T>::Read(value, parsed, fieldReader))
        out = std::move(parsed);
      else
        Problem(value, WithoutGot(fieldReader.Error()));
    }
  }

 private:
  template <typename T>
  struct IsVector : std::false_type {};
  template <typename T, typename A>
  struct IsVector<std::vector<T, A>> : std::true_type {};

  template <typename T>
  void ReadList(const nlohmann::json& value, std::vector<T>& out) {
    if (!value.is_array()) return Problem(value, "expected an array");
    std::vector<T> parsed;
    parsed.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      path_.push_back(fmt::format("[{}]", i));
      // A bad element keeps the element type's default, so lists indexed by an enumeration keep
      // their positions.
      T element{};
      Read(value[i], element);
      parsed.push_back(std::move(element));
      path_.pop_back();
    }
    out = std::move(parsed);
  }

  template <NamedEnum E>
  void ReadEnum(const nlohmann::json& value, E& out) {
    if (value.is_string()) {
      if (auto member = EnumFromName<E>(value.get<std::string>())) {
        out = *member;
        return;
      }
    } else if (value.is_number_integer()) {
      long long v = value.get<long long>();
      if (v >= 0 && v < EnumCount<E>()) {
        out = static_cast<E>(v);
        return;
      }
    }
    Problem(value,
            fmt::format("expected a member of {} (0 to {} or its name)", EnumInfo<E>::typeName, EnumCount<E>() - 1));
  }

  // Keys of a record that its reader never asked for are typos or stale fields; "//" keys are
  // the authors' notes.
  void ReportUnknownKeys(const nlohmann::json& object);
  std::string KeySegment(std::string_view key) const;
  void ReadCurve(const nlohmann::json& value, Ember::Curve& out);
  static std::string WithoutGot(const std::string& error);
  ConfigReader* Activate();
  void Restore(ConfigReader* outer);

  std::string file_;
  ProblemSink sink_;
  std::vector<std::string> path_;
  std::vector<std::vector<std::string>> asked_;  // keys asked per record being read
  int problemCount_ = 0;
};

// `json.get<T>()` for configuration records.
template <ConfigRecord T>
void from_json(const nlohmann::json& j, T& out) {
  if (ConfigReader* active = ConfigReader::Active()) {
    active->Read(j, out);
    return;
  }
  ConfigReader reader("<json>");
  reader.ReadDocument(j, out);
}

}  // namespace Vesmark
