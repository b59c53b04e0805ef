#pragma once
// Component types by the name content documents use for them, each with a factory and the list
// of its authored fields. Registration is explicit (a static library would drop self-registering
// objects nobody references): at start-up the app calls registration functions that call
// Register<T>() for each type.
//
//   class Spinner : public Component {
//     EMBER_COMPONENT(Spinner)
//    public:
//     static void Fields(FieldList<Spinner>& f) {
//       f.Add("speed", &Spinner::speed);
//       f.Add("axis", &Spinner::axis);
//     }
//     float speed = 90;
//     Vec3 axis = Vec3::Up();
//   };
//   registry.Register<Spinner>();
#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/content/FieldCodec.h"
#include "engine/object/Component.h"

namespace Ember {

// One authored field: its name in documents and how to read a value into a component.
struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const nlohmann::json&, FieldReader&)> read;
};

// Collects the fields a component type declares in its static Fields(FieldList<T>&).
template <typename T>
class FieldList {
 public:
  // `member` may belong to a base class of T.
  template <typename V, typename C>
  FieldList& Add(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must be a member of the component or of a base");
    for ([[maybe_unused]] const auto& f : fields_) assert(f.name != name && "field listed twice");
    fields_.push_back({std::move(name), [member](Component& c, const nlohmann::json& j, FieldReader& r) {
                         return FieldCodec<V>::Read(j, static_cast<T&>(c).*member, r);
                       }});
    return *this;
  }
  std::vector<FieldInfo> Take() && { return std::move(fields_); }

 private:
  std::vector<FieldInfo> fields_;
};

struct ComponentType {
  std::string name;
  std::type_index type;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;

  const FieldInfo* FindField(std::string_view fieldName) const;
  // "speed, axis" for error lines; "none" when it has no authored fields.
  std::string FieldNames() const;
};

class ComponentRegistry {
 public:
  ComponentRegistry() = default;
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  // The registry the app fills at start-up and the content loader reads.
  static ComponentRegistry& Global();

  // Each type belongs to one module's registration function. Running that function again (every
  // test fixture does) returns the first registration; registering the type from a second place
  // in the code logs an error naming both places and keeps the first. Two different types under
  // one name is a programming error: it asserts, logs and keeps the first. The place defaults to
  // the caller's file and line.
  template <typename T>
  const ComponentType& Register(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
    static_assert(std::is_default_constructible_v<T>, "documents create components without arguments");
    static_assert(
        requires { T::kTypeName; }, "the component needs EMBER_COMPONENT(Type)");
    std::string place = Place(file, line);
    if (const ComponentType* existing = Find(T::kTypeName)) return Existing(*existing, typeid(T), place);
    ComponentType type{T::kTypeName, std::type_index(typeid(T)), [] { return std::make_unique<T>(); }, {}};
    if constexpr (requires(FieldList<T> & f) { T::Fields(f); }) {
      FieldList<T> list;
      T::Fields(list);
      type.fields = std::move(list).Take();
    }
    return Add(std::move(type), std::move(place));
  }

  // Forgets every type. Test fixtures empty the global registry around each test, so a type one
  // test registers cannot change what another one loads.
  void Clear() { types_.clear(); }

  const ComponentType* Find(std::string_view typeName) const;
  std::vector<std::string> TypeNames() const;  // sorted
  int Count() const { return static_cast<int>(types_.size()); }

 private:
  struct Entry {
    std::unique_ptr<ComponentType> type;
    std::string place;  // "file:line" of the Register call that made it
  };

  static std::string Place(const char* file, int line);
  const ComponentType& Add(ComponentType type, std::string place);
  const ComponentType& Existing(const ComponentType& existing, std::type_index type, const std::string& place) const;

  std::map<std::string, Entry, std::less<>> types_;
};

}  // namespace Ember
