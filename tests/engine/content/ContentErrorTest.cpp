// Every kind of document error fails the load with one line naming the file, the object path,
// the field and the value, and leaves nothing of the document behind: no object, no hook run,
// the previous scene untouched.
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/content/ContentTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace Ember {
namespace {

using ContentTest::Journal;
using ContentTest::LiveComponents;
using ContentTest::Need;

// One broken document and the line it must produce. The tests below run the same table through the
// scene load, the async load, template instantiation and the content check, so a new entry is
// covered by each path it applies to.
struct ErrorCase {
  // Shown by SCOPED_TRACE, so a failure inside the loops names its case.
  const char* what;
  // The object after a valid one in the scene (so something was already built), or with
  // `wholeScene` the full scene text.
  std::string object;
  // The error line; {dir} is the content folder, {doc} the document being loaded.
  std::string error;
  // Left off where the line depends on the place in the scene: a nameless object is called "[1]"
  // because it is the second root, after "Before".
  bool asTemplate = false;  // the same object as a template's root gives the same error
  // Used for JSON syntax errors, where the rest of the line is the parser's own wording and is not
  // pinned down here.
  bool prefix = false;      // `error` is the start of the line
  // The size-limit case sets this together with `asTemplate`, because the same text serves as
  // either file. Its "name" key would be unknown in a scene, but the size is refused before any
  // key is looked at.
  bool wholeScene = false;
};

const std::vector<ErrorCase>& Cases() {
  // Built once and shared, which matters because two entries are large: one nests 100000 brackets,
  // one holds 16 MB of text. Object paths in the errors run from the root down, as in "Root/Gun",
  // and list positions count from 0, so "element 1" is the second. For a template instance, the
  // override path is relative to the instance and leaves out its root: "Gun", not "Gunner/Gun".
  static const std::vector<ErrorCase> cases = {
      {.what = "unknown object key",
       .object = R"({"name": "Root", "colour": 1})",
       .error = R"({doc}: object "Root": unknown key "colour")",
       .asTemplate = true},
      {.what = "unknown component type",
       .object = R"({"name": "Root", "children": [{"name": "Gun", "components": [{"type": "Nope"}]}]})",
       .error = R"({doc}: object "Root/Gun": unknown component type "Nope")",
       .asTemplate = true},
      {.what = "unknown field",
       .object =
           R"({"name": "Root", "children": [{"name": "Gun", "components": [{"type": "ContentSpinner", "fields": {"sped": 1}}]}]})",
       .error =
           R"({doc}: object "Root/Gun" component ContentSpinner field "sped": unknown field (fields of ContentSpinner: speed, count, level, axis, tint, mode, tags, partner))",
       .asTemplate = true},
      {.what = "wrong value type",
       .object =
           R"({"name": "Root", "children": [{"name": "Gun", "components": [{"type": "ContentSpinner", "fields": {"speed": "fast"}}]}]})",
       .error = R"({doc}: object "Root/Gun" component ContentSpinner field "speed": expected a number, got "fast")",
       .asTemplate = true},
      {.what = "fraction for an integer",
       .object = R"({"name": "Root", "components": [{"type": "ContentSpinner", "fields": {"count": 2.5}}]})",
       .error = R"({doc}: object "Root" component ContentSpinner field "count": expected a whole number, got 2.5)",
       .asTemplate = true},
      {.what = "integer out of range",
       .object = R"({"name": "Root", "components": [{"type": "ContentSpinner", "fields": {"level": 300}}]})",
       .error =
           R"({doc}: object "Root" component ContentSpinner field "level": expected a whole number from 0 to 255, got 300)",
       .asTemplate = true},
      {.what = "bad colour",
       .object = R"({"name": "Root", "components": [{"type": "ContentSpinner", "fields": {"tint": "#12345"}}]})",
       .error =
           R"({doc}: object "Root" component ContentSpinner field "tint": expected a colour: [r, g, b] or [r, g, b, a] with values from 0 to 1, or "#RRGGBB" or "#RRGGBBAA", got "#12345")"},
      {.what = "bad list element",
       .object = R"({"name": "Root", "components": [{"type": "ContentSpinner", "fields": {"tags": ["a", 3]}}]})",
       .error = R"({doc}: object "Root" component ContentSpinner field "tags": element 1: expected a string, got 3)"},
      {.what = "layer out of range",
       .object = R"({"name": "Root", "layer": 32})",
       .error = R"({doc}: object "Root" key "layer": expected a layer from 0 to 31, got 32)",
       .asTemplate = true},
      {.what = "layer not whole",
       .object = R"({"name": "Root", "layer": 1.5})",
       .error = R"({doc}: object "Root" key "layer": expected a layer from 0 to 31, got 1.5)",
       .asTemplate = true},
      {.what = "active not a bool",
       .object = R"({"name": "Root", "active": "yes"})",
       .error = R"({doc}: object "Root" key "active": expected true or false, got "yes")",
       .asTemplate = true},
      {.what = "short position",
       .object = R"({"name": "Root", "position": [1, 2]})",
       .error = R"({doc}: object "Root" key "position": expected an array of 3 numbers, got [1,2])",
       .asTemplate = true},
      {.what = "missing name",
       .object = R"({"components": []})",
       .error = R"({doc}: object "[1]": missing key "name")"},
      {.what = "name with a slash",
       .object = R"({"name": "A/B"})",
       .error = R"({doc}: object "[1]" key "name": expected a non-empty name without "/", got "A/B")"},
      {.what = "children not a list",
       .object = R"({"name": "Root", "children": {}})",
       .error = R"({doc}: object "Root" key "children": expected an array, got {})",
       .asTemplate = true},
      {.what = "unknown component key",
       .object = R"({"name": "Root", "components": [{"type": "ContentSpinner", "enable": false}]})",
       .error = R"({doc}: object "Root" component ContentSpinner: unknown key "enable")",
       .asTemplate = true},
      {.what = "unresolved reference",
       .object =
           R"({"name": "Root", "components": [{"type": "ContentRecorder", "fields": {"target": {"ref": "Root/Missing"}}}]})",
       .error =
           R"({doc}: object "Root" component ContentRecorder field "target": reference "Root/Missing" matches no object)",
       .asTemplate = true},
      {.what = "reference to an object without the component",
       .object =
           R"({"name": "Root", "components": [{"type": "ContentWatcher", "fields": {"watched": {"ref": "Root"}}}]})",
       .error =
           R"({doc}: object "Root" component ContentWatcher field "watched": reference "Root": the object has no ContentRecorder)"},
      {.what = "malformed reference",
       .object =
           R"({"name": "Root", "components": [{"type": "ContentWatcher", "fields": {"others": [{"ref": "Before"}, 5]}}]})",
       .error =
           R"({doc}: object "Root" component ContentWatcher field "others": element 1: expected a reference {"ref": "Path/To/Object"} or null, got 5)"},
      {.what = "missing template",
       .object = R"({"template": "Missing"})",
       .error =
           R"({doc}: object "Missing": cannot load template "Missing": {dir}/templates/Missing.json: no template "Missing")",
       .asTemplate = true},
      {.what = "template including itself",
       .object = R"({"template": "Loop"})",
       .error =
           R"({dir}/templates/Loop2.json: object "Loop2/Loop": template "Loop" includes itself (Loop > Loop2 > Loop))",
       .asTemplate = true},
      {.what = "error inside a template",
       .object = R"({"template": "Bad"})",
       .error =
           R"({doc}: object "Bad": cannot load template "Bad": {dir}/templates/Bad.json: object "Bad" component ContentSpinner field "speed": expected a number, got "fast")"},
      {.what = "template that is not JSON",
       .object = R"({"template": "Broken"})",
       .error =
           R"({doc}: object "Broken": cannot load template "Broken": {dir}/templates/Broken.json: invalid JSON: parse error)",
       .asTemplate = false,
       .prefix = true},
      {.what = "instance with an object key",
       .object = R"({"template": "Gunner", "components": []})",
       .error = R"({doc}: object "Gunner": unknown key "components")"},
      {.what = "override of a missing object",
       .object = R"({"template": "Gunner", "overrides": [{"path": "Nope", "active": false}]})",
       .error = R"({doc}: object "Gunner" override "Nope": no object at that path in template "Gunner")",
       .asTemplate = true},
      {.what = "override of a missing component",
       .object =
           R"({"template": "Gunner", "overrides": [{"path": "Gun", "component": "ContentRecorder", "fields": {"label": "x"}}]})",
       .error = R"({doc}: object "Gunner" override "Gun": the object has no component ContentRecorder)",
       .asTemplate = true},
      {.what = "override with a wrong value",
       .object =
           R"({"template": "Gunner", "name": "G1", "overrides": [{"path": "Gun", "component": "ContentSpinner", "fields": {"speed": true}}]})",
       .error =
           R"({doc}: object "G1" override "Gun" component ContentSpinner field "speed": expected a number, got true)"},
      {.what = "override with an unknown key",
       .object = R"({"template": "Gunner", "overrides": [{"path": "Gun", "actve": false}]})",
       .error = R"({doc}: object "Gunner" override "Gun": unknown key "actve")"},
      {.what = "override fields without a component",
       .object = R"({"template": "Gunner", "overrides": [{"path": "Gun", "fields": {}}]})",
       .error = R"({doc}: object "Gunner" override "Gun": "enabled" and "fields" need a "component")"},
      // Override references belong to the enclosing document: "Gun" is no root of the scene.
      {.what = "override reference read against the enclosing document",
       .object =
           R"({"template": "Gunner", "overrides": [{"path": "Gun", "component": "ContentSpinner", "fields": {"partner": {"ref": "Gun"}}}]})",
       .error =
           R"({doc}: object "Gunner" override "Gun" component ContentSpinner field "partner": reference "Gun" matches no object)"},
      {.what = "unknown scene key",
       .object = R"({"objects": [], "lights": []})",
       .error = R"({doc}: unknown key "lights")",
       .asTemplate = false,
       .prefix = false,
       .wholeScene = true},
      {.what = "scene that is not JSON",
       .object = R"({"objects": [)",
       .error = R"({doc}: invalid JSON: parse error at line 1)",
       .asTemplate = false,
       .prefix = true,
       .wholeScene = true},
      {.what = "objects not a list",
       .object = R"({"objects": {}})",
       .error = R"({doc}: key "objects": expected an array, got {})",
       .asTemplate = false,
       .prefix = false,
       .wholeScene = true},
      // Deep enough that copying the value or writing it into the error line would overflow the
      // stack: the reader stops at the limit instead.
      {.what = "value nested past the depth limit",
       .object = R"({"name": "Root", "components": [{"type": "ContentSpinner", "fields": {"tags": )" +
                 std::string(100000, '[') + std::string(100000, ']') + "}}]}",
       .error = "{doc}: nested deeper than 256 levels",
       .asTemplate = true},
      {.what = "document past the size limit",
       .object = R"({"name": "Root", "tag": ")" + std::string(16u << 20, 'x') + "\"}",
       .error = "{doc}: the file is larger than 16 MB",
       .asTemplate = true,
       .prefix = false,
       .wholeScene = true},
  };
  return cases;
}

// Fills in the real paths, which differ from run to run. For instance "{doc}: no objects" becomes
// the full path of Case.json followed by the same text. The text is taken by value, so the shared
// table stays as it is.
std::string Expand(std::string text, const std::filesystem::path& dir, const std::filesystem::path& doc) {
  auto replace = [&text](std::string_view key, const std::string& value) {
    // The search goes on behind the inserted value, so a path that happened to contain the key
    // could not make this loop forever.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
      text.replace(at, key.size(), value);
  };
  replace("{doc}", doc.string());
  replace("{dir}", dir.string());
  return text;
}

// A line shorter than the expected start simply compares unequal, as substr cuts at the end of the
// string. With a prefix, the whole line is printed too, so the part that was not compared can be
// seen on failure.
void ExpectLine(const std::string& line, const std::string& expected, bool prefix) {
  if (prefix)
    EXPECT_EQ(line.substr(0, expected.size()), expected) << line;
  else
    EXPECT_EQ(line, expected);
}

// Gives each test its own content folder and an engine reading from it, with a healthy scene
// "Base" already loaded. OwnContent has to stay the first base class: bases are built in the order
// listed, and the engine's constructor argument reads content.Path(). On the way down the engine
// goes first, while its folder still exists.
class ContentErrors : protected Testing::OwnContent, public Testing::EngineFixture {
 protected:
  ContentErrors() : EngineFixture(EngineOptions{.contentDir = content.Path()}) {}

  // The order matters. Component types must be registered before a document names them, and the
  // journal and the live count are taken after Base has loaded, so its own hooks and components
  // are not blamed on a failed document.
  void SetUp() override {
    ContentTest::RegisterTestComponents();
    // The sound template used by the override cases: a root with one child "Gun" that carries a
    // ContentSpinner and no ContentRecorder.
    content.Write("templates/Gunner.json",
                  R"({"name": "Gunner", "children": [{"name": "Gun", "components": [{"type": "ContentSpinner"}]}]})");
    // Loop and Loop2 include each other. Starting from Loop, the reader meets Loop again inside
    // Loop2 and reports the chain Loop > Loop2 > Loop instead of recursing without end.
    content.Write("templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop2"}]})");
    content.Write("templates/Loop2.json", R"({"name": "Loop2", "children": [{"template": "Loop"}]})");
    // Valid JSON with a wrong value, so the error arises inside the template and has to be passed
    // on by the document that uses it.
    content.Write("templates/Bad.json",
                  R"({"name": "Bad", "components": [{"type": "ContentSpinner", "fields": {"speed": "fast"}}]})");
    // Cut off in the middle of an object, which makes it a syntax error and not a wrong value.
    content.Write("templates/Broken.json", "{\"name\": ");
    content.WriteScene("Base", nlohmann::json::parse(R"({"objects": [
        {"name": "Keep", "components": [{"type": "ContentRecorder", "fields": {"label": "base"}}]}]})"));
    ASSERT_TRUE(engine.Scenes().LoadScene("Base"));
    // Held as a Ref so later checks can ask whether the object still exists.
    keep_ = engine.Find("Keep");
    ASSERT_TRUE(keep_);
    Journal().clear();
    liveBefore_ = LiveComponents();
  }

  // Each case overwrites the same scene file, so every load has to read it afresh. A valid
  // "Before" with a recorder precedes the broken object; if the loader ran hooks before the whole
  // document was accepted, the recorder would show it in the journal. Whole-scene cases are
  // written as they are, because the point there is the outer structure.
  void WriteCase(const ErrorCase& c) {
    if (c.wholeScene) {
      content.Write("scenes/Case.json", c.object);
      return;
    }
    content.Write(
        "scenes/Case.json",
        R"({"objects": [{"name": "Before", "components": [{"type": "ContentRecorder", "fields": {"label": "before"}}]}, )" +
            c.object + "]}");
  }

  // Nothing of the failed document is left and nothing ran.
  void ExpectNothingLeft() {
    EXPECT_EQ(engine.ActiveScene().Name(), "Base");
    // Only "Keep" is left as a root, so neither "Before" nor the broken object was added to the
    // running scene.
    EXPECT_EQ(engine.ActiveScene().RootCount(), 1);
    EXPECT_TRUE(keep_);
    EXPECT_TRUE(Need(keep_).ActiveInHierarchy());
    // Must come before the frame below, which may run hooks of the surviving scene and write to
    // the journal.
    EXPECT_EQ(Journal(), std::vector<std::string>{});
    Frames(1);  // frees what was destroyed
    // Counted after the frame, because components of a half-built document are destroyed at once
    // but freed only later.
    EXPECT_EQ(LiveComponents(), liveBefore_);
    // Drops whatever that frame wrote, so the next case in the loop starts with an empty journal.
    Journal().clear();
  }

  // Collects the log for the whole test; the loops clear it per case so that a count of one error
  // means one for this case.
  LogCapture log_;
  Ref<GameObject> keep_;
  // The number of live components before any broken document was read, used as the baseline for
  // finding leaks.
  int liveBefore_ = 0;
};

