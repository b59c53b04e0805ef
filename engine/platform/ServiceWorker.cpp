/*
 * Runs delayed tasks on one background thread, against a clock that moves only when AdvanceTo is
 * called. Schedule stamps and queues a task, Run takes due ones out singly, and AdvanceTo blocks
 * until none is left. They share the task list, clock and flags under one mutex.
 */
#include "engine/platform/ServiceWorker.h"

#include <algorithm>

namespace Ember {

ServiceWorker::ServiceWorker() : thread_([this] { Run(); }) {}

ServiceWorker::~ServiceWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void ServiceWorker::Schedule(double delaySeconds, std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back({clock_ + std::max(0.0, delaySeconds), nextOrder_++, std::move(task)});
  }
  wake_.notify_all();
}

bool ServiceWorker::HasDueTask() const {
  return std::any_of(tasks_.begin(), tasks_.end(), [this](const Task& t) { return t.due <= clock_; });
}

void ServiceWorker::AdvanceTo(double now) {
  std::unique_lock lock(mutex_);
  // An earlier time leaves the clock where it is.
  clock_ = std::max(clock_, now);
  wake_.notify_all();
  // A running task has already left the list, so busy_ must be checked too.
  caughtUp_.wait(lock, [this] { return !busy_ && !HasDueTask(); });
}

double ServiceWorker::Now() const {
  std::lock_guard lock(mutex_);
  return clock_;
}

std::size_t ServiceWorker::PendingCount() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

void ServiceWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || HasDueTask(); });
    if (stopping_) return;
    // The earliest due task first; ties in scheduling order.
    auto it = std::min_element(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    std::function<void()> fn = std::move(it->fn);
    tasks_.erase(it);
    busy_ = true;
    // Unlocked so that the task can call Schedule without deadlocking.
    lock.unlock();
    fn();
    lock.lock();
    busy_ = false;
    if (!HasDueTask()) caughtUp_.notify_all();
  }
}

}  // namespace Ember
