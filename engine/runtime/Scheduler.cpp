/*
 * Runs named delayed calls and coroutine routines for components, all from walks that the engine
 * starts. An awaitable only records a RoutineWait on the routine's state; each walk asks Ready
 * whether that wait is over and Resume then runs the coroutine to its next suspension. The
 * scheduler owns the coroutine frames from Start or StartChild until Compact or its destructor
 * destroys them. Stopping and cancelling only set flags, because the code asking for it may itself
 * be running inside the routine or call concerned. Removal happens after the walk.
 */
#include "engine/runtime/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Time.h"

namespace Ember {

// ---- Routine and awaitables -------------------------------------------------------------------

Routine& Routine::operator=(Routine&& o) noexcept {
  // Without the self check, the frame would be destroyed and its dead handle kept.
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  // Only a routine that was never started still owns its frame.
  if (handle_) handle_.destroy();
}

// Returning normally from here sends the coroutine to its final suspend point, so Resume sees it
// as done and the exception never reaches the walk. A waiting parent goes on as if the child had
// ended normally.
void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    // Rethrows the exception in flight just to learn its type.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  // The owner may be destroyed while its routine still unwinds, so the token is asked before the
  // pointer is followed.
  std::string owner = state && state->owner && state->ownerToken->alive ? state->owner->Name() : "?";
  Log::Errorf("routine on \"{}\" ended by an exception: {}", owner, what);
}

bool Routine::await_suspend(Handle parent) {
  RoutineState* ps = parent.promise().state;
  assert(ps && "awaiting a routine outside a started routine");
  // Moving out of the awaited object hands the frame to the scheduler. The result follows the
  // coroutine rule: true leaves the parent suspended, false lets it go on at once.
  return ps->scheduler->StartChild(parent, std::move(*this));
}

namespace detail {
void BeginWait(Routine::Handle h, RoutineWait wait) {
  RoutineState* s = h.promise().state;
  assert(s && "waiting outside a started routine");
  s->scheduler->BeginWait(*s, std::move(wait));
}
}  // namespace detail

namespace {
const Time& TimeOf(Routine::Handle h) { return h.promise().state->scheduler->GetTime(); }
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::ScaledUntil;
  // Started at 10.0 with 0.5 seconds, the wait ends in the first later frame whose scaled time is
  // at least 10.5. Zero or negative seconds still cost one frame, since Ready also demands a newer
  // frame.
  w.until = TimeOf(h).TimeSinceStart() + seconds;
  detail::BeginWait(h, std::move(w));
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::RealUntil;
  // Measured on the unscaled clock, so a time scale of 0 does not hold this wait up.
  w.until = TimeOf(h).UnscaledTime() + seconds;
  detail::BeginWait(h, std::move(w));
}

void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::NextFrame;
  detail::BeginWait(h, std::move(w));
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::EndOfFrame;
  detail::BeginWait(h, std::move(w));
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Condition;
  w.condition = &condition;  // the awaiter lives in the coroutine frame while it waits
  detail::BeginWait(h, std::move(w));
}

void WaitWhile::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Condition;
  w.condition = &condition;
  w.invert = true;
  detail::BeginWait(h, std::move(w));
}

void WaitFor::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Async;
  // The shared pointer keeps the operation alive during the wait. A null operation counts as done
  // from the next frame on.
  w.operation = operation;
  detail::BeginWait(h, std::move(w));
}

// ---- Scheduler --------------------------------------------------------------------------------

Scheduler::Scheduler(const Time& time) : time_(time) {}

// Handles can outlive the scheduler, so their shared flag is cleared before the frames go. Delayed
// calls still pending are dropped without being run.
Scheduler::~Scheduler() {
  for (auto& s : routines_) {
    *s->alive = false;
    if (s->handle) s->handle.destroy();
  }
}

void Scheduler::Invoke(Component& owner, std::string name, double delay, double repeat, std::function<void()> fn) {
  auto e = std::make_unique<InvokeEntry>();
  e->owner = &owner;
  e->ownerToken = owner.Token();
  e->name = std::move(name);
  // A negative delay is treated as 0, which makes the call due at the current scaled time.
  e->due = time_.TimeSinceStart() + std::max(0.0, delay);
  e->repeat = repeat;
  e->order = nextOrder_++;
  e->fn = std::move(fn);
  invokes_.push_back(std::move(e));
}

// Marks matching entries and leaves them in the list. Erasing here could destroy the function that
// is making this very call and would shift the indices RunInvokes is walking.
void Scheduler::CancelInvoke(const Component& owner, std::string_view name) {
  for (auto& e : invokes_)
    if (e->owner == &owner && e->name == name) e->cancelled = true;
}

void Scheduler::CancelAllInvokes(const Component& owner) {
  for (auto& e : invokes_)
    if (e->owner == &owner) e->cancelled = true;
}

// Entries that are cancelled or whose owner is gone stay listed until RunInvokes sweeps them, so
// they are filtered out here. A one-shot call asking about itself gets false, as it is marked
// before it runs.
bool Scheduler::IsInvoking(const Component& owner, std::string_view name) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const auto& e) {
    return !e->cancelled && e->ownerToken->alive && e->owner == &owner && e->name == name;
  });
}

