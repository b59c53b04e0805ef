#include "engine/events/Subject.h"

#include <algorithm>

namespace Ember {

namespace detail {

void SubscriberList::Add(std::shared_ptr<SubscriberSlot> slot) { slots_.push_back(std::move(slot)); }

void SubscriberList::Remove(SubscriberSlot& slot) {
  slot.active = false;
  if (publishDepth_ > 0) {
    needsCompaction_ = true;
    return;
  }
  const auto it = std::find_if(slots_.begin(), slots_.end(), [&slot](const auto& s) { return s.get() == &slot; });
  if (it == slots_.end()) return;
  // Out of the list before it is destroyed: its callback's captures may dispose other
  // subscriptions of this list as they go.
  std::shared_ptr<SubscriberSlot> removed = std::move(*it);
  slots_.erase(it);
}

std::size_t SubscriberList::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return s->active; }));
}

void SubscriberList::EndPublish() {
  if (--publishDepth_ > 0 || !needsCompaction_) return;
  needsCompaction_ = false;
  std::vector<std::shared_ptr<SubscriberSlot>> kept;
  std::vector<std::shared_ptr<SubscriberSlot>> removed;
  kept.reserve(slots_.size());
  for (auto& slot : slots_) (slot->active ? kept : removed).push_back(std::move(slot));
  slots_ = std::move(kept);
  // `removed` is destroyed here, with the list already consistent.
}

}  // namespace detail

Subscription::Subscription(Subscription&& other) noexcept
    : list_(std::move(other.list_)), slot_(std::move(other.slot_)) {
  other.list_.reset();
  other.slot_.reset();
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    Dispose();
    list_ = std::move(other.list_);
    slot_ = std::move(other.slot_);
    other.list_.reset();
    other.slot_.reset();
  }
  return *this;
}

void Subscription::Dispose() {
  // Taken strongly first so the slot, and what its callback captured, is destroyed only after
  // the list is consistent again.
  const std::shared_ptr<detail::SubscriberSlot> slot = slot_.lock();
  const std::shared_ptr<detail::SubscriberList> list = list_.lock();
  slot_.reset();
  list_.reset();
  if (!slot) return;
  if (list)
    list->Remove(*slot);
  else
    slot->active = false;
}

void Subscription::Detach() {
  slot_.reset();
  list_.reset();
}

bool Subscription::IsActive() const {
  const auto slot = slot_.lock();
  const auto list = list_.lock();
  return slot && list && slot->active && !list->Closed();
}

DisposableBag& DisposableBag::operator=(DisposableBag&& other) noexcept {
  if (this != &other) {
    Clear();
    subscriptions_ = std::move(other.subscriptions_);
    other.subscriptions_.clear();
  }
  return *this;
}

void DisposableBag::Add(Subscription subscription) {
  // Drop handles whose subject has gone before growing, so a long-lived owner that keeps
  // subscribing to short-lived subjects does not accumulate them.
  if (subscriptions_.size() == subscriptions_.capacity())
    std::erase_if(subscriptions_, [](const Subscription& s) { return !s.IsActive(); });
  subscriptions_.push_back(std::move(subscription));
}

void DisposableBag::Clear() {
  // Taken out first: disposing may destroy captures that add to or clear this bag.
  std::vector<Subscription> held = std::move(subscriptions_);
  subscriptions_.clear();
  for (Subscription& s : held) s.Dispose();
}

}  // namespace Ember
