/*
 * Checks what callbacks may do to tweens while the manager is walking them: kill, complete, start
 * or replace. The callback tests set lambdas that capture locals by reference, step the engine by
 * frames or seconds, then compare counters and values. Tweens take their turns in the order they
 * were created, so the order of the starting calls is part of a test. The last two tests cover the
 * reuse of records and a handle that outlives its engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/tween/TweenFixture.h"

namespace Ember::Testing {
namespace {

using TweenCallbacks = TweenFixture;

TEST_F(TweenCallbacks, KillByTargetFromACompletionCallback) {
  TweenTarget popup = TweenTarget::Id(1);
  float a = 0, b = 0;
  std::vector<std::string> log;
  int bWritesAfterKill = 0;
  bool killedB = false;
  // `a` ends first and kills everything of the popup: itself (already completing) and `b`.
  MoveValue(a, 1, 0.5f)
      .SetTarget(popup)
      .OnComplete([&] {
        log.push_back("a.complete");
        EXPECT_EQ(tweens.Kill(popup), 1);  // only b: a is in its completion
        // Set once Kill has returned, so a write to b later in this same frame would be counted.
        killedB = true;
      })
      .OnKill([&] { log.push_back("a.kill"); });
  Tween::To([&] { return b; },
            [&](float v) {
              b = v;
              if (killedB) ++bWritesAfterKill;
            },
            1, 1)
      .SetTarget(popup)
      .OnComplete([&] { log.push_back("b.complete"); })
      .OnKill([&] { log.push_back("b.kill"); });
  Seconds(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a.complete", "b.kill", "a.kill"}));
  EXPECT_EQ(bWritesAfterKill, 0);
  EXPECT_FALSE(tweens.IsTweening(popup));
}

TEST_F(TweenCallbacks, TweenKillingItselfWhileCompletingEndsOnce) {
  int killed = 0;
  int completed = 0;
  Tween t = MoveX(1, 0.1f);
  t.OnComplete([&] {
     ++completed;
     // The tween is already completing here, so neither call may run the completion again or add a
     // second kill.
     t.Kill();
     t.Complete();
   }).OnKill([&] { ++killed; });
  Seconds(0.5);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(x, 1);
}

TEST_F(TweenCallbacks, CompleteAllRunsEachCompletionOnce) {
  float v[3] = {0, 0, 0};
  int completions[3] = {0, 0, 0};
  int lateCompletions = 0;
  Tween late;
  // The third tween loops forever; completing it lands on the end of its current loop, so v[2] is
  // 1 too.
  for (int i = 0; i < 3; ++i)
    MoveValue(v[i], 1, 1.0f + static_cast<float>(i)).SetLoops(i == 2 ? -1 : 1).OnComplete([&, i] {
      ++completions[i];
      if (i == 0) {
        tweens.CompleteAll();  // again from inside: the others complete once still
        // Starts after the nested CompleteAll has returned, so only the outer walk could reach it
        // by mistake.
        late = MoveX(5, 1).OnComplete([&] { ++lateCompletions; });
      }
    });
  Seconds(0.25);
  tweens.CompleteAll();
  EXPECT_EQ(completions[0], 1);
  EXPECT_EQ(completions[1], 1);
  EXPECT_EQ(completions[2], 1);
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], 1);
  EXPECT_EQ(v[2], 1);
  // Started by a callback during the walk, it is not completed by it.
  EXPECT_TRUE(late.IsActive());
  EXPECT_EQ(lateCompletions, 0);
  EXPECT_EQ(tweens.CompleteAll(), 1);
  EXPECT_EQ(lateCompletions, 1);
  EXPECT_EQ(tweens.CompleteAll(), 0);
}

TEST_F(TweenCallbacks, TweenStartedInACallbackMovesFromTheNextFrame) {
  float chained = 0;
  Tween second;
  MoveX(1, 0.5f).OnComplete([&] { second = MoveValue(chained, 1, 0.5f); });
  Frames(30);  // the first one completes in this frame's walk
  ASSERT_TRUE(second.IsActive());
  EXPECT_EQ(chained, 0);
  EXPECT_EQ(second.Elapsed(), 0);
  Frames(1);
  // One frame of a 0.5 s linear tween is kFrame / 0.5, which is 2 * kFrame.
  EXPECT_NEAR(chained, 2 * kFrame, 1e-4);
}

TEST_F(TweenCallbacks, KillAllFromAnUpdateCallbackStopsTheRestOfTheWalk) {
  float a = 0, b = 0;
  int updates = 0;
  MoveValue(a, 1, 1).OnUpdate([&] {
    if (++updates == 3) tweens.KillAll();
  });
  // Created after a, so its turn in each frame comes after a's update callback.
  MoveValue(b, 1, 1);
  Frames(3);
  float bAtKill = b;
  Frames(5);
  EXPECT_EQ(b, bAtKill);
  EXPECT_NEAR(bAtKill, 2 * kFrame, 1e-4);  // killed before its turn in the third frame
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenCallbacks, CallbackMayReplaceItself) {
  std::vector<int> calls;
  Tween t = MoveX(1, 1);
  t.OnUpdate([&] {
    calls.push_back(1);
    // Replaces the function that is running right now; the new one takes over from the second
    // frame.
    t.OnUpdate([&] { calls.push_back(2); });
  });
  Frames(3);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(TweenCallbacks, RecordsAreReused) {
  for (int round = 0; round < 3; ++round) {
    float v[8] = {};
    // The setters refer into v, so these tweens must end before the round's array goes out of
    // scope.
    for (float& f : v) MoveValue(f, 1, 0.1f);
    Seconds(0.2);
    EXPECT_EQ(tweens.ActiveCount(), 0);
  }
  // Three rounds start 24 tweens, but each round reuses the eight records the one before gave
  // back.
  EXPECT_EQ(tweens.RecordCount(), 8);
  EXPECT_EQ(tweens.FreeRecordCount(), 8);
}

TEST_F(TweenCallbacks, HandleOutlivingTheEngineIsInert) {
  Tween kept;
  {
    Engine other;
    // To names no engine; the handle can only go inactive below if the tween belongs to `other`,
    // since the fixture's engine lives on.
    kept = Tween::To([] { return 0.0f; }, [](float) {}, 1, 1);
    EXPECT_TRUE(kept.IsActive());
  }
  EXPECT_FALSE(kept.IsActive());
  kept.Kill();
  kept.SetDelay(1).Complete();
}

}  // namespace
}  // namespace Ember::Testing
