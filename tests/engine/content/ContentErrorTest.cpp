// Every kind of document error fails the load with one line naming the file, the object path,
// the field and the value, and leaves nothing of the document behind: no object, no hook run,
// the previous scene untouched.
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace Ember {
namespace {

using ContentTest::Journal;
using ContentTest::LiveComponents;
using ContentTest::Need;

struct ErrorCase {
  const char* what;
  // The object after a valid one in the scene (so something was already built), or with
  // `wholeScene` the full scene text.
  std::string object;
  // The error line; {dir} is the content folder, {doc} the document being loaded.
  std::string error;
  bool asTemplate = false;  // the same object as a template's root gives the same error
  bool prefix = false;      // `error` is the start of the line
  bool wholeScene = false;
};

const std::vector<ErrorCase>& Cases() {
  static const std::vector<ErrorCase> cases = {
      {"unknown object key", R"({"name": "Root", "colour": 1})", R"({doc}: object "Root": unknown key "colour")", true},
      {"unknown component type", R"({"name": "Root", "children": [{"name": "Gun", "components": [{"type": "Nope"}]}]})",
       R"({doc}: object "Root/Gun": unknown component type "Nope")", true},
      {"unknown field",
       R"({"name": "Root", "children": [{"name": "Gun", "components": [{"type": "ContentSpinner", "fields": {"sped": 1}}]}]})",
       R"({doc}: object "Root/Gun" component ContentSpinner field "sped": unknown field (fields of ContentSpinner: speed, count, level, axis, tint, mode, tags, partner))",
       true},
      {"wrong value type",
       R"({"name": "Root", "children": [{"name": "Gun", "components": [{"type": "ContentSpinner", "fields": {"speed": "fast"}}]}]})",
       R"({doc}: object "Root/Gun" component ContentSpinner field "speed": expected a number, got "fast")", true},
      {"fraction for an integer",
       R"({"name": "Root", "components": [{"type": "ContentSpinner", "fields": {"count": 2.5}}]})",
       R"({doc}: object "Root" component ContentSpinner field "count": expected a whole number, got 2.5)", true},
      {"integer out of range",
       R"({"name": "Root", "components": [{"type": "ContentSpinner", "fields": {"level": 300}}]})",
       R"({doc}: object "Root" component ContentSpinner field "level": expected a whole number from 0 to 255, got 300)",
       true},
      {"bad colour", R"({"name": "Root", "components": [{"type": "ContentSpinner", "fields": {"tint": "#12345"}}]})",
       R"({doc}: object "Root" component ContentSpinner field "tint": expected a colour: [r, g, b] or [r, g, b, a] with values from 0 to 1, or "#RRGGBB" or "#RRGGBBAA", got "#12345")"},
      {"bad list element",
       R"({"name": "Root", "components": [{"type": "ContentSpinner", "fields": {"tags": ["a", 3]}}]})",
       R"({doc}: object "Root" component ContentSpinner field "tags": element 1: expected a string, got 3)"},
      {"layer out of range", R"({"name": "Root", "layer": 32})",
       R"({doc}: object "Root" key "layer": expected a layer from 0 to 31, got 32)", true},
      {"layer not whole", R"({"name": "Root", "layer": 1.5})",
       R"({doc}: object "Root" key "layer": expected a layer from 0 to 31, got 1.5)", true},
      {"active not a bool", R"({"name": "Root", "active": "yes"})",
       R"({doc}: object "Root" key "active": expected true or false, got "yes")", true},
      {"short position", R"({"name": "Root", "position": [1, 2]})",
       R"({doc}: object "Root" key "position": expected an array of 3 numbers, got [1,2])", true},
      {"missing name", R"({"components": []})", R"({doc}: object "[1]": missing key "name")"},
      {"name with a slash", R"({"name": "A/B"})",
       R"({doc}: object "[1]" key "name": expected a non-empty name without "/", got "A/B")"},
      {"children not a list", R"({"name": "Root", "children": {}})",
       R"({doc}: object "Root" key "children": expected an array, got {})", true},
      {"unknown component key", R"({"name": "Root", "components": [{"type": "ContentSpinner", "enable": false}]})",
       R"({doc}: object "Root" component ContentSpinner: unknown key "enable")", true},
      {"unresolved reference",
       R"({"name": "Root", "components": [{"type": "ContentRecorder", "fields": {"target": {"ref": "Root/Missing"}}}]})",
       R"({doc}: object "Root" component ContentRecorder field "target": reference "Root/Missing" matches no object)",
       true},
      {"reference to an object without the component",
       R"({"name": "Root", "components": [{"type": "ContentWatcher", "fields": {"watched": {"ref": "Root"}}}]})",
       R"({doc}: object "Root" component ContentWatcher field "watched": reference "Root": the object has no ContentRecorder)"},
      {"malformed reference",
       R"({"name": "Root", "components": [{"type": "ContentWatcher", "fields": {"others": [{"ref": "Before"}, 5]}}]})",
       R"({doc}: object "Root" component ContentWatcher field "others": element 1: expected a reference {"ref": "Path/To/Object"} or null, got 5)"},
      {"missing template", R"({"template": "Missing"})",
       R"({doc}: object "Missing": cannot load template "Missing": {dir}/templates/Missing.json: no template "Missing")",
       true},
      {"template including itself", R"({"template": "Loop"})",
       R"({dir}/templates/Loop2.json: object "Loop2/Loop": template "Loop" includes itself (Loop > Loop2 > Loop))",
       true},
      {"error inside a template", R"({"template": "Bad"})",
       R"({doc}: object "Bad": cannot load template "Bad": {dir}/templates/Bad.json: object "Bad" component ContentSpinner field "speed": expected a number, got "fast")"},
      {"template that is not JSON", R"({"template": "Broken"})",
       R"({doc}: object "Broken": cannot load template "Broken": {dir}/templates/Broken.json: invalid JSON: parse error)",
       false, true},
      {"instance with an object key", R"({"template": "Gunner", "components": []})",
       R"({doc}: object "Gunner": unknown key "components")"},
      {"override of a missing object", R"({"template": "Gunner", "overrides": [{"path": "Nope", "active": false}]})",
       R"({doc}: object "Gunner" override "Nope": no object at that path in template "Gunner")", true},
      {"override of a missing component",
       R"({"template": "Gunner", "overrides": [{"path": "Gun", "component": "ContentRecorder", "fields": {"label": "x"}}]})",
       R"({doc}: object "Gunner" override "Gun": the object has no component ContentRecorder)", true},
      {"override with a wrong value",
       R"({"template": "Gunner", "name": "G1", "overrides": [{"path": "Gun", "component": "ContentSpinner", "fields": {"speed": true}}]})",
       R"({doc}: object "G1" override "Gun" component ContentSpinner field "speed": expected a number, got true)"},
      {"override with an unknown key", R"({"template": "Gunner", "overrides": [{"path": "Gun", "actve": false}]})",
       R"({doc}: object "Gunner" override "Gun": unknown key "actve")"},
      {"override fields without a component", R"({"template": "Gunner", "overrides": [{"path": "Gun", "fields": {}}]})",
       R"({doc}: object "Gunner" override "Gun": "enabled" and "fields" need a "component")"},
      // Override references belong to the enclosing document: "Gun" is no root of the scene.
      {"override reference read against the enclosing document",
       R"({"template": "Gunner", "overrides": [{"path": "Gun", "component": "ContentSpinner", "fields": {"partner": {"ref": "Gun"}}}]})",
       R"({doc}: object "Gunner" override "Gun" component ContentSpinner field "partner": reference "Gun" matches no object)"},
      {"unknown scene key", R"({"objects": [], "lights": []})", R"({doc}: unknown key "lights")", false, false, true},
      {"scene that is not JSON", R"({"objects": [)", R"({doc}: invalid JSON: parse error at line 1)", false, true,
       true},
      {"objects not a list", R"({"objects": {}})", R"({doc}: key "objects": expected an array, got {})", false, false,
       true},
      // Deep enough that copying the value or writing it into the error line would overflow the
      // stack: the reader stops at the limit instead.
      {"value nested past the depth limit",
       R"({"name": "Root", "components": [{"type": "ContentSpinner", "fields": {"tags": )" + std::string(100000, '[') +
           std::string(100000, ']') + "}}]}",
       "{doc}: nested deeper than 256 levels", true},
      {"document past the size limit", R"({"name": "Root", "tag": ")" + std::string(16u << 20, 'x') + "\"}",
       "{doc}: the file is larger than 16 MB", true, false, true},
  };
  return cases;
}

std::string Expand(std::string text, const std::filesystem::path& dir, const std::filesystem::path& doc) {
  auto replace = [&text](std::string_view key, const std::string& value) {
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
      text.replace(at, key.size(), value);
  };
  replace("{doc}", doc.string());
  replace("{dir}", dir.string());
  return text;
}

void ExpectLine(const std::string& line, const std::string& expected, bool prefix) {
  if (prefix)
    EXPECT_EQ(line.substr(0, expected.size()), expected) << line;
  else
    EXPECT_EQ(line, expected);
}

class ContentErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    ContentTest::RegisterTestComponents();
    dir_.Write("templates/Gunner.json",
               R"({"name": "Gunner", "children": [{"name": "Gun", "components": [{"type": "ContentSpinner"}]}]})");
    dir_.Write("templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop2"}]})");
    dir_.Write("templates/Loop2.json", R"({"name": "Loop2", "children": [{"template": "Loop"}]})");
    dir_.Write("templates/Bad.json",
               R"({"name": "Bad", "components": [{"type": "ContentSpinner", "fields": {"speed": "fast"}}]})");
    dir_.Write("templates/Broken.json", "{\"name\": ");
    dir_.WriteScene("Base", nlohmann::json::parse(R"({"objects": [
        {"name": "Keep", "components": [{"type": "ContentRecorder", "fields": {"label": "base"}}]}]})"));
    EngineOptions options;
    options.contentDir = dir_.Path();
    engine_ = std::make_unique<Engine>(options);
    ASSERT_TRUE(engine_->Scenes().LoadScene("Base"));
    keep_ = engine_->Find("Keep");
    ASSERT_TRUE(keep_);
    Journal().clear();
    liveBefore_ = LiveComponents();
  }
  void TearDown() override { engine_.reset(); }

  void WriteCase(const ErrorCase& c) {
    if (c.wholeScene) {
      dir_.Write("scenes/Case.json", c.object);
      return;
    }
    dir_.Write(
        "scenes/Case.json",
        R"({"objects": [{"name": "Before", "components": [{"type": "ContentRecorder", "fields": {"label": "before"}}]}, )" +
            c.object + "]}");
  }

  // Nothing of the failed document is left and nothing ran.
  void ExpectNothingLeft() {
    EXPECT_EQ(engine_->ActiveScene().Name(), "Base");
    EXPECT_EQ(engine_->ActiveScene().RootCount(), 1);
    EXPECT_TRUE(keep_);
    EXPECT_TRUE(Need(keep_).ActiveInHierarchy());
    EXPECT_EQ(Journal(), std::vector<std::string>{});
    engine_->Tick(0.016);  // frees what was destroyed
    EXPECT_EQ(LiveComponents(), liveBefore_);
    Journal().clear();
  }

  ContentTest::TempContent dir_;
  LogCapture log_;
  std::unique_ptr<Engine> engine_;
  Ref<GameObject> keep_;
  int liveBefore_ = 0;
};

