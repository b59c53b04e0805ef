/*
 * Checks the two ways a component can run code later: named delayed calls and coroutines. Each
 * fixture puts one Host on an object, schedules work through it, advances simulated time with
 * Frames or Seconds, and compares a counter or the journal. The main contrast is in how they end:
 * delayed calls go on while their object is inactive, whereas deactivation ends a coroutine for
 * good. Destroying the object ends both.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace Ember::Testing {
namespace {

using ::testing::ElementsAre;

class Host : public Component {
  EMBER_COMPONENT(Host)
};

class DelayedCalls : public EngineFixture {
 protected:
  Host* host = engine.CreateObject("Host")->AddComponent<Host>();
  int calls = 0;
};

TEST_F(DelayedCalls, FireOnceAfterScaledDelay) {
  host->Invoke("Ping", 0.5f, [&] { ++calls; });
  EXPECT_TRUE(host->IsInvoking("Ping"));
  // The two advances straddle the delay: 0.45 is short of 0.5, and 0.55 is past it.
  Seconds(0.45);
  EXPECT_EQ(calls, 0);
  Seconds(0.1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(host->IsInvoking("Ping"));
  Seconds(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(DelayedCalls, StandStillAtTimeScaleZero) {
  host->Invoke("Ping", 0.1f, [&] { ++calls; });
  engine.GetTime().SetTimeScale(0);
  Seconds(2);
  EXPECT_EQ(calls, 0);
  engine.GetTime().SetTimeScale(1);
  Seconds(0.2);
  EXPECT_EQ(calls, 1);
}

TEST_F(DelayedCalls, CancelByNameLeavesOthers) {
  int other = 0;
  host->Invoke("A", 0.1f, [&] { ++calls; });
  host->Invoke("B", 0.1f, [&] { ++other; });
  host->CancelInvoke("A");
  EXPECT_FALSE(host->IsInvoking("A"));
  // Without a name it asks whether any call is pending, and "B" still is.
  EXPECT_TRUE(host->IsInvoking());
  Seconds(0.2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(other, 1);
}

TEST_F(DelayedCalls, RepeatUntilCancelledFromInside) {
  host->InvokeRepeating("Tick", 0.1f, 0.1f, [&] {
    // Cancels the call that is running at that moment, so the scheduler must not queue it again
    // afterwards. Due at 0.1, 0.2 and 0.3, it stops there, although one second has room for more.
    if (++calls == 3) host->CancelInvoke("Tick");
  });
  Seconds(1);
  EXPECT_EQ(calls, 3);
}

TEST_F(DelayedCalls, KeepRunningOnInactiveObjectAndEndWithComponent) {
  host->Invoke("A", 0.1f, [&] { ++calls; });
  host->GetGameObject().SetActive(false);
  Seconds(0.2);
  EXPECT_EQ(calls, 1);
  host->Invoke("B", 0.1f, [&] { ++calls; });
  engine.Destroy(&host->GetGameObject());
  Seconds(0.2);
  EXPECT_EQ(calls, 1);
}

// "late" is scheduled first but due last, so due time decides; "first" and "second" share a due
// time, so the order of the Invoke calls breaks the tie.
TEST_F(DelayedCalls, FireInDueOrderThenScheduleOrder) {
  std::vector<std::string> order;
  host->Invoke("late", 0.2f, [&] { order.push_back("late"); });
  host->Invoke("first", 0.1f, [&] { order.push_back("first"); });
  host->Invoke("second", 0.1f, [&] { order.push_back("second"); });
  Seconds(0.5);
  EXPECT_THAT(order, ElementsAre("first", "second", "late"));
}

TEST_F(DelayedCalls, CapPerFrameReportsAndDefersTheRest) {
  LogCapture log;
  // Five more than one frame may run: the first frame stops exactly at the cap and logs an error,
  // and the second runs the remaining five, so none is lost.
  const int total = Scheduler::kMaxInvokesPerFrame + 5;
  for (int i = 0; i < total; ++i) host->Invoke("n", 0, [&] { ++calls; });
  Frames(1);
  EXPECT_EQ(calls, Scheduler::kMaxInvokesPerFrame);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "delayed calls"));
  Frames(1);
  EXPECT_EQ(calls, total);
}

class Routines : public EngineFixture {
 protected:
  Host* host = engine.CreateObject("Host")->AddComponent<Host>();
  std::vector<std::string>& j = journal;
};

TEST_F(Routines, RunToFirstWaitAtOnce) {
  // Routine lambdas in these tests take their state as parameters, not captures. Parameters are
  // kept in the coroutine frame, while captures stay in the lambda object, which may be gone when
  // the routine resumes. What a reference parameter points to must still outlive the routine.
  auto r = [](std::vector<std::string>& out) -> Routine {
    out.push_back("before");
    co_await NextFrame{};
    out.push_back("after");
  };
  RoutineHandle h = host->StartCoroutine(r(j));
  EXPECT_THAT(j, ElementsAre("before"));
  EXPECT_TRUE(h.IsRunning());
  Frames(1);
  EXPECT_THAT(j, ElementsAre("before", "after"));
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, ScaledWaitStopsAtTimeScaleZeroRealWaitDoesNot) {
  auto scaled = [](std::vector<std::string>& out) -> Routine {
    co_await WaitForSeconds{0.5f};
    out.push_back("scaled");
  };
  auto real = [](std::vector<std::string>& out) -> Routine {
    co_await WaitForSecondsRealtime{0.5f};
    out.push_back("real");
  };
  host->StartCoroutine(scaled(j));
  host->StartCoroutine(real(j));
  // During this second only the realtime wait elapses. The scaled one has made no progress, so it
  // needs its full 0.5 afterwards, which the 0.6 below covers.
  engine.GetTime().SetTimeScale(0);
  Seconds(1);
  EXPECT_THAT(j, ElementsAre("real"));
  engine.GetTime().SetTimeScale(1);
  Seconds(0.6);
  EXPECT_THAT(j, ElementsAre("real", "scaled"));
}

// Never returns, so it ends only when something stops it. It leaves one tag at the start and one
// for each resume, which lets the tests count resumes. The tag is taken by value because a
// reference to the caller's temporary string would dangle after the first wait.
Routine Forever(std::vector<std::string>& out, std::string tag) {
  for (;;) {
    out.push_back(tag);
    co_await NextFrame{};
  }
}

TEST_F(Routines, StopOneOrAll) {
  RoutineHandle a = host->StartCoroutine(Forever(j, "a"));
  host->StartCoroutine(Forever(j, "b"));
  host->StopCoroutine(a);
  Frames(1);
  // Both wrote once on starting; only "b" was resumed by the frame.
  EXPECT_THAT(j, ElementsAre("a", "b", "b"));
  host->StopAllCoroutines();
  Frames(2);
  EXPECT_THAT(j, ElementsAre("a", "b", "b"));
  // Stopped routines must also leave the scheduler, not just stay suspended in it.
  EXPECT_EQ(engine.GetScheduler().RoutineCount(), 0);
}

TEST_F(Routines, EndWhenObjectDeactivatedOrDestroyed) {
  host->StartCoroutine(Forever(j, "x"));
  host->GetGameObject().SetActive(false);
  host->GetGameObject().SetActive(true);
  Frames(2);
  EXPECT_THAT(j, ElementsAre("x")) << "reactivating does not resume it";

  Host* other = engine.CreateObject("Other")->AddComponent<Host>();
  other->StartCoroutine(Forever(j, "y"));
  engine.Destroy(&other->GetGameObject());
  Frames(2);
  EXPECT_THAT(j, ElementsAre("x", "y", "y")) << "runs in the frame of the destroy, not after";
}

TEST_F(Routines, RefusedOnInactiveObject) {
  LogCapture log;
  host->GetGameObject().SetActive(false);
  RoutineHandle h = host->StartCoroutine(Forever(j, "x"));
  // A refused start still returns a handle that can be queried, and not even the code before the
  // first wait has run.
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(j.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive"));
}

TEST_F(Routines, StoppingItselfFinishesAtItsNextWait) {
  auto self = [](Host* h, std::vector<std::string>& out) -> Routine {
    out.push_back("one");
    // This happens while StartCoroutine is still running the body, before the caller has a handle.
    // Code in progress cannot be cut off, so "two" is still written; the routine is just not
    // resumed after its wait.
    h->StopAllCoroutines();  // a page's show request does this from inside its own routine
    out.push_back("two");
    co_await NextFrame{};
    out.push_back("never");
  };
  host->StartCoroutine(self(host, j));
  Frames(2);
  EXPECT_THAT(j, ElementsAre("one", "two"));
}

Routine Child(std::vector<std::string>& out) {
  out.push_back("child start");
  co_await WaitForSeconds{0.1f};
  out.push_back("child end");
}

TEST_F(Routines, AwaitChildResumesParentWhenChildEnds) {
  auto parent = [](std::vector<std::string>& out) -> Routine {
    out.push_back("parent start");
    // The child runs to its own first wait inside the parent's start, so both start lines are
    // there before any frame passes.
    co_await Child(out);
    out.push_back("parent end");
  };
  host->StartCoroutine(parent(j));
  EXPECT_THAT(j, ElementsAre("parent start", "child start"));
  Seconds(0.2);
  EXPECT_THAT(j, ElementsAre("parent start", "child start", "child end", "parent end"));
}

TEST_F(Routines, StoppingParentStopsItsChild) {
  auto parent = [](std::vector<std::string>& out) -> Routine {
    co_await Child(out);
    out.push_back("parent end");
  };
  RoutineHandle h = host->StartCoroutine(parent(j));
  // Only the parent's handle is stopped. Had the child survived, 0.3 seconds would be ample for
  // its 0.1 wait and "child end" would appear.
  host->StopCoroutine(h);
  Seconds(0.3);
  EXPECT_THAT(j, ElementsAre("child start"));
}

TEST_F(Routines, WaitUntilConditionAndAsyncOperation) {
  bool flag = false;
  auto op = std::make_shared<AsyncOperation>();
  auto r = [](bool& f, std::shared_ptr<AsyncOperation> o, std::vector<std::string>& out) -> Routine {
    // Captures the caller's flag itself through the reference parameter, so the change made
    // between frames is seen at the next check.
    co_await WaitUntil{[&f] { return f; }};
    out.push_back("flag");
    co_await WaitFor{o};
    out.push_back("op");
  };
  host->StartCoroutine(r(flag, op, j));
  Frames(3);
  EXPECT_TRUE(j.empty());
  flag = true;
  Frames(1);
  EXPECT_THAT(j, ElementsAre("flag"));
  // Progress alone must not wake the waiter; only Complete does.
  op->SetProgress(0.5f);
  Frames(2);
  EXPECT_THAT(j, ElementsAre("flag"));
  op->Complete();
  Frames(1);
  EXPECT_THAT(j, ElementsAre("flag", "op"));
}

TEST_F(Routines, ExceptionEndsTheRoutineWithALogLine) {
  LogCapture log;
  auto r = []() -> Routine {
    co_await NextFrame{};
    // Thrown after the first wait, hence inside a tick and not inside StartCoroutine. The
    // exception must not escape the frame: it is logged with its text and the routine is removed.
    throw std::runtime_error("boom");
  };
  host->StartCoroutine(r());
  Frames(2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
  EXPECT_EQ(engine.GetScheduler().RoutineCount(), 0);
}

}  // namespace
}  // namespace Ember::Testing
