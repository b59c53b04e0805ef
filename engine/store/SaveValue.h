#pragma once
// One typed value of the save file. The type travels with the value into the file, so a value
// saved as an int never reads back as a float or a string.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Ember {

enum class SaveValueType { Int, Float, Bool, String, Json };

// The name written in the file's "type" field: "int", "float", "bool", "string", "json".
const char* SaveValueTypeName(SaveValueType type);

class SaveValue {
 public:
  // Implicit so that `store.Save("gold", 120)` and `{"name", "霸王"}` read naturally. A JSON
  // document has no implicit form (it converts from almost anything): use SaveValue::Json.
  // Any integer that fits 64 signed bits; a uint64_t must be cast by the caller, who knows
  // whether it can exceed the range.
  template <std::integral T>
  requires(!std::same_as<T, bool> && (std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t))) SaveValue(T value)
      : value_(static_cast<std::int64_t>(value)) {}
  SaveValue(double value) : value_(value) {}
  SaveValue(bool value) : value_(value) {}
  SaveValue(const char* value) : value_(std::string(value)) {}
  SaveValue(std::string_view value) : value_(std::string(value)) {}
  SaveValue(std::string value) : value_(std::move(value)) {}
  static SaveValue Json(nlohmann::json document) { return SaveValue(JsonTag{}, std::move(document)); }
  // A JSON document its owner has already written as compact text (as dump() would): the store
  // writes the text as it is and parses it only when it is read back, so a large record costs no
  // tree. The text must be one valid JSON value; that is the writer's promise, checked by its
  // tests, not at every save.
  static SaveValue JsonText(std::string text) { return SaveValue(JsonTextValue{std::move(text)}); }

  // A value made by JsonText is a Json.
  SaveValueType Type() const {
    return value_.index() == kJsonTextIndex ? SaveValueType::Json : static_cast<SaveValueType>(value_.index());
  }

  // Each returns null when the value holds another type.
  const std::int64_t* AsInt() const { return std::get_if<std::int64_t>(&value_); }
  const double* AsFloat() const { return std::get_if<double>(&value_); }
  const bool* AsBool() const { return std::get_if<bool>(&value_); }
  const std::string* AsString() const { return std::get_if<std::string>(&value_); }
  const nlohmann::json* AsJson() const { return std::get_if<nlohmann::json>(&value_); }
  const std::string* AsJsonText() const {
    const auto* held = std::get_if<JsonTextValue>(&value_);
    return held ? &held->text : nullptr;
  }

  bool operator==(const SaveValue& other) const = default;

 private:
  struct JsonTag {};
  struct JsonTextValue {
    std::string text;
    bool operator==(const JsonTextValue&) const = default;
  };
  SaveValue(JsonTag, nlohmann::json document) : value_(std::move(document)) {}
  explicit SaveValue(JsonTextValue text) : value_(std::move(text)) {}

  // Alternatives in SaveValueType order, then the Json written as text.
  static constexpr std::size_t kJsonTextIndex = 5;
  std::variant<std::int64_t, double, bool, std::string, nlohmann::json, JsonTextValue> value_;
};

}  // namespace Ember
