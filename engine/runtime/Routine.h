#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the engine's scheduler.
//
//   Routine Blink() {
//     for (;;) { Toggle(); co_await WaitForSeconds(0.5f); }
//   }
//   StartCoroutine(Blink());
//
// Every wait resumes no earlier than the next frame's routine step, except WaitForEndOfFrame,
// which resumes at the end of the current frame. co_await on another Routine runs it as a child
// (it starts at once) and resumes when the child has finished.
#include <coroutine>
#include <functional>
#include <memory>

#include "engine/runtime/AsyncOperation.h"

namespace Ember {

class Scheduler;
struct RoutineState;

struct RoutineWait {
  enum class Kind { None, NextFrame, ScaledUntil, RealUntil, EndOfFrame, Condition, Async, Child };
  Kind kind = Kind::None;
  double until = 0;
  long long frame = 0;  // frame in which the wait began
  const std::function<bool()>* condition = nullptr;
  bool invert = false;  // WaitWhile
  std::shared_ptr<AsyncOperation> operation;
  RoutineState* child = nullptr;
};

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    // The scheduler frees the frame; suspending here keeps it valid until then.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool Valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !handle_; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// A weak handle to a started routine; reads as not running once it has ended or been stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(std::shared_ptr<bool> alive, RoutineState* state) : alive_(std::move(alive)), state_(state) {}
  bool IsRunning() const { return alive_ && *alive_; }
  RoutineState* State() const { return IsRunning() ? state_ : nullptr; }
  explicit operator bool() const { return IsRunning(); }

 private:
  std::shared_ptr<bool> alive_;
  RoutineState* state_ = nullptr;
};

namespace detail {
// Records the wait on the awaiting routine's state; defined in Scheduler.cpp.
void BeginWait(Routine::Handle h, RoutineWait wait);
}  // namespace detail

struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Checked once per frame from the next frame on; the routine resumes in the frame it holds.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitFor {
  std::shared_ptr<AsyncOperation> operation;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace Ember
