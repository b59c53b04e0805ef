#include "engine/events/EventBus.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"

namespace Ember {

ListenerId EventBus::StartListening(std::string_view eventName, Callback callback) {
  assert(callback && "listening with an empty callback");
  auto it = events_.find(eventName);
  if (it == events_.end()) it = events_.emplace(std::string(eventName), Event{}).first;
  const ListenerId id = nextId_++;
  it->second.listeners.push_back(std::make_shared<Listener>(Listener{id, std::move(callback)}));
  return id;
}

bool EventBus::StopListening(std::string_view eventName, ListenerId id) {
  const auto it = events_.find(eventName);
  if (it == events_.end()) return false;
  auto& listeners = it->second.listeners;
  const auto found = std::find_if(listeners.begin(), listeners.end(), [id](const auto& l) { return l->id == id; });
  if (found == listeners.end()) return false;
  // A running emit holds its own reference; the flag keeps it from calling this listener.
  (*found)->active = false;
  std::shared_ptr<Listener> stopped = std::move(*found);
  listeners.erase(found);
  EraseIfUnused(eventName);
  // `stopped` (and whatever its callback captured) goes only now, with the bus consistent again.
  return true;
}

std::size_t EventBus::ListenerCount(std::string_view eventName) const {
  const auto it = events_.find(eventName);
  return it == events_.end() ? 0 : it->second.listeners.size();
}

bool EventBus::Emit(std::string_view eventName) {
  if (depth_ >= kMaxEmitDepth) {
    Log::Errorf("EventBus: dropped emit of '{}': emits nested {} deep (do listeners keep re-emitting?)", eventName,
                kMaxEmitDepth);
    return false;
  }
  const auto it = events_.find(eventName);
  if (it == events_.end() || it->second.listeners.empty()) return true;

  // The listeners present now: ones added during the walk wait for the next emit.
  const std::vector<std::shared_ptr<Listener>> snapshot = it->second.listeners;
  // Listeners may erase the event's entry, so the name they are given is our own copy.
  const std::string name(eventName);
  struct DepthScope {
    int& depth;
    explicit DepthScope(int& d) : depth(d) { ++depth; }
    ~DepthScope() { --depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;
  } scope(depth_);
  for (const auto& listener : snapshot) {
    if (listener->active) listener->callback(name, *this);
  }
  return true;
}

void EventBus::StoreData(std::string_view eventName, std::any value) {
  auto it = events_.find(eventName);
  if (it == events_.end()) it = events_.emplace(std::string(eventName), Event{}).first;
  // Swapped out first: the old value's destructor then runs with the new value in place.
  std::any old = std::exchange(it->second.data, std::move(value));
}

void EventBus::ClearData(std::string_view eventName) {
  const auto it = events_.find(eventName);
  if (it == events_.end()) return;
  std::any old = std::move(it->second.data);
  it->second.data.reset();
  EraseIfUnused(eventName);
}

bool EventBus::HasData(std::string_view eventName) const { return GetData(eventName) != nullptr; }

const std::any* EventBus::GetData(std::string_view eventName) const {
  const auto it = events_.find(eventName);
  if (it == events_.end() || !it->second.data.has_value()) return nullptr;
  return &it->second.data;
}

void EventBus::EraseIfUnused(std::string_view eventName) {
  const auto it = events_.find(eventName);
  if (it != events_.end() && it->second.listeners.empty() && !it->second.data.has_value()) events_.erase(it);
}

}  // namespace Ember
