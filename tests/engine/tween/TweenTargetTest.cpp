/*
 * Checks the link between a tween and its target: an object, a component, a number or a pointer
 * used as a key. When a target object or component is destroyed, its tweens must end without
 * completing and without another write, even if a callback destroys it in the middle of a walk.
 * The manager's calls by target are checked through the number of tweens they report and the
 * values they leave. Setters here count or flag writes made after the target's death.
 */
#include <gtest/gtest.h>

#include "tests/engine/tween/TweenFixture.h"

namespace Ember::Testing {
namespace {

// A minimal component that serves as a tween target of its own, apart from the object that holds
// it.
class Badge : public Component {
  EMBER_COMPONENT(Badge)
 public:
  float alpha = 1;
};

class TweenTargets : public TweenFixture {
 protected:
  GameObject* object = engine.CreateObject("Panel");
  // Uses object, so it must stay declared after it: members are initialized in the order of
  // declaration.
  Badge* badge = object->AddComponent<Badge>();
};

TEST_F(TweenTargets, DestroyedObjectKillsItsTweensBeforeTheyWriteAgain) {
  int killed = 0;
  int completed = 0;
  Tween t = MoveX(1, 1).SetTarget(object).OnKill([&] { ++killed; }).OnComplete([&] { ++completed; });
  // Has no explicit target, but follows the object it moves; ActiveCount reaches 0 only if it dies
  // as well.
  Tween::Move(object->GetTransform(), {5, 0, 0}, 1);
  Seconds(0.25);
  engine.Destroy(object);  // gone at the end of this frame
  Frames(1);
  // Taken after the frame in which the object goes, since the tween may still write in that frame
  // before the object is gone.
  int writesAtDeath = writes;
  Seconds(1);
  EXPECT_EQ(writes, writesAtDeath);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTargets, TargetDestroyedByItsOwnCallbackIsNotWrittenAgain) {
  // Destroyed at the start or at a loop end, between the manager's check and the next write.
  struct Case {
    const char* when;
    bool atStart;
  };
  for (Case c : {Case{.when = "start", .atStart = true}, Case{.when = "loop end", .atStart = false}}) {
    SCOPED_TRACE(c.when);
    GameObject* target = engine.CreateObject("Target");
    Ref<GameObject> ref(target);
    int writesAfterDeath = 0;
    int killed = 0;
    auto destroy = [&] {
      // Runs at each loop end that is reached, so it looks the object up again and does nothing
      // once it is gone.
      if (GameObject* o = ref.Get()) engine.DestroyImmediate(o);
    };
    Tween t = Tween::To([] { return 0.0f; },
                        [&](float) {
                          if (!ref) ++writesAfterDeath;
                        },
                        1.0f, 0.5f)
                  .SetTarget(target)
                  .SetLoops(3)
                  .OnKill([&] { ++killed; });
    if (c.atStart)
      t.OnStart(destroy);
    else
      t.OnStepComplete(destroy);
    Seconds(2);
    EXPECT_EQ(writesAfterDeath, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTargets, ComponentDestroyedMidFrameStopsItsTweenInThatFrame) {
  // The first tween destroys the component the second one writes to, inside the same walk.
  float dummy = 0;
  // Created first, so it runs before the badge's tween in each walk, and the destruction falls
  // between the two turns of one frame.
  MoveValue(dummy, 1, 1).OnUpdate([&] {
    if (dummy > 0.4f && badge) {
      engine.DestroyImmediate(badge);
      badge = nullptr;
    }
  });
  // A copy of the pointer for the second tween, because the callback above sets the member to
  // null.
  Badge* raw = badge;
  bool wroteAfterDeath = false;
  // Tells whether the component still lives without touching its memory; raw may be used only
  // while this is set.
  Ref<Badge> ref(badge);
  Tween::To([raw] { return raw->alpha; },
            [&, raw](float a) {
              if (!ref)
                wroteAfterDeath = true;
              else
                raw->alpha = a;
            },
            0.0f, 1)
      .SetTarget(badge);
  Seconds(1);
  EXPECT_EQ(badge, nullptr);
  EXPECT_FALSE(wroteAfterDeath);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTargets, KeepRunningOnAnInactiveObject) {
  Tween t = MoveX(1, 1).SetTarget(object);
  Tween::LocalMove(object->GetTransform(), {0, 2, 0}, 1).SetEase(Ease::Linear);
  // Only destruction ends a tween; an inactive object keeps its tweens playing, so both are
  // halfway after 0.5 s.
  object->SetActive(false);
  Seconds(0.5);
  EXPECT_NEAR(x, 0.5f, 1e-3);
  EXPECT_NEAR(object->GetTransform().LocalPosition().y, 1, 1e-3);
  EXPECT_TRUE(t.IsPlaying());
}

TEST_F(TweenTargets, KillCompleteAndQueryByTarget) {
  GameObject* other = engine.CreateObject("Other");
  float a = 0, b = 0, c = 0, d = 0;
  int completed = 0;
  MoveValue(a, 1, 1).SetTarget(object).OnComplete([&] { ++completed; });
  MoveValue(b, 1, 1).SetTarget(badge);  // a component is a target of its own
  MoveValue(c, 1, 1).SetTarget(other);
  MoveValue(d, 1, 1).SetTarget(TweenTarget::Id(7));
  EXPECT_TRUE(tweens.IsTweening(object));
  EXPECT_TRUE(tweens.IsTweening(badge));
  EXPECT_TRUE(tweens.IsTweening(TweenTarget::Id(7)));
  EXPECT_FALSE(tweens.IsTweening(TweenTarget::Id(8)));
  // Nothing was started with this key: the address of the animated float is not a target by
  // itself.
  EXPECT_FALSE(tweens.IsTweening(TweenTarget::Key(&a)));
  EXPECT_FALSE(tweens.IsTweening({}));
  Seconds(0.5);

  // Kills only a's tween; b's belongs to the badge, although the badge sits on this object.
  EXPECT_EQ(tweens.Kill(object), 1);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(tweens.IsTweening(object));
  EXPECT_TRUE(tweens.IsTweening(badge));
  EXPECT_EQ(tweens.Complete(TweenTarget::Id(7)), 1);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(tweens.Pause(other), 1);
  // The second argument asks for playing tweens only, so the paused one is not found here but is
  // found below.
  EXPECT_FALSE(tweens.IsTweening(other, true));
  EXPECT_TRUE(tweens.IsTweening(other));
  EXPECT_EQ(tweens.Kill({}), 0);  // none matches nothing
  // b is playing and c is paused; a was killed and d completed.
  EXPECT_EQ(tweens.ActiveCount(), 2);
  EXPECT_EQ(tweens.PlayingCount(), 1);

  Seconds(0.6);
  // a stays where it was killed and c where it was paused, while b has run 1.1 s and ended.
  EXPECT_NEAR(a, 0.5f, 1e-3);
  EXPECT_EQ(b, 1);
  EXPECT_NEAR(c, 0.5f, 1e-3);
  EXPECT_EQ(tweens.Kill(other, true), 1);  // completing a paused one
  EXPECT_EQ(c, 1);
}

TEST_F(TweenTargets, AFreedObjectsAddressIsNotItsSuccessor) {
  TweenTarget old(object);
  engine.DestroyImmediate(object);
  // The new object may be given the memory just freed, so comparing addresses alone could take it
  // for the old one.
  GameObject* next = engine.CreateObject("Next");
  EXPECT_FALSE(old == TweenTarget(next));
  EXPECT_FALSE(old.IsAlive());
  EXPECT_TRUE(TweenTarget(next).IsAlive());
  EXPECT_TRUE(TweenTarget::Id(3) == TweenTarget::Id(3));
  // The same number as an id and as a pointer key makes two different targets.
  EXPECT_FALSE(TweenTarget::Id(3) == TweenTarget::Key(reinterpret_cast<const void*>(3)));
}

}  // namespace
}  // namespace Ember::Testing
