#pragma once
// The thread on which the local platform services answer, as a phone's services answer on
// theirs. Work is scheduled on a service clock that the main loop advances once per frame (the
// engine's unscaled time) and the main loop waits until everything due has run, so callbacks
// really come from another thread yet arrive in the same frames on every run.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Ember {

class ServiceWorker {
 public:
  ServiceWorker();
  ~ServiceWorker();
  ServiceWorker(const ServiceWorker&) = delete;
  ServiceWorker& operator=(const ServiceWorker&) = delete;

  // Runs `task` on the worker once the service clock reaches now + delaySeconds. Thread-safe; a
  // task may schedule more (a delay of 0 then runs within the same advance).
  void Schedule(double delaySeconds, std::function<void()> task);
  // Moves the service clock to `now` and blocks until every task due by then has run.
  void AdvanceTo(double now);
  double Now() const;
  std::size_t PendingCount() const;
  bool OnWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  struct Task {
    double due;
    unsigned long long order;
    std::function<void()> fn;
  };
  void Run();
  bool HasDueTask() const;  // with the lock held

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable caughtUp_;
  std::vector<Task> tasks_;
  double clock_ = 0;
  unsigned long long nextOrder_ = 0;
  bool busy_ = false;  // a task is running on the worker
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace Ember