TEST_F(ContentErrors, SceneLoadFailsWithOneLineAndLeavesThePreviousScene) {
  std::filesystem::path doc = dir_.Path() / "scenes" / "Case.json";
  for (const ErrorCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    WriteCase(c);
    log_.Clear();
    EXPECT_FALSE(engine_->Scenes().LoadScene("Case"));
    auto errors = log_.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].find('\n'), std::string::npos);
    ExpectLine(errors[0], Expand(c.error, dir_.Path(), doc), c.prefix);
    ExpectNothingLeft();
  }
}

TEST_F(ContentErrors, AsyncSceneLoadFailsTheOperationWithTheSameLine) {
  std::filesystem::path doc = dir_.Path() / "scenes" / "Case.json";
  for (const ErrorCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    WriteCase(c);
    log_.Clear();
    auto op = engine_->Scenes().LoadSceneAsync("Case");
    for (int frame = 0; frame < 10 && !op->IsDone(); ++frame) {
      engine_->Tick(0.016);
      EXPECT_EQ(engine_->ActiveScene().Name(), "Base");
    }
    ASSERT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_LT(op->Progress(), 1.0f);
    ExpectLine(op->Error(), Expand(c.error, dir_.Path(), doc), c.prefix);
    EXPECT_EQ(log_.Texts(LogLevel::Error), std::vector<std::string>{op->Error()});
    EXPECT_FALSE(engine_->Scenes().IsLoading());
    ExpectNothingLeft();
  }
}

