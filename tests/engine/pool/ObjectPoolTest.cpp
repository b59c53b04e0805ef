/*
 * Checks how ObjectPool makes, parks, reuses and frees objects, and which pose, parent, scene and
 * counts result. Templates are loaded from the test data directory. PoolProbe journals its hooks
 * with the position they see, and Fire adds an Init line once Spawn has returned, so the order of
 * lines shows what was set before each hook ran. Tests step frames where delays, routines or
 * deferred destruction matter. The probe's journal pointer is static, so the fixture sets it
 * before anything is spawned and clears it at the end.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/object/Scene.h"
#include "engine/pool/ObjectPool.h"
#include "engine/runtime/Engine.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VecExpectations.h"

namespace Ember {
namespace {

using Testing::ExpectNear;

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The g format trims trailing zeros, so {10, 0.5f, 1.5f} becomes "10,0.5,1.5" and can be matched
// as plain text.
std::string Where(Vec3 p) { return fmt::format("{:g},{:g},{:g}", p.x, p.y, p.z); }

// Writes its hooks, with the position each one sees, to the journal of the running test, and
// counts the frames its routine has run.
class PoolProbe : public Component {
  EMBER_COMPONENT(PoolProbe)
 public:
  // Shared by all probes, because a test gets hold of a spawned object only after Awake has
  // already run.
  static inline std::vector<std::string>* journal = nullptr;
  int framesRun = 0;

  void Awake() override { Note("Awake", true); }
  void OnEnable() override {
    Note("OnEnable", true);
    // Started on each enable rather than in Awake, because a return to the pool stops the routine
    // and a reused object gets no second Awake.
    StartCoroutine(CountFrames());
  }
  void OnDisable() override { Note("OnDisable", false); }
  void OnDestroy() override { Note("OnDestroy", false); }

 private:
  void Note(std::string_view hook, bool withPosition) {
    // Hooks can still run while the base fixture tears down the engine, after the derived
    // destructor has cleared the pointer; they are then ignored.
    if (!journal) return;
    journal->push_back(withPosition ? fmt::format("{}@{}", hook, Where(GetTransform().Position())) : std::string(hook));
  }
  Routine CountFrames() {
    for (;;) {
      // Waits before counting, so the frame of the spawn itself adds nothing and Frames(3) gives
      // exactly 3.
      co_await NextFrame{};
      ++framesRun;
    }
  }
};

class ObjectPoolTest : public Testing::EngineFixture {
 protected:
  ObjectPoolTest() : EngineFixture(EngineOptions{.contentDir = VESMARK_TEST_DATA_DIR "/pool"}) {
    // Registration and the journal pointer come before the pool is made, so even the first spawned
    // probe journals its Awake.
    ComponentRegistry::Global().Register<PoolProbe>();
    PoolProbe::journal = &journal;
    poolObject = engine.CreateObject("Pools");
    pool = poolObject->AddComponent<ObjectPool>();
  }
  ~ObjectPoolTest() override { PoolProbe::journal = nullptr; }

  // The taker: places nothing itself, but initialises the object once Spawn has returned.
  GameObject* Fire(std::string_view templateName, Vec3 at) {
    GameObject* o = pool->Spawn(templateName, at, Quat::Identity());
    // Spawn gives null when the template cannot load; no Init line is written then, and the null
    // is passed on to the test.
    if (o) journal.push_back("Init@" + Where(o->GetTransform().Position()));
    return o;
  }

  GameObject* poolObject = nullptr;
  ObjectPool* pool = nullptr;
};

TEST_F(ObjectPoolTest, FirstSpawnIsBornAtThePoseBeforeTheTakerInitialises) {
  GameObject* shot = Fire("Shot", {1, 2, 3});
  ASSERT_NE(shot, nullptr);
  EXPECT_THAT(journal, ElementsAre("Awake@1,2,3", "OnEnable@1,2,3", "Init@1,2,3"));
  EXPECT_TRUE(shot->ActiveInHierarchy());
  EXPECT_EQ(shot->Parent(), nullptr);
  EXPECT_EQ(shot->GetScene(), poolObject->GetScene());
  // Spawn was given only a position and a rotation, so the scale of 2 comes from the template.
  ExpectNear(shot->GetTransform().LocalScale(), {2, 2, 2});
  EXPECT_EQ(pool->LiveCount("Shot"), 1);
  EXPECT_EQ(pool->IdleCount("Shot"), 0);
  EXPECT_TRUE(pool->Owns(shot));
}

TEST_F(ObjectPoolTest, RecycledObjectIsEnabledBeforeItIsPlaced) {
  GameObject* first = Fire("Shot", {1, 0, 0});
  Frames(1);
  pool->Despawn(first);
  journal.clear();

  GameObject* again = Fire("Shot", {5, 0, 0});
  EXPECT_EQ(again, first);
  // OnEnable still sees where the object was returned; only the taker sees the new pose.
  EXPECT_THAT(journal, ElementsAre("OnEnable@1,0,0", "Init@5,0,0"));
}

TEST_F(ObjectPoolTest, ReturnedObjectIsParkedInactiveThenReused) {
  GameObject* shot = Fire("Shot", {0, 0, 4});
  ASSERT_NE(shot, nullptr);
  auto* probe = shot->GetComponent<PoolProbe>();
  ASSERT_NE(probe, nullptr);
  // Spoils the scale on purpose: the next spawn must bring back the template's 2,2,2 and not hand
  // on the previous user's change.
  shot->GetTransform().SetLocalScale({7, 7, 7});
  Frames(3);
  EXPECT_EQ(probe->framesRun, 3);
  journal.clear();

  pool->Despawn(shot);
  EXPECT_THAT(journal, ElementsAre("OnDisable"));
  EXPECT_FALSE(shot->ActiveSelf());
  EXPECT_EQ(shot->Parent(), poolObject);
  EXPECT_EQ(pool->IdleCount("Shot"), 1);
  EXPECT_EQ(pool->LiveCount("Shot"), 0);
  Frames(3);
  EXPECT_EQ(probe->framesRun, 3) << "routines stop with the return";

  pool->Despawn(shot);  // already idle: nothing
  EXPECT_THAT(journal, ElementsAre("OnDisable"));

  journal.clear();
  EXPECT_EQ(Fire("Shot", {0, 0, 9}), shot);
  EXPECT_THAT(journal, ElementsAre("OnEnable@0,0,4", "Init@0,0,9")) << "no second Awake";
  EXPECT_TRUE(shot->ActiveInHierarchy());
  EXPECT_EQ(shot->Parent(), nullptr);
  ExpectNear(shot->GetTransform().LocalScale(), {2, 2, 2});
  EXPECT_EQ(pool->IdleCount("Shot"), 0);
  EXPECT_EQ(pool->LiveCount("Shot"), 1);
  Frames(2);
  // The same probe goes on from 3: no frames were added while it was parked, and two more came
  // after the reuse.
  EXPECT_EQ(probe->framesRun, 5);
}

TEST_F(ObjectPoolTest, ParentedSpawnTakesTheTemplateLocalPoseEveryTime) {
  GameObject* gun = engine.CreateObject("Gun");
  gun->GetTransform().SetPosition({10, 0, 0});
  const Quat templateRotation = Quat::Euler(0, 90, 0);

  GameObject* flash = pool->Spawn("Muzzle Flash", gun);
  ASSERT_NE(flash, nullptr);
  // The gun stands at x = 10 and the template's local position is 0,0.5,1.5, so the hooks must
  // already see the sum, which shows that parenting comes before Awake.
  EXPECT_THAT(journal, ElementsAre("Awake@10,0.5,1.5", "OnEnable@10,0.5,1.5"));
  EXPECT_EQ(flash->Parent(), gun);

  // Changes position, rotation and scale, so the second spawn passes only if it resets all three
  // from the template.
  flash->GetTransform().SetLocalPosition({9, 9, 9});
  flash->GetTransform().SetLocalEulerAngles({45, 0, 0});
  flash->GetTransform().SetLocalScale({3, 3, 3});
  pool->Despawn(flash);
  ASSERT_EQ(pool->Spawn("Muzzle Flash", gun), flash);

  const Transform& t = flash->GetTransform();
  EXPECT_EQ(flash->Parent(), gun);
  ExpectNear(t.LocalPosition(), {0, 0.5f, 1.5f});
  ExpectNear(t.LocalScale(), {0.5f, 0.5f, 0.5f});
  // Compared by the angle between them, since a quaternion and its negation are the same rotation
  // and a check by component could fail.
  EXPECT_LT(Quat::Angle(t.LocalRotation(), templateRotation), 0.1f);
}

TEST_F(ObjectPoolTest, DelayedReturnWaitsForScaledTime) {
  engine.GetTime().SetTimeScale(0.5f);
  GameObject* shot = Fire("Shot", {});
  // At half speed this takes one unscaled second.
  pool->Despawn(shot, 0.5f);
  Seconds(0.9);  // 0.45 scaled seconds
  EXPECT_TRUE(shot->ActiveSelf());
  EXPECT_EQ(pool->LiveCount("Shot"), 1);
  // Makes 1.1 s in all, or 0.55 scaled, which is past the 0.5 asked for.
  Seconds(0.2);
  EXPECT_FALSE(shot->ActiveSelf());
  EXPECT_EQ(pool->IdleCount("Shot"), 1);
}

TEST_F(ObjectPoolTest, DelayedReturnLeavesALaterLifeAlone) {
  GameObject* shot = Fire("Shot", {});
  // Due at 0.3 s, but the object is returned at once and spawned again before then, so the timer
  // would fire in the middle of its second life.
  pool->Despawn(shot, 0.3f);
  pool->Despawn(shot);
  ASSERT_EQ(Fire("Shot", {}), shot);
  Seconds(1);
  EXPECT_TRUE(shot->ActiveSelf()) << "the early return belonged to the previous spawn";
  EXPECT_EQ(pool->LiveCount("Shot"), 1);

  pool->Despawn(shot, 0.2f);
  Seconds(0.3);
  EXPECT_FALSE(shot->ActiveSelf()) << "a delayed return of the current spawn still happens";
}

TEST_F(ObjectPoolTest, ReturningAnIdleObjectAgainWarnsAndChangesNothing) {
  GameObject* shot = Fire("Shot", {});
  pool->Despawn(shot);
  journal.clear();
  // Capture begins after the first, valid return, so the two warnings counted come from the two
  // repeats.
  LogCapture log;
  pool->Despawn(shot);        // a second return at once
  pool->Despawn(shot, 0.2f);  // and one asked for later
  // Runs past the 0.2 s delay, so that a return wrongly queued for the idle object would have
  // taken effect before the checks.
  Seconds(0.5);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "already back in the pool"));
  EXPECT_THAT(journal, IsEmpty()) << "no second OnDisable";
  EXPECT_EQ(pool->IdleCount("Shot"), 1) << "parked once";

  // So it cannot be handed to two takers.
  GameObject* first = Fire("Shot", {});
  // Only one object was parked, so the second taker must get a new one.
  GameObject* second = Fire("Shot", {});
  EXPECT_EQ(first, shot);
  EXPECT_NE(second, shot);
  EXPECT_EQ(pool->LiveCount("Shot"), 2);
}

TEST_F(ObjectPoolTest, ObjectsDestroyedBySomeoneElseAreForgotten) {
  GameObject* live = Fire("Shot", {});
  GameObject* idle = Fire("Shot", {});
  pool->Despawn(idle);
  // Leaves a return pending on an object that is destroyed next, to show that a timer coming due
  // for a freed object does no harm.
  pool->Despawn(live, 0.2f);
  engine.Destroy(live);
  engine.Destroy(idle);
  // Destroyed objects are freed at the end of the frame, so one frame has to pass before they are
  // truly gone.
  Frames(1);
  EXPECT_EQ(pool->LiveCount("Shot"), 0);
  EXPECT_EQ(pool->IdleCount("Shot"), 0);

  LogCapture log;
  journal.clear();
  Seconds(0.5);  // the delayed return of the destroyed object comes due
  GameObject* fresh = Fire("Shot", {1, 1, 1});
  ASSERT_NE(fresh, nullptr);
  EXPECT_THAT(journal, ElementsAre("Awake@1,1,1", "OnEnable@1,1,1", "Init@1,1,1")) << "a new object, not a dead one";
  EXPECT_EQ(pool->LiveCount("Shot"), 1);

  // An object made where a freed pooled one stood is still a stranger.
  GameObject* stranger = engine.CreateObject("Stranger");
  EXPECT_FALSE(pool->Owns(stranger));
  pool->Despawn(stranger);
  // An object the pool does not own is marked for destruction, not parked, so the idle count stays
  // at 0.
  EXPECT_TRUE(stranger->IsDestroying());
  EXPECT_EQ(pool->IdleCount("Shot"), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(ObjectPoolTest, IdleObjectAwaitingDestructionIsNotHandedOut) {
  GameObject* doomed = Fire("Shot", {});
  pool->Despawn(doomed);
  engine.Destroy(doomed);  // freed only at the end of the frame
  // No frame has passed, so the object still exists, yet it must stop counting as idle from the
  // moment its destruction is requested. Handing it out now would give the taker an object that
  // vanishes at the end of the frame.
  EXPECT_EQ(pool->IdleCount("Shot"), 0);
  GameObject* shot = Fire("Shot", {});
  EXPECT_NE(shot, doomed);
  EXPECT_FALSE(shot->IsDestroying());
}

TEST_F(ObjectPoolTest, ForeignObjectIsDestroyedQuietly) {
  struct Case {
    const char* label;
    float delay;
  };
  for (const Case& c : {Case{.label = "now", .delay = 0.0f}, Case{.label = "delayed", .delay = 0.5f}}) {
    SCOPED_TRACE(c.label);
    LogCapture log;
    GameObject* stranger = engine.CreateObject(fmt::format("Stranger {}", c.label));
    // The Ref turns false when its object is freed, so it can be tested afterwards, unlike the raw
    // pointer.
    Ref<GameObject> ref(stranger);
    pool->Despawn(stranger, c.delay);
    // In the delayed case this is 0.4 s plus one frame, still short of 0.5; the later 0.5 s goes
    // past it. With no delay, the single frame is enough to free the object.
    Seconds(c.delay * 0.8);
    Frames(1);
    EXPECT_EQ(static_cast<bool>(ref), c.delay > 0) << "destroyed after the delay, not before";
    Seconds(c.delay);
    EXPECT_FALSE(ref);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    // Destroying a foreign object is reported at Info level only, naming the object.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Stranger"));
    EXPECT_EQ(poolObject->ChildCount(), 0);
  }
}

TEST_F(ObjectPoolTest, TemplateThatCannotLoadGivesNoneAndLogs) {
  GameObject* gun = engine.CreateObject("Gun");
  for (const char* name : {"Missing", "Broken"}) {
    SCOPED_TRACE(name);
    LogCapture log;
    EXPECT_EQ(pool->Spawn(name, {1, 0, 0}, Quat::Identity()), nullptr);
    EXPECT_EQ(pool->Spawn(name, gun), nullptr);
    EXPECT_FALSE(pool->Prewarm(name, 2));
    // Both Spawn forms and Prewarm log one error each, so a template that failed before is
    // reported again on every call.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, name));
    EXPECT_EQ(pool->IdleCount(name), 0);
    EXPECT_EQ(pool->LiveCount(name), 0);
  }
  // Lets a frame end, so that objects merely awaiting destruction are not counted as children left
  // behind.
  Frames(1);
  EXPECT_EQ(poolObject->ChildCount(), 0);
  EXPECT_EQ(gun->ChildCount(), 0);
  EXPECT_NE(Fire("Shot", {}), nullptr) << "a failed template leaves the pool working";
}

TEST_F(ObjectPoolTest, PrewarmedObjectsWaitWithoutHooksUntilTheirFirstSpawn) {
  // Moves the pool far from the origin, so that a hook run at the pool's position can be told from
  // one run at the spawn position.
  poolObject->GetTransform().SetPosition({0, -100, 0});
  ASSERT_TRUE(pool->Prewarm("Shot", 3));
  EXPECT_EQ(pool->IdleCount("Shot"), 3);
  EXPECT_EQ(poolObject->ChildCount(), 3);
  // Three are idle and two are asked for, so nothing is made and the call still succeeds.
  ASSERT_TRUE(pool->Prewarm("Shot", 2));
  EXPECT_EQ(pool->IdleCount("Shot"), 3) << "prewarm tops up, it does not add";
  Frames(2);
  EXPECT_THAT(journal, IsEmpty());

  GameObject* shot = Fire("Shot", {4, 0, 0});
  EXPECT_EQ(shot->Parent(), nullptr);
  // Prewarmed objects follow the order of recycled ones, enabled first and placed afterwards, so
  // Awake sees the pool's position. With nothing idle, a first spawn has its pose before Awake
  // instead.
  EXPECT_THAT(journal, ElementsAre("Awake@0,-100,0", "OnEnable@0,-100,0", "Init@4,0,0"));
  EXPECT_EQ(pool->IdleCount("Shot"), 2);
  EXPECT_EQ(pool->LiveCount("Shot"), 1);
}

TEST_F(ObjectPoolTest, PoolAndEverythingItMadeGoWithItsScene) {
  Ref<ObjectPool> poolRef(pool);
  Ref<GameObject> live(Fire("Shot", {}));
  Ref<GameObject> idle(Fire("Shot", {}));
  pool->Despawn(idle.Get());
  pool->Despawn(live.Get(), 5);
  // One object is already idle, so topping up to three makes two more, which have not run any
  // hooks.
  ASSERT_TRUE(pool->Prewarm("Shot", 3));
  // From here on the journal holds teardown only. The live object gives OnDisable and OnDestroy;
  // the returned one was disabled earlier and gives just OnDestroy.
  journal.clear();

  engine.ReplaceActiveScene(std::make_unique<Scene>("Next"));
  EXPECT_FALSE(poolRef);
  EXPECT_FALSE(live);
  EXPECT_FALSE(idle);
  // Only the two that were ever spawned woke up, so only they see OnDestroy.
  EXPECT_THAT(journal, UnorderedElementsAre("OnDisable", "OnDestroy", "OnDestroy"));
  LogCapture log;
  Seconds(6);  // the pending delayed return went with the pool
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(ObjectPoolTest, RemovedPoolTakesItsIdleObjectsAndLeavesLiveOnes) {
  Ref<GameObject> live(Fire("Shot", {}));
  Ref<GameObject> idle(Fire("Shot", {}));
  pool->Despawn(idle.Get());
  ASSERT_TRUE(pool->Prewarm("Shot", 2));
  // Destroys the component, not its object. Idle and prewarmed objects hang under the pool and go
  // with it, while the live one has no parent and stays with whoever took it.
  engine.Destroy(pool);
  Frames(1);
  EXPECT_TRUE(poolObject->IsAlive());
  EXPECT_EQ(poolObject->ChildCount(), 0);
  EXPECT_FALSE(idle);
  EXPECT_TRUE(live);
}

TEST_F(ObjectPoolTest, SpawnedRootsJoinThePoolsScene) {
  // Moves the pool's object out of the active scene, so the checks can tell the pool's scene from
  // the active one.
  engine.KeepAcrossLoads(poolObject);
  GameObject* shot = Fire("Shot", {});
  EXPECT_EQ(shot->GetScene(), &engine.KeptScene());
  pool->Despawn(shot);
  // A reused object is detached from the pool again and must land in the same scene as a new one.
  EXPECT_EQ(Fire("Shot", {}), shot);
  EXPECT_EQ(shot->GetScene(), &engine.KeptScene());
}

}  // namespace
}  // namespace Ember