TEST_F(ContentErrors, SceneLoadFailsWithOneLineAndLeavesThePreviousScene) {
  // All cases share this path, since WriteCase reuses the one file name.
  std::filesystem::path doc = content.Path() / "scenes" / "Case.json";
  for (const ErrorCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    WriteCase(c);
    log_.Clear();
    EXPECT_FALSE(engine.Scenes().LoadScene("Case"));
    auto errors = log_.Texts(LogLevel::Error);
    // ASSERT, because errors[0] is read next and would not exist if nothing had been logged.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].find('\n'), std::string::npos);
    ExpectLine(errors[0], Expand(c.error, content.Path(), doc), c.prefix);
    ExpectNothingLeft();
  }
}

TEST_F(ContentErrors, AsyncSceneLoadFailsTheOperationWithTheSameLine) {
  std::filesystem::path doc = content.Path() / "scenes" / "Case.json";
  for (const ErrorCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    WriteCase(c);
    log_.Clear();
    auto op = engine.Scenes().LoadSceneAsync("Case");
    // The old scene is checked inside the condition, so it is looked at while the load is under
    // way and not just at the end. The limit of 10 keeps a load that never finishes from hanging
    // the test, and the assertion below then reports it.
    FramesUntil(
        [&] {
          EXPECT_EQ(engine.ActiveScene().Name(), "Base");
          return op->IsDone();
        },
        10);
    ASSERT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    // A failed load is done but never claims full progress, so code that waits for 1.0 alone would
    // not take it for a success.
    EXPECT_LT(op->Progress(), 1.0f);
    ExpectLine(op->Error(), Expand(c.error, content.Path(), doc), c.prefix);
    // The operation's error and the single logged line must be the same text.
    EXPECT_EQ(log_.Texts(LogLevel::Error), std::vector<std::string>{op->Error()});
    // The manager must be free again, as the next case starts another load at once.
    EXPECT_FALSE(engine.Scenes().IsLoading());
    ExpectNothingLeft();
  }
}

