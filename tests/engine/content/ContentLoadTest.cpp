// Building scenes and templates from tests/data/content: template instances with overrides,
// references by path, and creation hooks in document order after every reference is bound.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/content/ContentTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace Ember {
namespace {

using ContentTest::Journal;
using ContentTest::Need;
using ContentTest::Recorder;
using ContentTest::Spinner;
using ContentTest::Watcher;

// Only contentDir departs from the EngineOptions defaults, so tests on the shared data directory
// and tests on a temporary one differ in nothing but where content is read from.
EngineOptions OptionsFor(const std::filesystem::path& dir) {
  EngineOptions options;
  options.contentDir = dir;
  return options;
}

class ContentLoad : public Testing::EngineFixture {
 protected:
  ContentLoad() : EngineFixture(OptionsFor(ContentTest::DataContentDir())) {}

  // Registration comes before any load, because the documents name components by type and those
  // names have to resolve. The journal is a function-local static that outlives each test, so
  // lines left by an earlier test would break the exact comparison below and the checks on
  // Journal().front().
  void SetUp() override {
    ContentTest::RegisterTestComponents();
    Journal().clear();
  }
  // A function that returns a reference cannot use ASSERT_NE, which returns void. The EXPECT
  // records the path that was missing, and the throw then ends the test before a null pointer is
  // dereferenced.
  GameObject& Get(std::string_view path) {
    GameObject* o = engine.Find(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) throw std::runtime_error("missing object");
    return *o;
  }

