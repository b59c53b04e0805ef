#pragma once
// Push-style values: a Subject<T> publishes each value to its subscribers, in the order they
// subscribed, synchronously and on the publishing thread (single-threaded use only).
//
// Lifetime rules:
// - Subscribe returns a Subscription; destroying it ends the subscription. Detach() lets it live
//   as long as the subject instead.
// - A subscription disposed during a publish is not called again, not even later in that same
//   publish. One made during a publish is first called by the next publish.
// - Subscriptions may outlive their subject: they simply become inactive.
// - Destroying a subject from inside one of its own subscribers stops that publish.
#include <cassert>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Ember {

namespace detail {

struct SubscriberSlot {
  virtual ~SubscriberSlot() = default;
  bool active = true;
};

// The part of a subject that its subscriptions may outlive or see die. Slots leave the list at
// once when no publish is running, else when the outermost publish ends, so a publish can walk
// the list by index while subscribers are added and disposed.
class SubscriberList {
 public:
  void Add(std::shared_ptr<SubscriberSlot> slot);
  void Remove(SubscriberSlot& slot);
  std::size_t Size() const { return slots_.size(); }
  SubscriberSlot& At(std::size_t index) const { return *slots_[index]; }
  std::size_t ActiveCount() const;
  void Close() { closed_ = true; }
  bool Closed() const { return closed_; }

  class PublishScope {
   public:
    explicit PublishScope(SubscriberList& list) : list_(list) { ++list_.publishDepth_; }
    ~PublishScope() { list_.EndPublish(); }
    PublishScope(const PublishScope&) = delete;
    PublishScope& operator=(const PublishScope&) = delete;

   private:
    SubscriberList& list_;
  };

 private:
  void EndPublish();

  std::vector<std::shared_ptr<SubscriberSlot>> slots_;
  int publishDepth_ = 0;
  bool needsCompaction_ = false;
  bool closed_ = false;
};

}  // namespace detail

// Move-only handle of one subscription. Empty when default-made, moved from, disposed or detached.
class Subscription {
 public:
  Subscription() = default;
  ~Subscription() { Dispose(); }
  Subscription(Subscription&& other) noexcept;
  // Disposes the subscription this one held before taking the other's.
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  // Ends the subscription; does nothing when already ended or when the subject is gone.
  void Dispose();
  // Gives up the handle without ending the subscription: it then lasts as long as the subject.
  void Detach();
  // Still subscribed to a living subject through this handle.
  bool IsActive() const;

 private:
  template <typename T>
  friend class Subject;
  Subscription(std::weak_ptr<detail::SubscriberList> list, std::weak_ptr<detail::SubscriberSlot> slot)
      : list_(std::move(list)), slot_(std::move(slot)) {}

  std::weak_ptr<detail::SubscriberList> list_;
  std::weak_ptr<detail::SubscriberSlot> slot_;
};

// Holds subscriptions for an owner and disposes them all when it is destroyed or cleared, so
// subscriptions end with their owner.
class DisposableBag {
 public:
  DisposableBag() = default;
  ~DisposableBag() { Clear(); }
  DisposableBag(DisposableBag&& other) noexcept = default;
  DisposableBag& operator=(DisposableBag&& other) noexcept;
  DisposableBag(const DisposableBag&) = delete;
  DisposableBag& operator=(const DisposableBag&) = delete;

  void Add(Subscription subscription);
  // Disposes everything held, in the order added.
  void Clear();
  // Subscriptions held, including ones whose subject has gone (those are dropped as the bag grows).
  std::size_t Size() const { return subscriptions_.size(); }

 private:
  std::vector<Subscription> subscriptions_;
};

template <typename T>
class Subject {
 public:
  using Callback = std::function<void(const T&)>;

  Subject() = default;
  ~Subject() { Close(); }
  // Subscriptions follow the subject to its new place.
  Subject(Subject&& other) noexcept : list_(std::move(other.list_)) {}
  Subject& operator=(Subject&& other) noexcept {
    if (this != &other) {
      Close();
      list_ = std::move(other.list_);
    }
    return *this;
  }
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  [[nodiscard("the subscription ends when the returned handle is destroyed")]] Subscription Subscribe(
      Callback callback) {
    return Add(std::make_shared<Slot>(std::move(callback)));
  }

  void OnNext(const T& value) {
    if (!list_) return;
    // Our own reference: a subscriber may destroy this subject.
    const std::shared_ptr<detail::SubscriberList> list = list_;
    detail::SubscriberList::PublishScope scope(*list);
    const std::size_t count = list->Size();
    for (std::size_t i = 0; i < count && !list->Closed(); ++i) {
      detail::SubscriberSlot& slot = list->At(i);
      if (slot.active) static_cast<Slot&>(slot).callback(value);
    }
  }

  std::size_t SubscriberCount() const { return list_ ? list_->ActiveCount() : 0; }

 private:
  template <typename>
  friend class ReactiveProperty;

  struct Slot final : detail::SubscriberSlot {
    explicit Slot(Callback c) : callback(std::move(c)) {}
    Callback callback;
  };

  Subscription Add(const std::shared_ptr<Slot>& slot) {
    assert(slot->callback && "subscribing with an empty callback");
    // Not make_shared: the weak references of outliving subscriptions would keep its memory.
    if (!list_) list_ = std::shared_ptr<detail::SubscriberList>(new detail::SubscriberList);
    list_->Add(slot);
    return Subscription(list_, slot);
  }

  // Subscribes, then calls only the new subscriber with `first`.
  Subscription SubscribeAndSend(Callback callback, const T& first) {
    const auto slot = std::make_shared<Slot>(std::move(callback));
    Subscription subscription = Add(slot);
    // `slot` keeps the callback alive even if the call destroys this subject.
    slot->callback(first);
    return subscription;
  }

  void Close() {
    if (list_) list_->Close();
    list_.reset();
  }

  std::shared_ptr<detail::SubscriberList> list_;
};

// A value that publishes its changes. Subscribers are sent the current value when they
// subscribe, then every change. Each call passes the value current at the time of the call, so
// when a subscriber changes the property during a publish the last value every subscriber sees
// is the newest one.
template <typename T>
class ReactiveProperty {
 public:
  using Callback = typename Subject<T>::Callback;

  ReactiveProperty() = default;
  explicit ReactiveProperty(T initial) : value_(std::move(initial)) {}

  const T& Value() const { return value_; }

  // Publishes only when the value changes; returns whether it did.
  bool SetValue(T value) requires std::equality_comparable<T> {
    if (value == value_) return false;
    value_ = std::move(value);
    subject_.OnNext(value_);
    return true;
  }
  // Publishes the current value whether or not it changed.
  void Notify() { subject_.OnNext(value_); }

  [[nodiscard("the subscription ends when the returned handle is destroyed")]] Subscription Subscribe(
      Callback callback) {
    return subject_.SubscribeAndSend(std::move(callback), value_);
  }

  std::size_t SubscriberCount() const { return subject_.SubscriberCount(); }

 private:
  T value_{};
  Subject<T> subject_;
};

}  // namespace Ember