TEST_F(ContentErrors, TemplateInstantiateFailsWithOneLineAndLeavesNoObject) {
  GameObject* parent = engine.CreateObject("Parent");
  // Taken again because Parent now belongs to the state that has to remain unchanged.
  liveBefore_ = LiveComponents();
  int tested = 0;
  for (const ErrorCase& c : Cases()) {
    if (!c.asTemplate) continue;
    SCOPED_TRACE(c.what);
    // A name per case: a template that parsed is kept for the engine's life.
    std::string name = fmt::format("Case{}", ++tested);
    std::filesystem::path doc = content.Path() / "templates" / (name + ".json");
    content.Write("templates/" + name + ".json", c.object);
    // Runs once at the root of the scene and once below a parent, since leftovers would show up in
    // a different place each time. The second round also proves that a template refused once is
    // refused again with the same line. The cast gives both list entries one type, which the loop
    // needs.
    for (GameObject* under : {static_cast<GameObject*>(nullptr), parent}) {
      log_.Clear();
      EXPECT_EQ(engine.GetResources().Instantiate(name, under), nullptr);
      auto errors = log_.Texts(LogLevel::Error);
      ASSERT_EQ(errors.size(), 1u);
      ExpectLine(errors[0], Expand(c.error, content.Path(), doc), c.prefix);
      EXPECT_EQ(parent->ChildCount(), 0);
      EXPECT_EQ(engine.ActiveScene().RootCount(), 2);  // Keep and Parent
      EXPECT_EQ(Journal(), std::vector<std::string>{});
      // Lets the engine free what it destroyed before the components are counted.
      Frames(1);
      EXPECT_EQ(LiveComponents(), liveBefore_);
    }
  }
  // Guards against a table in which no entry is marked `asTemplate`, where the loop would skip
  // everything and still pass.
  EXPECT_GT(tested, 5);
}