TEST_F(ContentErrors, TemplateInstantiateFailsWithOneLineAndLeavesNoObject) {
  GameObject* parent = engine_->CreateObject("Parent");
  liveBefore_ = LiveComponents();
  int tested = 0;
  for (const ErrorCase& c : Cases()) {
    if (!c.asTemplate) continue;
    SCOPED_TRACE(c.what);
    // A name per case: a template that parsed is kept for the engine's life.
    std::string name = fmt::format("Case{}", ++tested);
    std::filesystem::path doc = dir_.Path() / "templates" / (name + ".json");
    dir_.Write("templates/" + name + ".json", c.object);
    for (GameObject* under : {static_cast<GameObject*>(nullptr), parent}) {
      log_.Clear();
      EXPECT_EQ(engine_->GetResources().Instantiate(name, under), nullptr);
      auto errors = log_.Texts(LogLevel::Error);
      ASSERT_EQ(errors.size(), 1u);
      ExpectLine(errors[0], Expand(c.error, dir_.Path(), doc), c.prefix);
      EXPECT_EQ(parent->ChildCount(), 0);
      EXPECT_EQ(engine_->ActiveScene().RootCount(), 2);  // Keep and Parent
      EXPECT_EQ(Journal(), std::vector<std::string>{});
      engine_->Tick(0.016);
      EXPECT_EQ(LiveComponents(), liveBefore_);
    }
  }
  EXPECT_GT(tested, 5);
}