bool Scheduler::IsInvoking(const Component& owner) const {
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](const auto& e) { return !e->cancelled && e->ownerToken->alive && e->owner == &owner; });
}

void Scheduler::RunInvokes() {
  const double now = time_.TimeSinceStart();
  const long long frame = time_.FrameCount();
  dueScratch_.clear();
  // Due calls are collected before any is run, so a call scheduled by another one waits for a
  // later RunInvokes even with a delay of 0. Indices stay valid meanwhile because new entries are
  // only appended.
  for (std::size_t i = 0; i < invokes_.size(); ++i) {
    const auto& e = *invokes_[i];
    if (!e.cancelled && e.ownerToken->alive && e.due <= now && e.lastFiredFrame != frame) dueScratch_.push_back(i);
  }
  // Earliest first; calls due at the same moment in the order they were scheduled.
  std::sort(dueScratch_.begin(), dueScratch_.end(), [this](std::size_t a, std::size_t b) {
    const auto& x = *invokes_[a];
    const auto& y = *invokes_[b];
    return x.due != y.due ? x.due < y.due : x.order < y.order;
  });
  int fired = 0;
  for (std::size_t index : dueScratch_) {
    InvokeEntry& e = *invokes_[index];
    // An earlier call this frame may have cancelled this one or destroyed its owner.
    if (e.cancelled || !e.ownerToken->alive) continue;
    // The entry that hits the limit has not been touched yet: its due time and last fired frame
    // are unchanged, so the next frame collects it again.
    if (++fired > kMaxInvokesPerFrame) {
      Log::Errorf("delayed calls: more than {} due in one frame; the rest wait for the next frame",
                  kMaxInvokesPerFrame);
      break;
    }
    e.lastFiredFrame = frame;
    // The next due time counts from the old one, not from now, so late frames cause no drift: due
    // at 1.00 with a repeat of 0.25 and fired at 1.10, it is next due at 1.25. A repeat of 0 fires
    // in every frame.
    if (e.repeat < 0) {
      e.cancelled = true;  // a one-shot call is no longer pending while it runs
    } else {
      // A repeat shorter than a frame fires once per frame rather than piling up.
      e.due = e.repeat > 0 ? e.due + e.repeat : now;
    }
    walking_ = true;
    e.fn();
    walking_ = false;
  }
  // Drop finished entries; the vector keeps its capacity, so a steady frame does not allocate.
  std::erase_if(invokes_, [](const auto& e) { return e->cancelled || !e->ownerToken->alive; });
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
  if (!routine.Valid()) return {};
  // A refused routine never runs any of its body; its frame is destroyed with the parameter.
  if (owner.destroyed_ || !owner.GetGameObject().ActiveInHierarchy()) {
    Log::Warningf("routine not started: \"{}\" is inactive", owner.GetGameObject().Path());
    return {};
  }
  auto state = std::make_unique<RoutineState>();
  RoutineState& s = *state;
  s.handle = routine.Release();
  s.handle.promise().state = &s;
  s.owner = &owner;
  s.ownerToken = owner.Token();
  s.scheduler = this;
  ++owner.liveRoutines_;
  // Listed before its first step. The body may start further routines and make the vector grow,
  // but each state has its own allocation, so `s` stays valid.
  routines_.push_back(std::move(state));
  // Shares the alive flag before the first step, so a routine that ends within Resume gives the
  // caller a handle that already reads as not running.
  RoutineHandle handle(s.alive, &s);
  Resume(s);
  return handle;
}

bool Scheduler::StartChild(Routine::Handle parent, Routine child) {
  RoutineState& ps = *parent.promise().state;
  // The child still owns its unstarted frame here and destroys it on return.
  if (ps.stopped) return true;  // the parent is being stopped: it suspends here and is freed
  auto state = std::make_unique<RoutineState>();
  RoutineState& s = *state;
  s.handle = child.Release();
  s.handle.promise().state = &s;
  s.owner = ps.owner;
  s.ownerToken = ps.ownerToken;
  s.scheduler = this;
  s.parent = &ps;
  ++s.owner->liveRoutines_;
  routines_.push_back(std::move(state));
  RoutineWait w;
  w.kind = RoutineWait::Kind::Child;
  w.child = &s;
  w.frame = time_.FrameCount();
  // The link must stand before the child runs: a child that ends uses it to release the parent,
  // and stopping the parent uses it to reach the child.
  ps.wait = w;
  Resume(s);
  if (s.finished) {
    ps.wait = {};
    return false;  // the child finished at once: the parent goes on without suspending
  }
  return true;
}

void Scheduler::BeginWait(RoutineState& s, RoutineWait wait) {
  // Stamping the frame here is what keeps a wait from ending in the frame it began.
  wait.frame = time_.FrameCount();
  s.wait = std::move(wait);
}

