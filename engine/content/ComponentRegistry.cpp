/*
 * Keeps the first registration of each component type name and finds it again. Register<T>() in
 * the header asks Find first, then goes to Add for a new name or to Existing for a taken one. Each
 * description has its own heap allocation, so the pointers and references handed out stay valid
 * until Clear().
 */
#include "engine/content/ComponentRegistry.h"

#include "engine/core/Log.h"

namespace Ember {

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
  for (const auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

std::string ComponentType::FieldNames() const {
  if (fields.empty()) return "none";
  std::string out;
  for (const auto& f : fields) {
    if (!out.empty()) out += ", ";
    out += f.name;
  }
  return out;
}

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view typeName) const {
  auto it = types_.find(typeName);
  return it == types_.end() ? nullptr : it->second.type.get();
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
  std::vector<std::string> out;
  out.reserve(types_.size());
  for (const auto& [name, type] : types_) out.push_back(name);
  return out;
}

std::string ComponentRegistry::Place(const char* file, int line) { return fmt::format("{}:{}", file, line); }

const ComponentType& ComponentRegistry::Add(ComponentType type, std::string place) {
  auto owned = std::make_unique<ComponentType>(std::move(type));
  // Taken before the move below, which empties `owned` but leaves the ComponentType itself where
  // it is.
  const ComponentType& ref = *owned;
  types_.emplace(ref.name, Entry{std::move(owned), std::move(place)});
  return ref;
}

const ComponentType& ComponentRegistry::Existing(const ComponentType& existing, std::type_index type,
                                                 const std::string& place) const {
  if (existing.type != type) {
    Log::Errorf("component type name \"{}\" is registered by two different classes; keeping the first", existing.name);
    // With NDEBUG defined the assert is gone, and the caller gets the other class's description.
    assert(false && "two component classes share a type name");
    return existing;
  }
  // The lookup cannot miss: `existing` came from this map through Find.
  const std::string& first = types_.find(existing.name)->second.place;
  if (first != place)
    Log::Errorf("component type \"{}\" is registered twice, at {} and at {}; keeping the first", existing.name, first,
                place);
  return existing;
}

}  // namespace Ember
