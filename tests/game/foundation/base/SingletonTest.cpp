/*
 * Checks the Singleton rule: the first living instance holds the registration, a later copy is
 * destroyed on creation, and a destroyed instance frees the place. Hubs and probes write
 * "object.hook" lines to a journal, which shows how far each object got in its life. Plain hubs
 * are added in code, while the kept hub comes from the "Hub Start" scene, so that its order
 * against other components and children is tested too. Start hooks need a frame to run, so the
 * tests step frames before expecting them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/base/Singleton.h"
#include "tests/support/EngineFixture.h"

namespace Vesmark {
namespace {

using ::testing::ElementsAre;

std::vector<std::string>* gJournal = nullptr;

// Records the object's name and not the type, so that a copy and the first hub, which share a
// type, can be told apart, as in "Copy.OnDestroy".
void Note(const Ember::Component& c, const char* hook) {
  if (gJournal) gJournal->push_back(c.GetGameObject().Name() + "." + hook);
}

// A hub with only the base rule.
class FoundationTestPlainHub : public Singleton<FoundationTestPlainHub> {
  EMBER_COMPONENT(FoundationTestPlainHub)
 public:
  void OnEnable() override { Note(*this, "OnEnable"); }
  void Start() override { Note(*this, "Start"); }
  void OnDestroy() override { Note(*this, "OnDestroy"); }
};

// A hub as the game's managers write theirs: base rule first, then keep itself and start up.
class FoundationTestKeptHub : public Singleton<FoundationTestKeptHub> {
  EMBER_COMPONENT(FoundationTestKeptHub)
 public:
  // Static, so it counts across instances and also across tests. The fixture's constructor sets it
  // back to zero.
  static inline int startUps = 0;

 protected:
  void Register() override {
    Singleton::Register();
    // The base call has to come first, because it decides whether this instance or an earlier one
    // holds the registration. A refused copy leaves here, so it is neither kept across loads nor
    // counted as a start-up.
    if (!IsRegistered()) return;
    GetEngine().KeepAcrossLoads(&GetGameObject());
    ++startUps;
  }
};

// Another component of the hub's object, and of its children.
class FoundationTestProbe : public Ember::Component {
  EMBER_COMPONENT(FoundationTestProbe)
 public:
  // If a refused copy's object or children went on waking, their names would show up in the
  // journal through this line.
  void Awake() override { Note(*this, "Awake"); }
  void Start() override { Note(*this, "Start"); }
};

// Registers the component types that the scene content names. The plain hub is missing from the
// list because the tests add it in code.
class SingletonTest : public Ember::Testing::EngineFixture {
 protected:
  SingletonTest() : EngineFixture({.contentDir = VESMARK_TEST_DATA_DIR "/foundation"}) {
    Ember::ComponentRegistry::Global().Register<FoundationTestKeptHub>();
    Ember::ComponentRegistry::Global().Register<FoundationTestProbe>();
    gJournal = &journal;
    FoundationTestKeptHub::startUps = 0;
  }
  // Runs before the base fixture is destroyed, so hooks called during its teardown write nothing.
  ~SingletonTest() override { gJournal = nullptr; }

  FoundationTestPlainHub* MakePlainHub(const char* name) {
    Ember::GameObject* o = engine.CreateObject(name);
    engine.CreateObject(std::string(name) + " Child", o);
    // The returned pointer is usable only while no other plain hub is registered: a refused copy
    // is already destroyed when AddComponent returns. The test of a second copy therefore builds
    // its objects by hand and holds them through Ref.
    return o->AddComponent<FoundationTestPlainHub>();
  }
};

TEST_F(SingletonTest, FirstInstanceRegisters) {
  EXPECT_EQ(FoundationTestPlainHub::Instance(), nullptr);
  FoundationTestPlainHub* first = MakePlainHub("First");
  EXPECT_EQ(FoundationTestPlainHub::Instance(), first);
}

TEST_F(SingletonTest, SecondCopyIsGoneWithItsChildrenBeforeItsStartAndFirstKeepsRegistration) {
  FoundationTestPlainHub* first = MakePlainHub("First");
  Ember::GameObject* copy = engine.CreateObject("Copy");
  // The references are taken before the hub is added, since adding it destroys the object and its
  // child and leaves the raw pointer dangling.
  Ember::Ref<Ember::GameObject> copyRef = copy;
  Ember::Ref<Ember::GameObject> copyChild = engine.CreateObject("Copy Child", copy);
  Ember::Ref<FoundationTestPlainHub> copyHub = copy->AddComponent<FoundationTestPlainHub>();

  EXPECT_FALSE(copyRef);  // at once, not at the end of the frame
  EXPECT_FALSE(copyChild);
  EXPECT_FALSE(copyHub);
  EXPECT_EQ(FoundationTestPlainHub::Instance(), first);
  // Frames are run so that a late Start of the copy would show. "First.Start" comes after
  // "Copy.OnDestroy" because the copy is gone before the first frame.
  Frames(2);
  EXPECT_EQ(FoundationTestPlainHub::Instance(), first);
  // The copy never got further than its creation hook (its Awake ran, so it is told it died).
  EXPECT_THAT(journal, ElementsAre("First.OnEnable", "Copy.OnDestroy", "First.Start"));
}

TEST_F(SingletonTest, CopyAfterTheFirstIsDestroyedRegisters) {
  FoundationTestPlainHub* first = MakePlainHub("First");
  // The object lives until the frame ends, so it still gets its Start in that frame: the journal
  // has "First.Start" before "First.OnDestroy".
  engine.Destroy(&first->GetGameObject());
  Frames(1);
  EXPECT_EQ(FoundationTestPlainHub::Instance(), nullptr);  // a destroyed instance reads as none

  FoundationTestPlainHub* next = MakePlainHub("Next");
  EXPECT_EQ(FoundationTestPlainHub::Instance(), next);
  Frames(1);
  EXPECT_THAT(journal, ElementsAre("First.OnEnable", "First.Start", "First.OnDestroy", "Next.OnEnable", "Next.Start"));
}

TEST_F(SingletonTest, BaseDoesNotKeepItsObjectAcrossLoads) {
  Ember::Ref<FoundationTestPlainHub> hub = MakePlainHub("First");
  // The plain hub never calls KeepAcrossLoads, so it goes with its scene.
  engine.ReplaceActiveScene(std::make_unique<Ember::Scene>("Next"));
  EXPECT_FALSE(hub);
  EXPECT_EQ(FoundationTestPlainHub::Instance(), nullptr);
}

// The start scene's hub comes back with every load of the scene; the kept one stays and the
// copy leaves before any other component of its object or its children wakes.
TEST_F(SingletonTest, ReloadedSceneCopyRemovesItselfAndTheKeptHubStays) {
  ASSERT_TRUE(engine.Scenes().LoadScene("Hub Start"));
  FoundationTestKeptHub* hub = FoundationTestKeptHub::Instance();
  ASSERT_NE(hub, nullptr);
  EXPECT_TRUE(hub->GetGameObject().IsKeptAcrossLoads());
  // Lets the Start hooks of the first load run, so that clearing the journal leaves only what the
  // second load causes.
  Frames(1);
  journal.clear();

  ASSERT_TRUE(engine.Scenes().LoadScene("Hub Start"));
  EXPECT_EQ(FoundationTestKeptHub::Instance(), hub);
  // The copy ran Register as well but returned before the count.
  EXPECT_EQ(FoundationTestKeptHub::startUps, 1);
  EXPECT_EQ(engine.KeptScene().RootCount(), 1);
  // The kept hub has left the loaded scene and the copy is destroyed, so the active scene has no
  // object of that name.
  EXPECT_EQ(engine.ActiveScene().Find("Hub"), nullptr);
  EXPECT_NE(engine.ActiveScene().Find("Other"), nullptr);  // the rest of the scene still loads
  EXPECT_THAT(journal, ElementsAre("Other.Awake"));
  Frames(1);
  EXPECT_THAT(journal, ElementsAre("Other.Awake", "Other.Start"));
}

TEST_F(SingletonTest, SceneLoadAfterTheKeptHubIsDestroyedRegistersTheNewCopy) {
  ASSERT_TRUE(engine.Scenes().LoadScene("Hub Start"));
  Ember::Ref<FoundationTestKeptHub> first = FoundationTestKeptHub::Instance();
  // Takes effect at once, so the registration is free before the next load without running a
  // frame.
  engine.DestroyImmediate(&first->GetGameObject());
  EXPECT_EQ(FoundationTestKeptHub::Instance(), nullptr);

  ASSERT_TRUE(engine.Scenes().LoadScene("Hub Start"));
  FoundationTestKeptHub* second = FoundationTestKeptHub::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(first);
  EXPECT_TRUE(second->GetGameObject().IsKeptAcrossLoads());
  // One start-up for each of the two hubs that registered.
  EXPECT_EQ(FoundationTestKeptHub::startUps, 2);
  // The new hub's child is still there, so it was treated as the first instance and not as a copy.
  EXPECT_NE(second->GetGameObject().Find("Panel"), nullptr);
}

TEST_F(SingletonTest, RegistrationDoesNotOutliveItsEngine) {
  {
    Ember::Engine other;
    other.CreateObject("Elsewhere")->AddComponent<FoundationTestPlainHub>();
    EXPECT_NE(FoundationTestPlainHub::Instance(), nullptr);
  }
  EXPECT_EQ(FoundationTestPlainHub::Instance(), nullptr);
  // Destroying the engine destroys its objects, hence the OnDestroy. No frame ran, hence no Start.
  EXPECT_THAT(journal, ElementsAre("Elsewhere.OnEnable", "Elsewhere.OnDestroy"));
}

}  // namespace
}  // namespace Vesmark
