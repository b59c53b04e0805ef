#pragma once
// How an authored field value in a content document becomes the C++ value of a component field.
// FieldCodec<T>::Read(json, out, reader) fills `out` or returns false with reader.Error() saying
// what was expected and what was found ("expected a number, got \"fast\""). The document loader
// adds the file, the object path and the field name around that text.
//
// Supported: bool, every integer type (whole numbers in range only), float/double, std::string,
// enums (by integer value), Vec2/Vec3/Vec4 (arrays), Quat (Euler degrees [x, y, z]), Color
// ([r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB"/"#RRGGBBAA"), std::vector of any of these,
// Ref<GameObject> and Ref<T> for components ({"ref": "Path/To/Object"} or null), and any other
// type nlohmann-json can convert (a from_json found by ADL), so plain record types can be fields.
// Asset references are plain strings, resolved later by whoever uses them.
#include <fmt/format.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace Ember {

// A short rendering of a JSON value for error lines, written as dump() would (strings quoted) up
// to maxLength characters and cut with "..." past it. Only the part shown is ever visited, so a
// huge value costs no more than a small one.
inline constexpr std::size_t kDescribedJsonLength = 60;
std::string DescribeJson(const nlohmann::json& value, std::size_t maxLength = kDescribedJsonLength);
std::string DescribeJson(const nlohmann::ordered_json& value, std::size_t maxLength = kDescribedJsonLength);

// Collects the error text of one field read and passes object references to the loader, which
// binds them once every object of the document exists.
class FieldReader {
 public:
  // Binds a found object to the field being read; returns why it cannot (empty when it bound).
  using Binder = std::function<std::string(GameObject&)>;
  // Receives a reference path and the binder that will fill the field.
  using ReferenceSink = std::function<void(std::string path, Binder bind)>;

  FieldReader() = default;  // without a sink, references are refused
  explicit FieldReader(ReferenceSink sink) : sink_(std::move(sink)) {}

  const std::string& Error() const { return error_; }
  // Always false, so codecs can `return reader.Fail(...)`.
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }
  bool Expected(std::string_view what, const nlohmann::json& got) {
    return Fail(fmt::format("expected {}, got {}", what, DescribeJson(got)));
  }
  // {"ref": "Path"} hands the path and binder on; null is a valid "none" and binds nothing.
  bool ReadReference(const nlohmann::json& value, Binder bind);

 private:
  ReferenceSink sink_;
  std::string error_;
};

namespace detail {
bool ReadFloats(const nlohmann::json& j, float* out, int count, FieldReader& r);
bool ReadColor(const nlohmann::json& j, Color& out, FieldReader& r);
// The whole-number value of j as a 64-bit integer, or why not (unsigned values above the signed
// range come back through `big`).
bool ReadWholeNumber(const nlohmann::json& j, long long& value, unsigned long long& big, bool& isBig, FieldReader& r);
// The library's message without its tag, cut to a line's length: a parse error quotes the token
// it stopped in, which may be a whole megabyte-long string.
std::string CleanJsonError(std::string_view what);

// Whether a whole number fits T; written out because std::in_range refuses character types.
template <typename T>
constexpr bool FitsSigned(long long v) {
  if constexpr (std::is_signed_v<T>)
    return v >= static_cast<long long>(std::numeric_limits<T>::min()) &&
           v <= static_cast<long long>(std::numeric_limits<T>::max());
  else
    return v >= 0 &&
           static_cast<unsigned long long>(v) <= static_cast<unsigned long long>(std::numeric_limits<T>::max());
}
template <typename T>
constexpr bool FitsUnsigned(unsigned long long v) {
  return v <= static_cast<unsigned long long>(std::numeric_limits<T>::max());
}

template <typename T>
constexpr const char* TypeNameOf() {
  if constexpr (requires { T::kTypeName; })
    return T::kTypeName;
  else
    return "component of the referenced type";
}
}  // namespace detail

// Anything nlohmann-json converts: record types with an ADL from_json, maps, and so on.
template <typename T, typename Enable = void>
struct FieldCodec {
  static bool Read(const nlohmann::json& j, T& out, FieldReader& r) {
    try {
      out = j.get<T>();
      return true;
    } catch (const std::exception& e) {
      return r.Fail(fmt::format("{}, got {}", detail::CleanJsonError(e.what()), DescribeJson(j)));
    }
  }
};