// The content check's way in: the same refusal as the load, and nothing built, kept or run,
// whether the document loads or not.
TEST_F(ContentErrors, CheckingADocumentGivesTheLoadersLineAndLeavesNothing) {
  std::filesystem::path scene = dir_.Path() / "scenes" / "Case.json";
  int templates = 0;
  for (const ErrorCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    WriteCase(c);
    log_.Clear();
    ExpectLine(engine_->Scenes().CheckScene("Case"), Expand(c.error, dir_.Path(), scene), c.prefix);
    if (c.asTemplate) {
      std::string name = fmt::format("Checked{}", ++templates);
      dir_.Write("templates/" + name + ".json", c.object);
      std::filesystem::path doc = dir_.Path() / "templates" / (name + ".json");
      ExpectLine(engine_->GetResources().CheckTemplate(name), Expand(c.error, dir_.Path(), doc), c.prefix);
    }
    EXPECT_EQ(log_.Texts(LogLevel::Error), std::vector<std::string>{});  // the caller reports it
    ExpectNothingLeft();
  }
  dir_.WriteScene("Good", nlohmann::json::parse(R"({"objects": [{"template": "Gunner"},
      {"name": "Watch", "components": [{"type": "ContentRecorder", "fields": {"target": {"ref": "Gunner/Gun"}}}]}]})"));
  EXPECT_EQ(engine_->Scenes().CheckScene("Good"), "");
  EXPECT_EQ(engine_->GetResources().CheckTemplate("Gunner"), "");
  ExpectNothingLeft();
}

TEST_F(ContentErrors, TemplateReferencesAreRelativeToTheTemplateRoot) {
  // The same path that a scene would read from its roots is read from the template root here.
  dir_.Write("templates/Case.json", R"({"name": "Root", "children": [{"name": "Gun"}],
      "components": [{"type": "ContentRecorder", "fields": {"target": {"ref": "Root/Gun"}}}]})");
  log_.Clear();
  EXPECT_EQ(engine_->GetResources().Instantiate("Case"), nullptr);
  EXPECT_EQ(log_.Texts(LogLevel::Error),
            std::vector<std::string>{(dir_.Path() / "templates" / "Case.json").string() +
                                     ": object \"Root\" component ContentRecorder field \"target\": reference "
                                     "\"Root/Gun\" matches no object"});
  dir_.Write("templates/Case2.json", R"({"name": "Root", "children": [{"name": "Gun"}],
      "components": [{"type": "ContentRecorder", "fields": {"target": {"ref": "Gun"}}}]})");
  GameObject* made = engine_->GetResources().Instantiate("Case2");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(Need(made->GetComponent<ContentTest::Recorder>()).target == made->Find("Gun"));
}

}  // namespace
}  // namespace Ember