// The content check's way in: the same refusal as the load, and nothing built, kept or run,
// whether the document loads or not.
TEST_F(ContentErrors, CheckingADocumentGivesTheLoadersLineAndLeavesNothing) {
  std::filesystem::path scene = content.Path() / "scenes" / "Case.json";
  int templates = 0;
  for (const ErrorCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    WriteCase(c);
    log_.Clear();
    // The check returns its line instead of logging it, and an empty string means the document is
    // fine.
    ExpectLine(engine.Scenes().CheckScene("Case"), Expand(c.error, content.Path(), scene), c.prefix);
    if (c.asTemplate) {
      // Fresh names again, kept apart from the "Case" names, so that each check reads the file
      // just written.
      std::string name = fmt::format("Checked{}", ++templates);
      content.Write("templates/" + name + ".json", c.object);
      std::filesystem::path doc = content.Path() / "templates" / (name + ".json");
      ExpectLine(engine.GetResources().CheckTemplate(name), Expand(c.error, content.Path(), doc), c.prefix);
    }
    EXPECT_EQ(log_.Texts(LogLevel::Error), std::vector<std::string>{});  // the caller reports it
    ExpectNothingLeft();
  }
  // A valid counterpart that uses a template and a reference into it: "Gunner/Gun" starts at the
  // scene's root, which here is the template instance.
  content.WriteScene("Good", nlohmann::json::parse(R"({"objects": [{"template": "Gunner"},
      {"name": "Watch", "components": [{"type": "ContentRecorder", "fields": {"target": {"ref": "Gunner/Gun"}}}]}]})"));
  EXPECT_EQ(engine.Scenes().CheckScene("Good"), "");
  EXPECT_EQ(engine.GetResources().CheckTemplate("Gunner"), "");
  // Passing the check must be as free of traces as failing it: no scene change, no hooks and no
  // extra components.
  ExpectNothingLeft();
}