template <>
struct FieldCodec<bool> {
  static bool Read(const nlohmann::json& j, bool& out, FieldReader& r) {
    if (!j.is_boolean()) return r.Expected("true or false", j);
    out = j.get<bool>();
    return true;
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const nlohmann::json& j, T& out, FieldReader& r) {
    long long value = 0;
    unsigned long long big = 0;
    bool isBig = false;
    if (!detail::ReadWholeNumber(j, value, big, isBig, r)) return false;
    bool fits = isBig ? detail::FitsUnsigned<T>(big) : detail::FitsSigned<T>(value);
    if (!fits)
      return r.Expected(
          fmt::format("a whole number from {} to {}", +std::numeric_limits<T>::min(), +std::numeric_limits<T>::max()),
          j);
    out = isBig ? static_cast<T>(big) : static_cast<T>(value);
    return true;
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool Read(const nlohmann::json& j, T& out, FieldReader& r) {
    std::underlying_type_t<T> raw{};
    if (!FieldCodec<std::underlying_type_t<T>>::Read(j, raw, r)) return false;
    out = static_cast<T>(raw);
    return true;
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool Read(const nlohmann::json& j, T& out, FieldReader& r) {
    if (!j.is_number()) return r.Expected("a number", j);
    double d = j.get<double>();
    if (std::abs(d) > static_cast<double>(std::numeric_limits<T>::max())) return r.Expected("a number in range", j);
    out = static_cast<T>(d);
    return true;
  }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(const nlohmann::json& j, std::string& out, FieldReader& r) {
    if (!j.is_string()) return r.Expected("a string", j);
    out = j.get<std::string>();
    return true;
  }
};

template <>
struct FieldCodec<Vec2> {
  static bool Read(const nlohmann::json& j, Vec2& out, FieldReader& r) {
    float v[2];
    if (!detail::ReadFloats(j, v, 2, r)) return false;
    out = {v[0], v[1]};
    return true;
  }
};

template <>
struct FieldCodec<Vec3> {
  static bool Read(const nlohmann::json& j, Vec3& out, FieldReader& r) {
    float v[3];
    if (!detail::ReadFloats(j, v, 3, r)) return false;
    out = {v[0], v[1], v[2]};
    return true;
  }
};

template <>
struct FieldCodec<Vec4> {
  static bool Read(const nlohmann::json& j, Vec4& out, FieldReader& r) {
    float v[4];
    if (!detail::ReadFloats(j, v, 4, r)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
};

// Authored as Euler degrees [x, y, z], the way a designer thinks of a rotation.
template <>
struct FieldCodec<Quat> {
  static bool Read(const nlohmann::json& j, Quat& out, FieldReader& r) {
    float v[3];
    if (!detail::ReadFloats(j, v, 3, r)) return false;
    out = Quat::Euler(v[0], v[1], v[2]);
    return true;
  }
};

template <>
struct FieldCodec<Color> {
  static bool Read(const nlohmann::json& j, Color& out, FieldReader& r) { return detail::ReadColor(j, out, r); }
};

template <typename T, typename A>
struct FieldCodec<std::vector<T, A>> {
  // Elements are read in place into reserved room: a reference binder keeps the address of its
  // element, so the vector must not reallocate while it is filled or after.
  static bool Read(const nlohmann::json& j, std::vector<T, A>& out, FieldReader& r) {
    if (!j.is_array()) return r.Expected("an array", j);
    out.clear();
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      bool ok;
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        ok = FieldCodec<bool>::Read(j[i], b, r);
        out.push_back(b);
      } else {
        ok = FieldCodec<T>::Read(j[i], out.emplace_back(), r);
      }
      if (!ok) return r.Fail(fmt::format("element {}: {}", i, r.Error()));
    }
    return true;
  }
};

template <>
struct FieldCodec<Ref<GameObject>> {
  static bool Read(const nlohmann::json& j, Ref<GameObject>& out, FieldReader& r) {
    out.Reset();
    return r.ReadReference(j, [&out](GameObject& o) {
      out = Ref<GameObject>(&o);
      return std::string();
    });
  }
};

// A component reference names the object; the field gets that object's component of the type.
template <typename T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static bool Read(const nlohmann::json& j, Ref<T>& out, FieldReader& r) {
    out.Reset();
    return r.ReadReference(j, [&out](GameObject& o) -> std::string {
      T* c = o.GetComponent<T>();
      if (!c) return fmt::format("has no {}", detail::TypeNameOf<T>());
      out = Ref<T>(c);
      return {};
    });
  }
};

}  // namespace Ember
