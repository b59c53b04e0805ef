#pragma once
// The listener list of a widget event (a button's onClick, a toggle's onValueChanged). Listeners
// run in the order added. A listener may add or remove listeners while the event runs: one added
// is first called by the next Invoke, one removed is not called again. A listener added with an
// owner is dropped once the owner is destroyed, so it never calls into a dead component.
#include <functional>
#include <memory>
#include <vector>

#include "engine/object/Ref.h"

namespace Ember {

template <typename... Args>
class UiEvent {
 public:
  using Callback = std::function<void(Args...)>;

  UiEvent() = default;
  UiEvent(const UiEvent&) = delete;
  UiEvent& operator=(const UiEvent&) = delete;

  // Returns an id for RemoveListener.
  int AddListener(Callback callback) { return Add(nullptr, std::move(callback)); }
  int AddListener(const Object& owner, Callback callback) { return Add(owner.Token(), std::move(callback)); }
  bool RemoveListener(int id) {
    for (auto& l : listeners_)
      if (l->id == id && !l->removed) {
        l->removed = true;
        Compact();
        return true;
      }
    return false;
  }
  void RemoveAllListeners() {
    for (auto& l : listeners_) l->removed = true;
    Compact();
  }
  int ListenerCount() const {
    int n = 0;
    for (const auto& l : listeners_) n += Live(*l) ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    ++depth_;
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i) {
      // Our own reference: the call may remove it, or add listeners that move the list.
      std::shared_ptr<Listener> l = listeners_[i];
      if (Live(*l)) l->callback(args...);
    }
    --depth_;
    Compact();
  }

 private:
  struct Listener {
    int id;
    std::shared_ptr<LifeToken> owner;  // null: lives as long as the event
    Callback callback;
    bool removed = false;
  };

  static bool Live(const Listener& l) { return !l.removed && (!l.owner || l.owner->alive); }

  int Add(std::shared_ptr<LifeToken> owner, Callback callback) {
    auto l = std::make_shared<Listener>();
    l->id = nextId_++;
    l->owner = std::move(owner);
    l->callback = std::move(callback);
    listeners_.push_back(std::move(l));
    return listeners_.back()->id;
  }

  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(listeners_, [](const std::shared_ptr<Listener>& l) { return !Live(*l); });
  }

  std::vector<std::shared_ptr<Listener>> listeners_;
  int nextId_ = 1;
  int depth_ = 0;
};

}  // namespace Ember