TEST_F(ContentErrors, TemplateReferencesAreRelativeToTheTemplateRoot) {
  // The same path that a scene would read from its roots is read from the template root here.
  content.Write("templates/Case.json", R"({"name": "Root", "children": [{"name": "Gun"}],
      "components": [{"type": "ContentRecorder", "fields": {"target": {"ref": "Root/Gun"}}}]})");
  log_.Clear();
  // "Root/Gun" is looked up below the template's root, where there is no child named "Root", so
  // the load is refused.
  EXPECT_EQ(engine.GetResources().Instantiate("Case"), nullptr);
  EXPECT_EQ(log_.Texts(LogLevel::Error),
            std::vector<std::string>{(content.Path() / "templates" / "Case.json").string() +
                                     ": object \"Root\" component ContentRecorder field \"target\": reference "
                                     "\"Root/Gun\" matches no object"});
  content.Write("templates/Case2.json", R"({"name": "Root", "children": [{"name": "Gun"}],
      "components": [{"type": "ContentRecorder", "fields": {"target": {"ref": "Gun"}}}]})");
  // With the root left out of the path, the same structure loads.
  GameObject* made = engine.GetResources().Instantiate("Case2");
  ASSERT_NE(made, nullptr);
  // The reference points to the child of this very instance, found again here by the same relative
  // path.
  EXPECT_TRUE(Need(made->GetComponent<ContentTest::Recorder>()).target == made->Find("Gun"));
}

}  // namespace
}  // namespace Ember
