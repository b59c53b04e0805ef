#pragma once
// What a tween animates, so it can be found, killed or completed by it, and so it dies with it.
// A scene object or component is held weakly: once it is destroyed, its tweens are killed before
// they could write to it again. Code-only tweens use an opaque id or key that never dies.
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/object/Ref.h"

namespace Ember {

class TweenTarget {
 public:
  TweenTarget() = default;        // none: matches nothing
  TweenTarget(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  // A GameObject, a Component or any other engine Object; none when it is null.
  template <typename T, std::enable_if_t<std::is_base_of_v<Object, T>, int> = 0>
  TweenTarget(const T* object) {  // NOLINT(google-explicit-constructor): stands in for the object
    if (object) {
      kind_ = Kind::Object;
      token_ = object->Token();
      value_ = reinterpret_cast<std::uintptr_t>(token_.get());
    }
  }
  template <typename T>
  TweenTarget(const Ref<T>& ref) : TweenTarget(ref.Get()) {}  // NOLINT(google-explicit-constructor)

  // For tweens of plain values: a number the game picks, or the address of a C++ object.
  static TweenTarget Id(std::uint64_t id) { return TweenTarget(Kind::Id, id); }
  static TweenTarget Key(const void* key) {
    return key ? TweenTarget(Kind::Key, reinterpret_cast<std::uintptr_t>(key)) : TweenTarget();
  }

  bool IsNone() const { return kind_ == Kind::None; }
  bool IsObject() const { return kind_ == Kind::Object; }
  // False once an object target is destroyed; ids and keys never die.
  bool IsAlive() const { return kind_ != Kind::Object || token_->alive; }

  // Same object (a new object at a freed address is another target), same id, same key. None
  // equals none, though manager operations by target never match it.
  bool operator==(const TweenTarget& o) const { return kind_ == o.kind_ && value_ == o.value_; }

 private:
  enum class Kind : std::uint8_t { None, Object, Id, Key };
  TweenTarget(Kind kind, std::uint64_t value) : kind_(kind), value_(value) {}

  Kind kind_ = Kind::None;
  std::uint64_t value_ = 0;
  std::shared_ptr<LifeToken> token_;  // keeps the token's address unique while we hold it
};

}  // namespace Ember
