#pragma once
// Weak handles. Every scene object and component owns a life token; a Ref shares the token and
// reads as none once the target is destroyed, so nothing that outlives its target dangles.
#include <memory>
#include <type_traits>

namespace Ember {

struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object() : token_(std::make_shared<LifeToken>()) {}
  virtual ~Object() { token_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool IsAlive() const { return token_->alive; }
  const std::shared_ptr<LifeToken>& Token() const { return token_; }

  // Called by the engine when the object is destroyed, before its memory is freed: from here on
  // every Ref to it reads as none.
  void KillToken() { token_->alive = false; }

 private:
  std::shared_ptr<LifeToken> token_;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT(google-explicit-constructor): a handle stands in for the pointer
    if (target) {
      token_ = target->Token();
      ptr_ = target;
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT(google-explicit-constructor)

  T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() {
    token_.reset();
    ptr_ = nullptr;
  }

 private:
  std::shared_ptr<LifeToken> token_;
  T* ptr_ = nullptr;
};

}  // namespace Ember