  // As a member it is constructed after the base fixture, and so after the engine, and destroyed
  // before it.
  LogCapture log_;
};

TEST_F(ContentLoad, SceneHooksRunInDocumentOrderAfterReferencesAreBound) {
  // The last log line usually explains a failed load. The empty check is needed because back() on
  // an empty vector is undefined.
  ASSERT_TRUE(engine.Scenes().LoadScene("Arena")) << (log_.Lines().empty() ? "" : log_.Lines().back().text);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
  // Every Awake sees its reference already bound, forward ones included (Spawn refers to Tank2,
  // built after it; the gate's override refers to Flag, built after the gate).
  std::vector<std::string> expected = {
      "Awake spawn -> Enemies/Tank2/Head",
      "OnEnable spawn",
      "Awake turret -> Enemies/Tank1/Head/Barrel/Muzzle",
      "OnEnable turret",
      "Awake watcher Tank1 -> head",
      "Awake head -> none",
      "OnEnable head",
      "Awake spinner Barrel",
      "Awake light -> none",
      "OnEnable light",  // enabled by Tank1's override
      "Awake turret -> Enemies/Tank2/Head/Barrel/Muzzle",
      "OnEnable turret",
      "Awake watcher Tank2 -> head",
      "Awake head -> none",
      "OnEnable head",
      "Awake spinner Barrel",
      "Awake light -> none",  // disabled in the template: no OnEnable
      "Awake outpost -> Outpost/Gate/Head",
      "OnEnable outpost",
      "Awake gate -> Outpost/Flag",
      "OnEnable gate",
      "Awake watcher Gate -> head",
      "Awake head -> none",
      "OnEnable head",
      "Awake spinner Barrel",
      // Outpost/Gate/Light is inactive by override: no hooks.
  };
  // Comparing the whole vector makes a missing, extra or reordered hook fail. The same template
  // gives Tank1 eight lines, Tank2 seven (its light is disabled, so Awake but no OnEnable) and
  // Gate six (its inactive Light runs neither). Watcher and Spinner override only Awake, so they
  // add one line each.
  EXPECT_EQ(Journal(), expected);
  EXPECT_EQ(engine.ActiveScene().Name(), "Arena");
  EXPECT_EQ(engine.ActiveScene().RootCount(), 3);
}

TEST_F(ContentLoad, TemplateInstanceOverridesRootPoseChildrenAndFields) {
  ASSERT_TRUE(engine.Scenes().LoadScene("Arena"));
  GameObject& tank1 = Get("Enemies/Tank1");
  GameObject& tank2 = Get("Enemies/Tank2");
  // Root overrides from the instance; what the instance leaves alone comes from the template.
  EXPECT_EQ(tank1.GetTransform().LocalPosition(), Vec3(1, 2, 3));
  // A quaternion and its negation are the same rotation, so the absolute dot product is compared
  // instead of the components. Above 0.99999 the two differ by at most about half a degree; an
  // unrotated tank would give cos 45, about 0.707, and fail.
  Quat r = tank1.GetTransform().LocalRotation(), want = Quat::Euler(0, 90, 0);
  EXPECT_GT(std::abs(r.x * want.x + r.y * want.y + r.z * want.z + r.w * want.w), 0.99999f);
  EXPECT_EQ(tank1.GetTransform().LocalScale(), Vec3(2, 2, 2));
  EXPECT_EQ(tank1.Layer(), 5);
  EXPECT_EQ(tank1.Tag(), "Enemy");
  // Tank2 comes from the same template as Tank1. That it still reads 3 where Tank1 has 5 shows
  // that an override stays with its own instance.
  EXPECT_EQ(tank2.Layer(), 3);
  EXPECT_EQ(tank2.GetTransform().LocalPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(Get("Enemies/Tank1/Head").GetTransform().LocalPosition(), Vec3(0, 1, 0));

  auto* spin1 = Get("Enemies/Tank1/Head/Barrel").GetComponent<Spinner>();
  auto* spin2 = Get("Enemies/Tank2/Head/Barrel").GetComponent<Spinner>();
  ASSERT_TRUE(spin1 && spin2);
  EXPECT_FLOAT_EQ(spin1->speed, 99);  // overridden
  EXPECT_FLOAT_EQ(spin2->speed, 10);  // the template's
  EXPECT_EQ(spin2->axis, Vec3(0, 0, 1));
  // 0x80 is 128, so green is 128 / 255, about 0.502 and not 0.5.
  EXPECT_EQ(spin2->tint, (Color{1, 0x80 / 255.0f, 0, 1}));
  EXPECT_EQ(spin2->mode, ContentTest::SpinMode::Slow);
  EXPECT_EQ(spin2->tags, (std::vector<std::string>{"hot", "loud"}));
  // The override's reference replaces the template's and is read against the scene.
  EXPECT_TRUE(spin1->partner == spin2);
  // The template's self reference binds within each instance.
  EXPECT_TRUE(spin2->partner == spin2);

  // Enabled() belongs to the component and ActiveSelf(), checked further down, to the object. They
  // are separate switches: a disabled Recorder on an active object still gets Awake, while an
  // inactive object gets no hook.
  EXPECT_TRUE(Need(Get("Enemies/Tank1/Light").GetComponent<Recorder>()).Enabled());
  EXPECT_FALSE(Need(Get("Enemies/Tank2/Light").GetComponent<Recorder>()).Enabled());

  GameObject& gate = Get("Outpost/Gate");
  EXPECT_EQ(gate.GetTransform().LocalPosition(), Vec3(5, 0, 0));
  EXPECT_FALSE(Get("Outpost/Gate/Light").ActiveSelf());
  EXPECT_TRUE(Get("Enemies/Tank1/Light").ActiveSelf());
  EXPECT_EQ(Need(gate.GetComponent<Recorder>()).label, "gate");
  // An override of a reference with null clears the template's reference.
  EXPECT_FALSE(Need(Get("Outpost/Gate/Head/Barrel").GetComponent<Spinner>()).partner);
  // Overrides work field by field: clearing partner leaves speed on the same component at the
  // template's 10.
  EXPECT_FLOAT_EQ(Need(Get("Outpost/Gate/Head/Barrel").GetComponent<Spinner>()).speed, 10);
  EXPECT_EQ(Get("Outpost/Flag").Tag(), "Goal");
}

TEST_F(ContentLoad, ReferencesInTemplatesAreRelativeToTheInstanceRoot) {
  ASSERT_TRUE(engine.Scenes().LoadScene("Arena"));
  for (const char* tank : {"Enemies/Tank1", "Enemies/Tank2", "Outpost/Gate"}) {
    SCOPED_TRACE(tank);
    GameObject& root = Get(tank);
    auto* watcher = root.GetComponent<Watcher>();
    ASSERT_NE(watcher, nullptr);
    // A component-typed reference: the Recorder on this instance's Head.
    EXPECT_TRUE(watcher->watched == root.Find("Head")->GetComponent<Recorder>());
    // The size is asserted first because the next checks index the list. A null keeps its place as
    // an empty entry, so the third path stays at index 2.
    ASSERT_EQ(watcher->others.size(), 3u);
    EXPECT_TRUE(watcher->others[0] == &root);  // "" is the template root
    EXPECT_FALSE(watcher->others[1]);          // null is none
    EXPECT_TRUE(watcher->others[2] == root.Find("Head/Barrel"));
  }
  EXPECT_TRUE(Need(Get("Enemies/Tank1").GetComponent<Recorder>()).target ==
              engine.Find("Enemies/Tank1/Head/Barrel/Muzzle"));
}

TEST_F(ContentLoad, InstantiateBirthsACopyInTheActiveSceneAfterBindingItsReferences) {
  // No scene is loaded here, so the active scene starts without roots and the count of 2 below
  // comes from these two copies alone.
  GameObject* a = engine.GetResources().Instantiate("Turret");
  GameObject* b = engine.GetResources().Instantiate("Turret");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetScene(), &engine.ActiveScene());
  EXPECT_EQ(engine.ActiveScene().RootCount(), 2);
  EXPECT_EQ(Journal().front(), "Awake turret -> Turret/Head/Barrel/Muzzle");
  // Both copies are named Turret, so a scene path cannot tell them apart. Each target is therefore
  // looked up from its own copy's root, which also shows that neither copy is bound to the other's
  // parts.
  EXPECT_TRUE(Need(a->GetComponent<Recorder>()).target == a->Find("Head/Barrel/Muzzle"));
  EXPECT_TRUE(Need(b->GetComponent<Recorder>()).target == b->Find("Head/Barrel/Muzzle"));
  EXPECT_TRUE(a->ActiveInHierarchy());
}

TEST_F(ContentLoad, InstantiateUnderAParentAtAWorldPose) {
  GameObject* holder = engine.CreateObject("Holder");
  holder->GetTransform().SetPosition({10, 0, 0});
  // The pose is in world space even though a parent is given. The holder is at x = 10 with no
  // rotation set, so world x = 1 has to become local x = 1 - 10 = -9.
  GameObject* turret = engine.GetResources().Instantiate("Turret", Vec3(1, 2, 3), Quat::Euler(0, 90, 0), holder);
  ASSERT_NE(turret, nullptr);
  EXPECT_EQ(turret->Parent(), holder);
  Vec3 p = turret->GetTransform().Position();
  EXPECT_NEAR(p.x, 1, 1e-4f);
  EXPECT_NEAR(p.y, 2, 1e-4f);
  EXPECT_NEAR(p.z, 3, 1e-4f);
  EXPECT_NEAR(turret->GetTransform().LocalPosition().x, -9, 1e-4f);

  // Without a pose the position is local to the parent, so this object sits at the holder's own
  // position and not at the world origin.
  GameObject* local = engine.GetResources().Instantiate("Outpost", holder);
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->Parent(), holder);
  EXPECT_EQ(local->GetTransform().LocalPosition(), Vec3(0, 0, 0));
  EXPECT_TRUE(Need(local->GetComponent<Recorder>()).target == local->Find("Gate/Head"));
}

