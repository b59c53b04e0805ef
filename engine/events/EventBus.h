#pragma once
// Named events for loosely coupled game code. Each event name also carries one data value (a
// blackboard entry): the sender sets it, emits, and listeners read it from the bus. The value
// stays after the emit, so a late reader sees the last one sent.
//
// Emits are synchronous and single-threaded. Listeners may start and stop listening, set data
// and emit again while an emit runs: an emit calls the listeners present when it began, in the
// order they started listening, skipping any stopped since.
#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Ember {

using ListenerId = std::uint64_t;
// Never returned by StartListening; a safe "not listening" value to store.
inline constexpr ListenerId kNoListener = 0;

class EventBus {
 public:
  using Callback = std::function<void(std::string_view eventName, EventBus& bus)>;

  // Emits nested deeper than this (a listener re-emitting its own event, or two events emitting
  // each other) are dropped with an error instead of overflowing the stack.
  static constexpr int kMaxEmitDepth = 32;

  EventBus() = default;
  EventBus(const EventBus&) = delete;
  EventBus& operator=(const EventBus&) = delete;

  // Ids are unique across the whole bus for its lifetime.
  ListenerId StartListening(std::string_view eventName, Callback callback);
  // False when that id is not listening to that event (already stopped, or another event's id).
  bool StopListening(std::string_view eventName, ListenerId id);
  std::size_t ListenerCount(std::string_view eventName) const;

  // Calls the event's listeners now. False only when dropped by the nesting cap.
  bool Emit(std::string_view eventName);

  // Stores the event's value, replacing any earlier one of any type. Text (string literals,
  // string_view) is stored as std::string; a std::any is stored as the value it holds.
  template <typename T>
  void SetData(std::string_view eventName, T&& value);
  void ClearData(std::string_view eventName);
  bool HasData(std::string_view eventName) const;
  // The stored value, or null when none. Valid until the event's data is next set or cleared.
  const std::any* GetData(std::string_view eventName) const;
  // A copy of the stored value when it is exactly a T (an int is not read as a float), else none.
  template <typename T>
  std::optional<T> GetData(std::string_view eventName) const;

 private:
  struct Listener {
    ListenerId id;
    Callback callback;
    bool active = true;
  };
  struct Event {
    // Shared so an emit's snapshot keeps a listener alive (and sees it stopped) while it runs.
    std::vector<std::shared_ptr<Listener>> listeners;
    std::any data;
  };

  void StoreData(std::string_view eventName, std::any value);
  void EraseIfUnused(std::string_view eventName);

  std::map<std::string, Event, std::less<>> events_;
  ListenerId nextId_ = 1;
  int depth_ = 0;
};

template <typename T>
void EventBus::SetData(std::string_view eventName, T&& value) {
  using Value = std::decay_t<T>;
  if constexpr (std::is_same_v<Value, std::any>) {
    StoreData(eventName, std::forward<T>(value));
  } else if constexpr (std::is_same_v<Value, const char*> || std::is_same_v<Value, char*> ||
                       std::is_same_v<Value, std::string_view>) {
    StoreData(eventName, std::any(std::string(value)));
  } else {
    static_assert(std::is_copy_constructible_v<Value>, "event data must be copyable");
    StoreData(eventName, std::any(std::forward<T>(value)));
  }
}

template <typename T>
std::optional<T> EventBus::GetData(std::string_view eventName) const {
  const std::any* data = GetData(eventName);
  if (data == nullptr) return std::nullopt;
  if (const T* value = std::any_cast<T>(data)) return *value;
  return std::nullopt;
}

}  // namespace Ember