bool Scheduler::Ready(const RoutineState& s, bool endOfFrame) const {
  using K = RoutineWait::Kind;
  const RoutineWait& w = s.wait;
  // The two walks divide the waits between them: this one takes EndOfFrame alone, and the normal
  // walk refuses that kind below.
  if (endOfFrame) return w.kind == K::EndOfFrame;
  const bool nextFrame = time_.FrameCount() > w.frame;
  switch (w.kind) {
    // A parent stands before its child in the list, so when the child ends during a walk, the
    // parent has been passed already and resumes in the next RunRoutines.
    case K::None:
      return true;  // a child finished or was stopped
    case K::NextFrame:
      return nextFrame;
    case K::ScaledUntil:
      return nextFrame && time_.TimeSinceStart() >= w.until;
    case K::RealUntil:
      return nextFrame && time_.UnscaledTime() >= w.until;
    case K::EndOfFrame:
      return false;
    case K::Condition:
      // The frame test comes first, so the condition is not called in the frame the wait began.
      return nextFrame && (*w.condition)() != w.invert;
    case K::Async:
      return nextFrame && (!w.operation || w.operation->IsDone());
    case K::Child:
      return false;  // the child clears the wait when it ends
  }
  return false;
}

void Scheduler::Resume(RoutineState& s) {
  // Cleared before resuming, because the coroutine records its next wait during resume(); clearing
  // afterwards would lose it.
  s.wait = {};
  s.running = true;
  s.handle.resume();
  s.running = false;
  if (s.handle.done() && !s.finished) {
    s.finished = true;
    *s.alive = false;
    if (s.ownerToken->alive) --s.owner->liveRoutines_;
    // Releases the parent only if it still waits for this very child.
    if (s.parent && s.parent->wait.kind == RoutineWait::Kind::Child && s.parent->wait.child == &s) {
      s.parent->wait = {};
    }
    s.parent = nullptr;
  }
}

void Scheduler::MarkStopped(RoutineState& s) {
  if (s.finished || s.stopped) return;
  s.stopped = true;
  *s.alive = false;
  if (s.ownerToken->alive) --s.owner->liveRoutines_;
  // Goes down the chain of awaited children, so none keeps running for a stopped parent.
  if (s.wait.kind == RoutineWait::Kind::Child && s.wait.child) MarkStopped(*s.wait.child);
  // When only the child is stopped, its parent is released and carries on after the co_await.
  if (s.parent && s.parent->wait.kind == RoutineWait::Kind::Child && s.parent->wait.child == &s) {
    s.parent->wait = {};
  }
  s.parent = nullptr;
}

void Scheduler::Stop(const RoutineHandle& handle) {
  if (RoutineState* s = handle.State()) MarkStopped(*s);
}

void Scheduler::StopAll(const Component& owner) {
  if (owner.liveRoutines_ == 0) return;
  for (auto& s : routines_)
    if (s->owner == &owner) MarkStopped(*s);
}

void Scheduler::ForgetOwner(const Component& owner) {
  StopAll(owner);
  CancelAllInvokes(owner);
}

void Scheduler::RunRoutines() {
  resumesThisFrame_ = 0;
  walking_ = true;
  // Routines started during this walk have already run to their first wait.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineState& s = *routines_[i];
    // A routine inside resume() must not be resumed again, which the language leaves undefined.
    if (s.finished || s.stopped || s.running) continue;
    if (!s.ownerToken->alive) {
      MarkStopped(s);
      continue;
    }
    if (!Ready(s, false)) continue;
    if (++resumesThisFrame_ > kMaxRoutineResumesPerFrame) {
      Log::Errorf("routines: more than {} resumed in one frame; the rest wait for the next frame",
                  kMaxRoutineResumesPerFrame);
      break;
    }
    Resume(s);
  }
  walking_ = false;
  Compact();
}

void Scheduler::RunEndOfFrameRoutines() {
  walking_ = true;
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineState& s = *routines_[i];
    // Routines of destroyed owners are only skipped here; the next RunRoutines marks them stopped.
    if (s.finished || s.stopped || s.running || !s.ownerToken->alive) continue;
    if (Ready(s, true)) Resume(s);
  }
  walking_ = false;
  Compact();
}

void Scheduler::Compact() {
  if (walking_) return;
  // Keeps the survivors in start order, on which the order of resuming rests. A stopped routine
  // that is still running stays until a later pass, since its frame is in use.
  auto dead = std::stable_partition(routines_.begin(), routines_.end(), [](const std::unique_ptr<RoutineState>& s) {
    return !(s->finished || s->stopped) || s->running;
  });
  if (dead == routines_.end()) return;
  deadScratch_.clear();
  std::move(dead, routines_.end(), std::back_inserter(deadScratch_));
  routines_.erase(dead, routines_.end());
  // Frames are destroyed after the list is consistent again: a local's destructor may start or
  // stop routines.
  for (auto& s : deadScratch_) s->handle.destroy();
  deadScratch_.clear();
}

// Counts children as well as the parents waiting for them, but not ended routines that await
// Compact.
int Scheduler::RoutineCount() const {
  return static_cast<int>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->finished && !s->stopped; }));
}

int Scheduler::InvokeCount() const {
  return static_cast<int>(std::count_if(invokes_.begin(), invokes_.end(),
                                        [](const auto& e) { return !e->cancelled && e->ownerToken->alive; }));
}

}  // namespace Ember