TEST_F(ContentLoad, InstantiateUnbornRunsNoHooksUntilBirth) {
  GameObject* turret = engine.GetResources().InstantiateUnborn("Turret");
  ASSERT_NE(turret, nullptr);
  EXPECT_TRUE(Journal().empty());
  EXPECT_FALSE(turret->ActiveInHierarchy());
  // References are already bound for whoever prepares the object.
  EXPECT_TRUE(Need(turret->GetComponent<Recorder>()).target == turret->Find("Head/Barrel/Muzzle"));
  // Whatever is set between InstantiateUnborn and Birth is in place before the first Awake runs,
  // which is the use of the two-step form.
  turret->GetTransform().SetPosition({4, 0, 0});
  engine.Birth(*turret);
  // This has to be an ASSERT, since front() on an empty journal is undefined.
  ASSERT_FALSE(Journal().empty());
  EXPECT_EQ(Journal().front(), "Awake turret -> Turret/Head/Barrel/Muzzle");
  EXPECT_TRUE(turret->ActiveInHierarchy());
}

// Registers the test components: the fixture keeps them from the next test.
using ResourcesTemplates = Testing::StateFixture;

TEST_F(ResourcesTemplates, ParsesOnceAndRetriesAFailureOnTheNextAttempt) {
  ContentTest::RegisterTestComponents();
  ContentTest::TempContent dir;
  LogCapture log;
  // Locals are destroyed in reverse order, so the engine goes before the log capture and the
  // directory it reads from. Keep it declared last.
  Engine engine(OptionsFor(dir.Path()));
  Resources& res = engine.GetResources();
  EXPECT_FALSE(res.HasTemplate("Crate"));
  EXPECT_EQ(res.Instantiate("Crate"), nullptr);
  // One error after two calls: HasTemplate answers false without logging, and only Instantiate
  // reports the missing file.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "templates/Crate.json: no template \"Crate\""));

  dir.Write("templates/Crate.json",
            R"({"name": "Crate", "components": [{"type": "ContentSpinner", "fields": {"speed": "x"}}]})");
  // HasTemplate is already true here although the document cannot be built, so a true answer does
  // not promise that Instantiate will succeed.
  EXPECT_TRUE(res.HasTemplate("Crate"));
  EXPECT_EQ(res.Instantiate("Crate"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_EQ(log.Texts(LogLevel::Error).back(),
            (dir.Path() / "templates" / "Crate.json").string() +
                ": object \"Crate\" component ContentSpinner field \"speed\": expected a number, got \"x\"");

  dir.Write("templates/Crate.json", "{\"name\": \"Crate\", \"layer\": 40}");
  EXPECT_EQ(res.Instantiate("Crate"), nullptr);  // failed parses are not kept
  EXPECT_TRUE(log.Contains(LogLevel::Error, "key \"layer\": expected a layer from 0 to 31, got 40"));

  dir.Write("templates/Crate.json", R"({"name": "Crate", "layer": 7})");
  GameObject* first = res.Instantiate("Crate");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Layer(), 7);
  // The parsed document is kept: a later change to the file is not seen.
  dir.Write("templates/Crate.json", R"({"name": "Crate", "layer": 9})");
  GameObject* second = res.Instantiate("Crate");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Layer(), 7);
  // The three errors are the missing file, the bad speed and the layer of 40. The two successful
  // calls added none.
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST(ResourcesLoadJson, CachesDocumentsAndLogsBadOnes) {
  ContentTest::TempContent dir;
  LogCapture log;
  Engine engine(OptionsFor(dir.Path()));
  std::filesystem::create_directories(dir.Path() / "config");
  dir.Write("config/Global.json", R"({"lives": 3})");
  dir.Write("config/Bad.json", R"({"lives": )");
  auto first = engine.GetResources().LoadJson("config/Global.json");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ((*first)["lives"], 3);
  // This compares pointers, not contents, so a second parse giving an equal document would fail.
  EXPECT_EQ(engine.GetResources().LoadJson("config/Global.json"), first);

  EXPECT_EQ(engine.GetResources().LoadJson("config/Bad.json"), nullptr);
  EXPECT_EQ(engine.GetResources().LoadJson("config/Missing.json"), nullptr);
  auto errors = log.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  // rfind with position 0 can match only at the start, so this is a prefix test. The text after it
  // comes from the JSON parser and is left open.
  EXPECT_EQ(errors[0].rfind((dir.Path() / "config" / "Bad.json").string() + ": invalid JSON: ", 0), 0u) << errors[0];
  EXPECT_EQ(errors[1], (dir.Path() / "config" / "Missing.json").string() + ": cannot open the file");
}

}  // namespace
}  // namespace Ember
