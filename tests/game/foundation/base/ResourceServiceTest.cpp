/*
 * Checks how a ResourceService makes the component it serves, hands it out again, and forgets it
 * when its object, scene or engine goes. Each probe component holds a static service naming a
 * template, and some write a journal line from Awake or the creation hook, so a test can compare
 * the order of steps and count creations. The fixture registers component types before a test asks
 * for a service, because the templates are turned into objects on first use. The services are
 * static and outlive every test's engine, so a registration left behind would leak into the next
 * test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/base/ResourceService.h"
#include "tests/support/EngineFixture.h"

namespace Vesmark {
namespace {

using ::testing::ElementsAre;

// The engine creates the probes, so they have no route to the running test other than this
// pointer. The fixture's constructor sets it and its destructor clears it.
std::vector<std::string>* gJournal = nullptr;

void Note(std::string line) {
  // Without a fixture alive the pointer is null and the line is dropped.
  if (gJournal) gJournal->push_back(std::move(line));
}

const char* YesNo(bool b) { return b ? "yes" : "no"; }

// Kept across loads, with a creation hook (as the haptics service vibrates once when made).
class FoundationTestKeptService : public Ember::Component {
  EMBER_COMPONENT(FoundationTestKeptService)
 public:
  static void OnCreated(FoundationTestKeptService& s) {
    // Uses Registered(), which only reads, and not Instance(), which could make the service and so
    // hide a missing registration. All three facts go into one line, so a single comparison covers
    // the state at the moment of the hook.
    Note(std::string("hook: registered ") + YesNo(service.Registered() == &s) + ", awake " + YesNo(s.awoken) +
         ", kept " + YesNo(s.GetGameObject().IsKeptAcrossLoads()));
  }
  // The service puts "SYS " before this name to find the template, and the object it makes carries
  // the full name "SYS Kept Probe".
  static inline ResourceService<FoundationTestKeptService> service{"Kept Probe", ServiceLifetime::KeptAcrossLoads,
                                                                   &FoundationTestKeptService::OnCreated};
  static FoundationTestKeptService* Instance() { return service.Instance(); }

  // Lets the creation hook tell whether Awake has already run.
  bool awoken = false;
  void Awake() override {
    awoken = true;
    // Code reached from Awake may already use the service.
    Note(std::string("awake: instance is this ") + YesNo(Instance() == this));
  }
};

// Belongs to the scene that was active when it was made.
class FoundationTestSceneService : public Ember::Component {
  EMBER_COMPONENT(FoundationTestSceneService)
 public:
  static inline ResourceService<FoundationTestSceneService> service{"Scene Probe", ServiceLifetime::Scene};
  static FoundationTestSceneService* Instance() { return service.Instance(); }
  // One line stands for one creation, so the number of lines shows whether a lookup made a second
  // object.
  void Awake() override { Note("scene service made"); }
};

// Registers every copy that is created, as the audio manager does.
class FoundationTestEchoService : public Ember::Component {
  EMBER_COMPONENT(FoundationTestEchoService)
 public:
  static inline ResourceService<FoundationTestEchoService> service{"Echo Probe", ServiceLifetime::Scene};
  static FoundationTestEchoService* Instance() { return service.Instance(); }
  // Also runs for a copy instantiated directly, which never passes through service.Instance(), so
  // such a copy takes the registration over.
  void Awake() override { service.Register(this); }
};

// Its template exists but does not carry it.
class FoundationTestBareService : public Ember::Component {
  EMBER_COMPONENT(FoundationTestBareService)
 public:
  // With the kept lifetime a half-made object could be left in either scene, so its test counts
  // the roots of both.
  static inline ResourceService<FoundationTestBareService> service{"Bare Probe", ServiceLifetime::KeptAcrossLoads};
};

// Its template does not exist.
class FoundationTestAbsentService : public Ember::Component {
  EMBER_COMPONENT(FoundationTestAbsentService)
 public:
  static inline ResourceService<FoundationTestAbsentService> service{"Absent Probe", ServiceLifetime::KeptAcrossLoads};
};

// FoundationTestAbsentService is not registered here: its lookup ends at the missing template,
// before a component type is needed.
class ResourceServiceTest : public Ember::Testing::EngineFixture {
 protected:
  // The two adjacent string literals are joined, so the macro must expand to a string literal.
  ResourceServiceTest() : EngineFixture({.contentDir = VESMARK_TEST_DATA_DIR "/foundation"}) {
    // The registry is global while a fixture is built anew for each test, so the same types are
    // registered again with every test of a run.
    auto& registry = Ember::ComponentRegistry::Global();
    registry.Register<FoundationTestKeptService>();
    registry.Register<FoundationTestSceneService>();
    registry.Register<FoundationTestEchoService>();
    registry.Register<FoundationTestBareService>();
    gJournal = &journal;
  }
  // This body runs before the EngineFixture base is destroyed, so a Note made during that teardown
  // is dropped.
  ~ResourceServiceTest() override { gJournal = nullptr; }

  // Swaps in an empty scene without reading content. Its name lets a test confirm that the new
  // scene is the active one.
  void ReplaceScene() { engine.ReplaceActiveScene(std::make_unique<Ember::Scene>("Next")); }
};

TEST_F(ResourceServiceTest, FirstUseMakesTheServiceFromItsNamedTemplateOnce) {
  // Registered() makes nothing, so this also shows that no earlier test left a registration in the
  // static service.
  EXPECT_EQ(FoundationTestKeptService::service.Registered(), nullptr);
  FoundationTestKeptService* made = FoundationTestKeptService::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetGameObject().Name(), "SYS Kept Probe");
  // A child from the template proves that its whole content was instantiated, not just a root with
  // the right name.
  EXPECT_NE(made->GetGameObject().Find("Speaker"), nullptr);
  EXPECT_EQ(FoundationTestKeptService::Instance(), made);
  EXPECT_EQ(FoundationTestKeptService::service.Registered(), made);
  // A single root after two Instance() calls shows that the second call found the first object and
  // did not build another.
  EXPECT_EQ(engine.KeptScene().RootCount(), 1);
  // Registered before Awake; the hook after Awake and before the object is kept.
  EXPECT_THAT(journal, ElementsAre("awake: instance is this yes", "hook: registered yes, awake yes, kept no"));
}

TEST_F(ResourceServiceTest, KeptServiceSurvivesSceneReplacementAsTheSameObject) {
  // A Ref turns empty when its object is destroyed, so it can be tested after the replacements,
  // where a raw pointer could dangle.
  Ember::Ref<FoundationTestKeptService> made = FoundationTestKeptService::Instance();
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->GetGameObject().IsKeptAcrossLoads());
  ReplaceScene();
  // The frame between the replacements gives deferred work a chance to run, so the service is
  // shown to survive both before and after it.
  Frames(1);
  ReplaceScene();
  ASSERT_TRUE(made);
  EXPECT_EQ(FoundationTestKeptService::Instance(), made.Get());
  EXPECT_EQ(journal.size(), 2u);  // made once: one Awake, one hook
}

TEST_F(ResourceServiceTest, SceneServiceIsMadeAfreshAfterTheSceneThatHeldItIsReplaced) {
  Ember::Ref<FoundationTestSceneService> first = FoundationTestSceneService::Instance();
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->GetGameObject().IsKeptAcrossLoads());
  EXPECT_EQ(engine.ActiveScene().Find("SYS Scene Probe"), &first->GetGameObject());
  EXPECT_EQ(FoundationTestSceneService::Instance(), first.Get());

  ReplaceScene();
  // The old scene's objects are gone as soon as it is replaced, with no frame in between.
  EXPECT_FALSE(first);
  EXPECT_EQ(FoundationTestSceneService::service.Registered(), nullptr);
  FoundationTestSceneService* second = FoundationTestSceneService::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(engine.ActiveScene().Name(), "Next");
  EXPECT_EQ(engine.ActiveScene().Find("SYS Scene Probe"), &second->GetGameObject());
  EXPECT_THAT(journal, ElementsAre("scene service made", "scene service made"));
}

TEST_F(ResourceServiceTest, DestroyedServiceIsMadeAgainOnNextUse) {
  FoundationTestSceneService* first = FoundationTestSceneService::Instance();
  // Only requests the destruction. Until the frame ends the object is alive and still the
  // registered one.
  engine.Destroy(&first->GetGameObject());
  EXPECT_EQ(FoundationTestSceneService::Instance(), first);  // destroys wait for the frame's end
  Frames(1);
  // A new component may land at the freed address, so comparing it with the first pointer would
  // prove nothing. The single root and the two journal lines show that it was made again.
  Ember::Ref<FoundationTestSceneService> second = FoundationTestSceneService::Instance();
  ASSERT_TRUE(second);
  EXPECT_EQ(engine.ActiveScene().RootCount(), 1);
  EXPECT_THAT(journal, ElementsAre("scene service made", "scene service made"));
}

TEST_F(ResourceServiceTest, SelfRegisteringServiceTheLatestCreatedWins) {
  FoundationTestEchoService* first = FoundationTestEchoService::Instance();
  ASSERT_NE(first, nullptr);
  // Goes past the service on purpose: only the copy's own Awake can register it.
  Ember::GameObject* another = engine.GetResources().Instantiate("SYS Echo Probe");
  ASSERT_NE(another, nullptr);
  EXPECT_EQ(FoundationTestEchoService::Instance(), another->GetComponent<FoundationTestEchoService>());
  // Taking over the registration does not remove the earlier copy, so both objects remain.
  EXPECT_EQ(engine.ActiveScene().RootCount(), 2);
}

TEST_F(ResourceServiceTest, MissingTemplateLeavesTheServiceUnregisteredAndLogs) {
  // Has to exist before the call whose messages it collects.
  Ember::LogCapture capture;
  EXPECT_EQ(FoundationTestAbsentService::service.Instance(), nullptr);
  EXPECT_EQ(FoundationTestAbsentService::service.Registered(), nullptr);
  EXPECT_TRUE(capture.Contains(Ember::LogLevel::Error, "no template \"SYS Absent Probe\""));
  EXPECT_EQ(engine.ActiveScene().RootCount(), 0);
  EXPECT_EQ(engine.KeptScene().RootCount(), 0);
  // Every use tries again, so a template added later is found.
  EXPECT_EQ(FoundationTestAbsentService::service.Instance(), nullptr);
  // One error for each of the two Instance() calls: the failure is not remembered.
  EXPECT_EQ(capture.Count(Ember::LogLevel::Error), 2);
}

TEST_F(ResourceServiceTest, TemplateWithoutTheServiceComponentIsUndoneWithOneWarning) {
  Ember::LogCapture capture;
  EXPECT_EQ(FoundationTestBareService::service.Instance(), nullptr);
  EXPECT_EQ(FoundationTestBareService::service.Registered(), nullptr);
  auto warnings = capture.Texts(Ember::LogLevel::Warning);
  // An assertion that stops the test, because the next lines index the first element.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], ::testing::HasSubstr("\"SYS Bare Probe\""));
  EXPECT_THAT(warnings[0], ::testing::HasSubstr("FoundationTestBareService"));
  // No frame has run, so the object built from the template was removed within the call itself.
  EXPECT_EQ(engine.ActiveScene().RootCount(), 0);
  EXPECT_EQ(engine.KeptScene().RootCount(), 0);
}

TEST_F(ResourceServiceTest, RegistrationDoesNotOutliveItsEngine) {
  {
    // The end of the block destroys this second engine while the static service lives on, which is
    // the case under test.
    Ember::Engine other{Ember::EngineOptions{.contentDir = VESMARK_TEST_DATA_DIR "/foundation"}};
    EXPECT_NE(FoundationTestKeptService::Instance(), nullptr);
  }
  // Instance() could make a new service here and hide a stale registration.
  EXPECT_EQ(FoundationTestKeptService::service.Registered(), nullptr);
}

// A plain TEST, so no fixture creates an engine. The first line stops the test if one is still
// current, as the second would then prove nothing.
TEST(ResourceServiceWithoutEngine, GivesNone) {
  ASSERT_EQ(Ember::Engine::Current(), nullptr);
  EXPECT_EQ(FoundationTestKeptService::Instance(), nullptr);
}

}  // namespace
}  // namespace Vesmark
