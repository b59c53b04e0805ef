/*
 * Checks how a Sequence places tweens, intervals and callbacks on one timeline and plays them as a
 * unit. Tests build a sequence from the fixture's helpers, advance simulated time to a chosen
 * moment, then compare the animated values and the callback log with positions worked out from the
 * timeline. Once added, a tween belongs to its sequence: it is paused, rewound and freed with it,
 * though it can still be killed alone. Order matters, since a sequence takes new entries only
 * before it starts playing. Many checks stop slightly past an end point so that the final update
 * has surely run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/tween/TweenFixture.h"

namespace Ember::Testing {
namespace {

class Sequences : public TweenFixture {
 protected:
  std::vector<std::string> log;
  // The closure holds its own copy of the text and pushes a copy on each call, so one callback can
  // log again on later loops. It keeps a pointer to the fixture and must not outlive it.
  std::function<void()> Note(std::string what) {
    return [this, what = std::move(what)] { log.push_back(what); };
  }
};

TEST_F(Sequences, AppendPlaysOneAfterAnother) {
  int completed = 0;
  Sequence s = Sequence::Create().Append(MoveX(1, 1)).Append(MoveX(3, 1)).OnComplete([&] { ++completed; });
  EXPECT_FLOAT_EQ(s.Duration(), 2);
  Seconds(0.5);
  EXPECT_NEAR(x, 0.5f, 1e-3);
  Seconds(1);
  // At 1.5 seconds the second tween is half done: from 1 towards 3 gives 2. Starting from the
  // value at creation, 0, would give 1.5.
  EXPECT_NEAR(x, 2, 1e-3);  // the second started from where the first ended
  Seconds(0.55);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(Sequences, IntervalJoinAndInsertPlaceTweensOnTheTimeline) {
  float a = 0, b = 0, c = 0, d = 0;
  Sequence s = Sequence::Create()
                   .Append(MoveValue(a, 1, 1))
                   .AppendInterval(0.5f)
                   .Append(MoveValue(b, 1, 1))             // 1.5 .. 2.5
                   .Join(MoveValue(c, 1, 0.5f))            // with b: 1.5 .. 2
                   .Insert(0.25f, MoveValue(d, 1, 0.5f));  // 0.25 .. 0.75, the end stays 2.5
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  EXPECT_EQ(tweens.ActiveCount(), 1);  // the nested tweens belong to the sequence
  Seconds(0.5);
  EXPECT_NEAR(d, 0.5f, 1e-3);
  Seconds(0.75);  // 1.25: in the interval
  EXPECT_EQ(a, 1);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 0);
  Seconds(0.5);  // 1.75
  // At 1.75 both have run for 0.25 seconds, which is a quarter of b's second but half of c's half
  // second.
  EXPECT_NEAR(b, 0.25f, 1e-3);
  EXPECT_NEAR(c, 0.5f, 1e-3);
  Seconds(0.8);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 1);
  EXPECT_FALSE(s.IsActive());
}

// The nested delay counts towards the duration: 0.5 + 1 + 0.5 = 2. The sequence's own delay does
// not, so the whole run takes 2.5 seconds.
TEST_F(Sequences, DelayAndRealTimeApplyToTheWholeTimeline) {
  float y = 0;
  // The nested delay shifts the tween inside its slot; the sequence's own delay comes first.
  Sequence s = Sequence::Create()
                   .Append(MoveX(1, 1).SetDelay(0.5f))
                   .Append(MoveValue(y, 1, 0.5f))
                   .SetDelay(0.5f)
                   .SetUpdate(true);
  EXPECT_FLOAT_EQ(s.Duration(), 2);
  // With scaled time stopped, any progress proves that SetUpdate(true) puts the whole sequence on
  // real time, nested tweens included.
  engine.GetTime().SetTimeScale(0);
  Seconds(0.75);  // 0.25 into the timeline: still in the nested delay
  EXPECT_EQ(x, 0);
  Seconds(0.75);  // 1.0: half way through the first tween
  EXPECT_NEAR(x, 0.5f, 1e-3);
  Seconds(1.1);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  EXPECT_FALSE(s.IsActive());
}

// The killed tween leaves x where it was, halfway, while its neighbour finishes. The kill count is
// read again at the end because the sequence must not kill the same tween a second time.
TEST_F(Sequences, KillingANestedTweenLeavesTheRestPlaying) {
  float y = 0;
  int kills = 0;
  Tween nested = MoveX(1, 1).OnKill([&] { ++kills; });
  Sequence s = Sequence::Create().Append(nested).Join(MoveValue(y, 1, 1));
  Seconds(0.5);
  nested.Kill();
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(nested.IsActive());
  Seconds(0.6);
  EXPECT_NEAR(x, 0.5f, 1e-3);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, CallbacksRunInTimelineOrder) {
  // The prepended interval shifts everything placed before it by 0.25 seconds: "first" to 0.25,
  // the tween to 0.25 .. 1.25, "middle" from 0.5 to 0.75 and "after" to 1.25. That's why "middle"
  // is still absent when the log is read at 0.5. Building also clears the log, so each run is
  // compared from empty.
  auto build = [&] {
    log.clear();
    Tween t = MoveX(1, 1).OnStart(Note("tween.start")).OnComplete(Note("tween.complete"));
    return Sequence::Create()
        .AppendCallback(Note("first"))
        .Append(t)
        .AppendCallback(Note("after"))
        .InsertCallback(0.5f, Note("middle"))
        .PrependInterval(0.25f)
        .OnStart(Note("sequence.start"))
        .OnComplete(Note("sequence.complete"))
        .OnKill(Note("sequence.kill"));
  };
  const std::vector<std::string> expected = {"sequence.start", "first", "tween.start",       "middle",
                                             "tween.complete", "after", "sequence.complete", "sequence.kill"};
  Sequence played = build();
  EXPECT_FLOAT_EQ(played.Duration(), 1.25f);
  Seconds(0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"sequence.start", "first", "tween.start"}));
  Seconds(1);
  EXPECT_EQ(log, expected);

  // Completing at once runs the same callbacks in the same order.
  x = 0;
  Sequence jumped = build();
  jumped.Complete();
  EXPECT_EQ(log, expected);
  EXPECT_EQ(x, 1);
}

// At 1.25 the second loop is 0.25 seconds in. The scale tween starts at 0.5 within the loop, so
// its value must be back at 1 even though it isn't playing yet.
TEST_F(Sequences, RestartLoopsRewindAndRunCallbacksEachLoop) {
  float scale = 1;
  int steps = 0;
  Sequence s = Sequence::Create()
                   .AppendCallback(Note("go"))
                   .Append(MoveX(1, 1))
                   .Insert(0.5f, MoveValue(scale, 2, 0.5f))
                   .SetLoops(2)
                   .OnStepComplete([&] { ++steps; });
  Seconds(1.25);  // second loop: rewound, scale not reached yet
  EXPECT_NEAR(x, 0.25f, 1e-3);
  EXPECT_EQ(scale, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"go", "go"}));
  Seconds(0.8);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(scale, 2);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(s.IsActive());
}

// The timeline lasts 2 seconds and its second loop runs in reverse. At 2.5 it stands at position
// 1.5, and at 3.5 at position 0.5. The callback sits at 1.0, so it is passed once in each
// direction and logged twice.
TEST_F(Sequences, YoyoLoopsPlayTheTimelineBackwards) {
  float y = 0;
  Sequence s = Sequence::Create()
                   .Append(MoveX(1, 1))
                   .AppendCallback(Note("turn"))
                   .Append(MoveValue(y, 1, 1))
                   .SetLoops(2, LoopType::Yoyo);
  Seconds(2.5);  // half a second back into the second tween
  EXPECT_NEAR(y, 0.5f, 1e-3);
  EXPECT_EQ(x, 1);
  Seconds(1);  // 3.5: back through the callback, half way down the first tween
  EXPECT_EQ(y, 0);
  EXPECT_NEAR(x, 0.5f, 1e-3);
  EXPECT_EQ(log, (std::vector<std::string>{"turn", "turn"}));
  Seconds(0.55);
  EXPECT_EQ(x, 0);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, EndlessSequenceKeepsLooping) {
  Sequence s = Sequence::Create().Append(MoveX(1, 0.5f)).AppendCallback(Note("lap")).SetLoops(-1);
  Seconds(5.25);
  EXPECT_TRUE(s.IsActive());
  // Each lap takes 0.5 seconds, so 5.25 seconds hold ten full laps and half of another.
  EXPECT_EQ(log.size(), 10u);
  EXPECT_NEAR(x, 0.5f, 1e-2);
}

// A nested tween can't be controlled alone: each of the three calls logs a warning and changes
// nothing. Pausing, playing and killing go through the sequence and reach the tween from there.
TEST_F(Sequences, OwnTheirTweens) {
  int nestedKills = 0;
  Tween nested = MoveX(1, 1).OnKill([&] { ++nestedKills; });
  Sequence s = Sequence::Create().Append(nested);
  EXPECT_TRUE(nested.IsNested());
  {
    LogCapture capture;
    nested.Pause();
    nested.SetDelay(3);
    nested.Complete();
    EXPECT_EQ(capture.Count(LogLevel::Warning), 3);
  }
  EXPECT_TRUE(nested.IsPlaying());
  s.Pause();
  EXPECT_FALSE(nested.IsPlaying());
  s.Play();
  Seconds(0.5);
  EXPECT_NEAR(x, 0.5f, 1e-3);
  s.Kill();
  EXPECT_FALSE(nested.IsActive());
  EXPECT_EQ(nestedKills, 1);
  Seconds(0.5);
  EXPECT_NEAR(x, 0.5f, 1e-3);
  // When every record is free again, killing the sequence returned its own record and the nested
  // one to the pool.
  EXPECT_EQ(tweens.FreeRecordCount(), tweens.RecordCount());
}

TEST_F(Sequences, RefuseWhatTheyCannotTake) {
  LogCapture capture;
  Tween running = MoveX(1, 1);
  Sequence s = Sequence::Create().Append(MoveX(2, 1));
  // One update is enough to start both, so the appends that follow come too late.
  Frames(1);
  s.Append(MoveX(3, 1));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "already started"));
  EXPECT_FLOAT_EQ(s.Duration(), 1);

  // Empties the capture so the next match can only come from the new sequence, not from the
  // similar warning above.
  capture.Clear();
  Sequence fresh = Sequence::Create().Append(running);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "the tween has already started"));
  fresh.Append(fresh);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "cannot hold itself"));
  Tween endless = MoveX(1, 1).SetLoops(-1);
  fresh.Append(endless);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "endless loops"));
  EXPECT_FLOAT_EQ(fresh.Duration(), 1);
}

// A record freed twice would be handed out twice. The two new tweens would then share it, and y
// and z could not both reach 0.5 on time.
TEST_F(Sequences, KilledBeforeItFirstPlaysFreesItsTweensOnce) {
  // Made before its tweens, killed before the manager's next update.
  Sequence s = Sequence::Create();
  s.Append(MoveX(1, 1)).Append(MoveX(2, 1));
  s.Kill();
  Frames(1);
  EXPECT_EQ(tweens.ActiveCount(), 0);
  EXPECT_EQ(tweens.FreeRecordCount(), tweens.RecordCount());
  // The records come back one by one: each new tween moves once per frame.
  float y = 0;
  float z = 0;
  MoveValue(y, 1, 1);
  MoveValue(z, 1, 1);
  EXPECT_EQ(tweens.ActiveCount(), 2);
  Seconds(0.5);
  EXPECT_NEAR(y, 0.5f, 1e-3);
  EXPECT_NEAR(z, 0.5f, 1e-3);
}

TEST_F(Sequences, CallbackMayKillItsOwnSequence) {
  float y = 0;
  // Declared before it is built because the callback captures this handle by reference and needs
  // the finished sequence in it when it runs.
  Sequence s;
  s = Sequence::Create()
          .Append(MoveX(1, 0.5f))
          .AppendCallback([&] { s.Kill(); })
          .Append(MoveValue(y, 1, 0.5f))
          .OnComplete(Note("complete"))
          .OnKill(Note("kill"));
  // One long real-time frame would otherwise run the whole timeline.
  s.SetUpdate(true);
  Frames(1, 2);
  // The tween before the callback has finished, but the kill stops the rest of the same update: y
  // never moves, and the kill callback runs without the complete one.
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
}

TEST_F(Sequences, NestedTweenOfADestroyedTargetDropsOut) {
  GameObject* icon = engine.CreateObject("Icon");
  float y = 0;
  int iconWrites = 0;
  bool iconGone = false;
  Tween iconTween = Tween::To([&] { return 0.0f; },
                              [&](float) {
                                // Counts only writes made after the icon is destroyed; earlier
                                // ones are expected.
                                if (iconGone) ++iconWrites;
                              },
                              1, 1)
                        .SetTarget(icon);
  Sequence s = Sequence::Create().Append(MoveX(1, 1)).Join(iconTween).Append(MoveValue(y, 1, 1));
  // Taken while the icon is alive, so the target can still be asked about after the object is
  // gone.
  TweenTarget iconTarget(icon);
  EXPECT_TRUE(tweens.IsTweening(iconTarget));
  Seconds(0.5);
  engine.DestroyImmediate(icon);
  iconGone = true;
  EXPECT_FALSE(tweens.IsTweening(iconTarget));
  Seconds(2);
  EXPECT_EQ(iconWrites, 0);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  EXPECT_FALSE(iconTween.IsActive());
}

// The target here is a plain id, not an object. Kill returns 1 because it counts the matching
// nested tween and leaves the sequence around it to finish.
TEST_F(Sequences, KillByTargetReachesIntoSequences) {
  TweenTarget card = TweenTarget::Id(5);
  float y = 0;
  Sequence s = Sequence::Create().Append(MoveX(1, 1).SetTarget(card)).Join(MoveValue(y, 1, 1));
  EXPECT_TRUE(tweens.IsTweening(card));
  Seconds(0.5);
  EXPECT_EQ(tweens.Kill(card), 1);
  EXPECT_FALSE(tweens.IsTweening(card));
  Seconds(0.6);
  EXPECT_NEAR(x, 0.5f, 1e-3);
  EXPECT_EQ(y, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, NestInsideEachOther) {
  float y = 0;
  Sequence inner = Sequence::Create().Append(MoveX(1, 0.5f)).AppendCallback(Note("inner"));
  Sequence outer = Sequence::Create().Append(inner).Append(MoveValue(y, 1, 0.5f)).SetLoops(2);
  // Duration includes the loops: 0.5 for the inner sequence plus 0.5 for y, played twice.
  EXPECT_FLOAT_EQ(outer.Duration(), 2);
  Seconds(0.75);
  EXPECT_EQ(x, 1);
  EXPECT_NEAR(y, 0.5f, 1e-3);
  Seconds(0.5);  // 1.25: second loop, inner rewound and half way
  EXPECT_NEAR(x, 0.5f, 1e-3);
  // Rewinding the outer sequence also resets tweens whose turn in the new loop hasn't come yet.
  EXPECT_EQ(y, 0);
  Seconds(1);
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "inner"}));
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FALSE(inner.IsActive());
}

}  // namespace
}  // namespace Ember::Testing
