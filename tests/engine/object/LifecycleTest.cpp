/*
 * Drives objects through creation, frames and destruction and compares the order of component
 * hooks with an exact list. Recorder components append each hook to the fixture's journal, with
 * their label as a prefix when they have one. Awake and OnEnable come inside the call that creates
 * or activates, while Start and the updates need a frame, so tests clear the journal between
 * phases to look at one at a time. Ref handles show when an object stops counting as alive.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "tests/support/EngineFixture.h"

namespace Ember::Testing {
namespace {

using ::testing::ElementsAre;

using Lifecycle = EngineFixture;

// A frame too short for a fixed step, so a journal holds the update hooks alone.
constexpr double kNoFixedStep = 0.001;

TEST_F(Lifecycle, CreationAndEnableAtOnceStartBeforeFirstUpdate) {
  auto& j = journal;
  GameObject* o = engine.CreateObject("A");
  o->AddComponent<Recorder>(&j, "");
  EXPECT_THAT(j, ElementsAre("Awake", "OnEnable"));
  j.clear();
  Frames(1, 0.02);  // exactly one fixed step
  EXPECT_THAT(j, ElementsAre("Start", "FixedUpdate", "Update", "LateUpdate"));
  j.clear();
  Frames(1, kNoFixedStep);  // and no second Start
  EXPECT_THAT(j, ElementsAre("Update", "LateUpdate"));
}

// A component made during Update has not started; it starts and updates from the next frame.
class Spawner : public Component {
  EMBER_COMPONENT(Spawner)
 public:
  std::vector<std::string>* journal = nullptr;
  bool spawned = false;
  void Update() override {
    // Without this guard each frame would add another B, and the second frame's journal would hold
    // two sets of hooks.
    if (spawned) return;
    spawned = true;
    GetEngine().CreateObject("B")->AddComponent<Recorder>(journal, "B");
  }
};

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  auto& j = journal;
  engine.CreateObject("A")->AddComponent<Spawner>()->journal = &j;
  Frames(1, kNoFixedStep);
  EXPECT_THAT(j, ElementsAre("B.Awake", "B.OnEnable")) << "no LateUpdate before Start either";
  Frames(1, kNoFixedStep);
  EXPECT_THAT(j, ElementsAre("B.Awake", "B.OnEnable", "B.Start", "B.Update", "B.LateUpdate"));
}

// The rule hub objects follow: a second copy removes its whole object in its creation hook.
class Solo : public Component {
  EMBER_COMPONENT(Solo)
 public:
  static inline Ref<Solo> instance;
  std::vector<std::string>* journal = nullptr;
  void Awake() override {
    // The handle also reads as none once its object is destroyed, so a later copy could then take
    // the place. The return matters: going on would store a component that has just been
    // destroyed.
    if (instance) {
      GetEngine().DestroyImmediate(&GetGameObject());
      return;
    }
    instance = this;
  }
  void Start() override { journal->push_back(Name() + ".Start"); }
};

TEST_F(Lifecycle, CopyDestroyedInCreationHookNeverStarts) {
  auto& j = journal;
  // The handle is static and outlives a single test, so it is emptied before and after use; a
  // leftover would make First destroy itself.
  Solo::instance.Reset();
  // An unborn object holds its hooks back until Birth. That leaves time to set the journal and
  // attach the child before Awake can destroy the tree.
  GameObject* first = engine.CreateUnbornObject("First", nullptr, nullptr);
  first->AddComponent<Solo>()->journal = &j;
  engine.Birth(*first);
  GameObject* second = engine.CreateUnbornObject("Second", nullptr, nullptr);
  second->AddComponent<Solo>()->journal = &j;
  GameObject* child = engine.CreateUnbornObject("Child", second, nullptr);
  auto* childRecorder = child->AddComponent<Recorder>(&j, "Child");
  Ref<GameObject> secondRef = second;
  Ref<Recorder> childRef = childRecorder;
  // Second's Awake runs before any hook of its child and destroys both, so the Recorder below
  // never reaches its own Awake.
  engine.Birth(*second);
  EXPECT_FALSE(secondRef) << "the copy reads as none at once";
  EXPECT_FALSE(childRef) << "its children go with it";
  Frames(2);
  EXPECT_THAT(j, ElementsAre("First.Start")) << "the child never got a hook either";
  EXPECT_EQ(Solo::instance.Get(), first->GetComponent<Solo>());
  EXPECT_EQ(engine.Find("Second"), nullptr);
  Solo::instance.Reset();
}

TEST_F(Lifecycle, DeferredDestroyHappensAtFrameEndAndHandlesReadNone) {
  auto& j = journal;
  GameObject* o = engine.CreateObject("A");
  GameObject* child = engine.CreateObject("Child", o);
  child->AddComponent<Recorder>(&j, "Child");
  Ref<GameObject> ref = o;
  Ref<GameObject> childRef = child;
  // This frame gets Start out of the way, so the journal below holds the last frame alone.
  Frames(1);
  j.clear();
  // Destroy only marks the object. The child still gets Update and LateUpdate in the coming frame,
  // then OnDisable and OnDestroy when it ends.
  engine.Destroy(o);
  EXPECT_TRUE(ref) << "still there until the frame ends";
  EXPECT_TRUE(o->IsDestroying());
  Frames(1, kNoFixedStep);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_THAT(j, ElementsAre("Child.Update", "Child.LateUpdate", "Child.OnDisable", "Child.OnDestroy"));
  EXPECT_EQ(engine.ActiveScene().RootCount(), 0);
}

TEST_F(Lifecycle, DestroyWithDelayWaitsScaledTime) {
  GameObject* o = engine.CreateObject("A");
  Ref<GameObject> ref = o;
  engine.Destroy(o, 0.5f);
  EXPECT_FALSE(o->IsDestroying());
  // 0.45 s is short of the 0.5 s delay; the next 0.1 s brings the total to 0.55 s and passes it.
  Seconds(0.45);
  EXPECT_TRUE(ref);
  Seconds(0.1);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyedComponentLeavesItsObject) {
  auto& j = journal;
  GameObject* o = engine.CreateObject("A");
  auto* r = o->AddComponent<Recorder>(&j, "");
  Ref<Recorder> ref = r;
  engine.DestroyImmediate(r);
  EXPECT_FALSE(ref);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  // The component went before its first frame, so this one must add neither Start nor an update.
  Frames(1);
  EXPECT_THAT(j, ElementsAre("Awake", "OnEnable", "OnDisable", "OnDestroy"));
  EXPECT_TRUE(o->Components().empty());
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationOnly) {
  auto& j = journal;
  GameObject* parent = engine.CreateObject("P");
  parent->SetActive(false);
  GameObject* child = engine.CreateObject("C", parent);
  child->AddComponent<Recorder>(&j, "");
  Frames(1);
  EXPECT_TRUE(j.empty()) << "no hook while the parent is inactive";
  // The child's own flag stays true; only the inactive parent makes it inactive in the hierarchy.
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  parent->SetActive(true);
  EXPECT_THAT(j, ElementsAre("Awake", "OnEnable"));
  // Switching off and on again repeats OnDisable and OnEnable but not Awake. Start is still owed
  // from the first activation and comes once, in the next frame.
  parent->SetActive(false);
  parent->SetActive(true);
  Frames(1, kNoFixedStep);
  EXPECT_THAT(j, ElementsAre("Awake", "OnEnable", "OnDisable", "OnEnable", "Start", "Update", "LateUpdate"));
}

TEST_F(Lifecycle, DisabledComponentSkipsUpdatesAndStartsWhenEnabled) {
  auto& j = journal;
  GameObject* o = engine.CreateObject("A");
  auto* r = o->AddComponent<Recorder>(&j, "");
  // Disabled before any frame has run, the component keeps its Start pending through both frames
  // below.
  r->SetEnabled(false);
  Frames(2);
  EXPECT_THAT(j, ElementsAre("Awake", "OnEnable", "OnDisable"));
  j.clear();
  r->SetEnabled(true);
  Frames(1, kNoFixedStep);
  EXPECT_THAT(j, ElementsAre("OnEnable", "Start", "Update", "LateUpdate"));
}

TEST_F(Lifecycle, TeardownRunsDisableAndDestroy) {
  auto& j = journal;
  {
    // The inner scope ends the engine while the journal is still alive to record the hooks its
    // destructor runs.
    Engine local;
    local.CreateObject("A")->AddComponent<Recorder>(&j, "");
  }
  EXPECT_THAT(j, ElementsAre("Awake", "OnEnable", "OnDisable", "OnDestroy"));
}

TEST_F(Lifecycle, KeptObjectsSurviveSceneReplacement) {
  auto& j = journal;
  GameObject* kept = engine.CreateObject("Kept");
  engine.KeepAcrossLoads(kept);
  GameObject* gone = engine.CreateObject("Gone");
  gone->AddComponent<Recorder>(&j, "Gone");
  Ref<GameObject> keptRef = kept, goneRef = gone;
  // No frame runs here: replacing the scene destroys Gone and delivers its last hooks within the
  // call, while Kept can still be found by name afterwards.
  engine.ReplaceActiveScene(std::make_unique<Scene>("Next"));
  EXPECT_TRUE(keptRef);
  EXPECT_FALSE(goneRef);
  EXPECT_TRUE(kept->IsKeptAcrossLoads());
  EXPECT_EQ(engine.ActiveScene().Name(), "Next");
  EXPECT_EQ(engine.Find("Kept"), kept);
  EXPECT_THAT(j, ElementsAre("Gone.Awake", "Gone.OnEnable", "Gone.OnDisable", "Gone.OnDestroy"));
}

}  // namespace
}  // namespace Ember::Testing

namespace Ember::Testing {
namespace {

class Listener : public Component {
  EMBER_COMPONENT(Listener)
 public:
  int heard = 0;
};

TEST_F(Lifecycle, OwnedSubscriptionsEndTheMomentTheComponentIsDestroyed) {
  Subject<int> subject;
  GameObject* o = engine.CreateObject("A");
  auto* l = o->AddComponent<Listener>();
  // The callback holds a plain pointer to the component, so the subscription must not outlive it.
  // Handing it to OwnSubscription ties the two together.
  l->OwnSubscription(subject.Subscribe([l](const int& v) { l->heard += v; }));
  subject.OnNext(2);
  EXPECT_EQ(l->heard, 2);
  engine.DestroyImmediate(o);
  // The component's memory lives until the frame ends; a publish must not reach it meanwhile.
  subject.OnNext(5);
  // A count of zero shows that the subscription itself is gone, without reading the destroyed
  // component.
  EXPECT_EQ(subject.SubscriberCount(), 0u);
  Frames(1);
}

}  // namespace
}  // namespace Ember::Testing
