// Content the game cannot read or trust stops the start: each row breaks one thing in a copy of
// the shipped content and expects the check to name the file (and field), and to refuse the
// start; other problems are reported without stopping it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/EngineComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "game/GameComponents.h"
#include "game/core/content-checks/ContentChecks.h"
#include "game/core/content-checks/ContentValidator.h"
#include "tests/game/core/config/ConfigTestSupport.h"
#include "tests/support/TempContent.h"

namespace Vesmark {
namespace {

using Ember::Testing::TempContent;
using nlohmann::json;

// One row of the table below: the break to make in a content copy, and the problem the check must
// then report. The file is compared whole, but the message only has to occur somewhere in the
// reported text, so a row can leave out positions and other wording that may vary.
struct BreakCase {
  const char* what;
  std::function<void(const TempContent&)> breakIt;
  const char* file;     // the problem names it, relative to the content folder
  const char* message;  // a fragment of the problem's message
};

// Reads from the shipped folder, not from the test's copy, so an edit starts from the unbroken
// text. The rows write the result into the copy, and the shipped files are never written here.
std::string Shipped(const std::string& relative) {
  return Ember::Testing::ReadBytes(Testing::ShippedContentDir() / relative);
}

// A break that writes one document.
std::function<void(const TempContent&)> Writes(std::string relative, std::string text) {
  // The strings are captured by value because the break runs long after this call has returned;
  // references to the parameters would dangle by then.
  return [relative, text](const TempContent& c) { c.Write(relative, text); };
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// The breaks are only stored here; they act later, on whichever copy they are given. A new row
// should break one thing, because the test also caps how many problems a row may cause.
const std::vector<BreakCase>& UnreadableCases() {
  static const std::vector<BreakCase> cases = {
      {"the global configuration missing", [](const TempContent& c) { c.Remove("config/GlobalData.json"); },
       "config/GlobalData.json", "the file is missing"},
      {"the global configuration empty", Writes("config/GlobalData.json", ""), "config/GlobalData.json",
       "invalid JSON"},
      {"the global configuration truncated",
       [](const TempContent& c) {
         std::string text = Shipped("config/GlobalData.json");
         // Half the text leaves the outermost object unclosed, so parsing fails wherever the cut
         // happens to fall.
         c.Write("config/GlobalData.json", text.substr(0, text.size() / 2));
       },
       "config/GlobalData.json", "invalid JSON"},
      {"a number too large for the reader",
       [](const TempContent& c) {
         // The text is edited directly, since 1e400 is beyond the largest double (about 1.8e308)
         // and could not be stored in a parsed document and written back.
         std::string text = Shipped("config/GlobalData.json");
         std::size_t at = text.find("\"initMoney\"");
         std::size_t value = text.find(':', at) + 1;
         // Replaces what stands between the colon and the next comma: "initMoney": 500, would
         // become "initMoney": 1e400, and stay well formed. This needs the key to be present, to
         // hold a plain number and not to be the last member, or the wrong stretch of text is
         // replaced.
         text.replace(value, text.find(',', value) - value, " 1e400");
         c.Write("config/GlobalData.json", text);
       },
       "config/GlobalData.json", "number overflow parsing '1e400'"},
      {"a document nested past the limit",
       [](const TempContent& c) {
         // The brackets balance, so depth is the only thing wrong with the syntax. With 100000
         // levels against a limit of 256, the reader has to refuse by counting and not by running
         // out of stack.
         c.Write("config/QualityData.json",
                 "{\"qualityInfos\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
       },
       "config/QualityData.json", "nested deeper than 256 levels"},
      {"the data-manager template missing", [](const TempContent& c) { c.Remove("templates/SYS Data Manager.json"); },
       "templates/SYS Data Manager.json", "the file is missing"},
      {"the data-manager template naming no asset",
       [](const TempContent& c) {
         json t = json::parse(Shipped("templates/SYS Data Manager.json"));
         // The field stays a string, so it passes as the right type and only its emptiness is
         // wrong. The edit relies on the template's first component being the one that holds
         // globalData.
         t["components"][0]["fields"]["globalData"] = "";
         c.Write("templates/SYS Data Manager.json", t.dump(1));
       },
       "templates/SYS Data Manager.json", "names no asset"},
      {"the config folder missing", [](const TempContent& c) { c.Remove("config"); }, "config/",
       "the configuration folder is missing"},
      {"the start scene replaced by a broken document", Writes("scenes/SC Opening.json", "{ broken"),
       "scenes/SC Opening.json", "invalid JSON"},
      {"a scene naming an unknown component type",
       Writes("scenes/SC Extra.json", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})"),
       "scenes/SC Extra.json", R"(object "A": unknown component type "NoSuchType")"},
      {"a scene with a bad field value",
       Writes("scenes/SC Extra.json",
              R"({"objects": [{"name": "A", "components": [{"type": "DataManager", "fields": {"globalData": 5}}]}]})"),
       "scenes/SC Extra.json", R"(field "globalData": expected a string, got 5)"},
      {"a scene using a template that is not there",
       Writes("scenes/SC Extra.json", R"({"objects": [{"template": "PF Nowhere"}]})"), "scenes/SC Extra.json",
       R"(cannot load template "PF Nowhere")"},
      {"a template with a key objects do not have",
       Writes("templates/PF Extra.json", R"({"name": "X", "children": [{"name": "Y"}], "overrides": []})"),
       "templates/PF Extra.json", R"(object "X": unknown key "overrides")"},
      {"a template including a broken one",
       [](const TempContent& c) {
         c.Write("templates/PF Broken.json", R"({"name": )");
         // The outer template is well formed itself; its problem must carry the inner file's name
         // and reason, so that a reader of the log can trace the failure to the document that
         // needs mending.
         c.Write("templates/PF Outer.json", R"({"name": "Outer", "children": [{"template": "PF Broken"}]})");
       },
       "templates/PF Outer.json", R"(cannot load template "PF Broken": templates/PF Broken.json: invalid JSON)"},
  };
  return cases;
}

class UnreadableContent : public ::testing::Test {
 protected:
  // Runs before each test of this fixture, so within one process the same types are registered in
  // the global registry more than once.
  void SetUp() override {
    // The documents are loaded with every type the game registers, as the app does.
    Ember::RegisterEngineComponents(Ember::ComponentRegistry::Global());
    RegisterGameComponents(Ember::ComponentRegistry::Global());
  }

  // Runs the check on an engine of its own, which is gone when the call returns. Tests that go on
  // to CheckAtStart therefore make a second engine on the same folder.
  static ContentCheckReport Check(const TempContent& content) {
    Ember::Engine engine{Ember::EngineOptions{.contentDir = content.Path()}};
    return ContentValidator().CheckContent(engine);
  }
  // Joins the reported problems, one to a line, as the text shown when an expectation fails.
  static std::string Lines(const ContentCheckReport& report) {
    std::string all;
    for (const auto& p : report.problems) all += "\n  " + p.Line();
    return all;
  }
};

TEST_F(UnreadableContent, EachRowStopsTheStartNamingTheFile) {
  for (const BreakCase& c : UnreadableCases()) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each row keeps one break from leaking into the next. The copy must be
    // filled before breakIt runs, or the shipped files would overwrite the damage.
    TempContent content;
    content.CopyFrom(Testing::ShippedContentDir());
    c.breakIt(content);
    ContentCheckReport report = Check(content);
    EXPECT_FALSE(report.CanStart()) << Lines(report);
    // The problem must be among those that stop the start; the same text reported as a lesser
    // problem would not count. The begin and end iterators come from separate calls, so
    // StartProblems has to give access to the same sequence both times.
    auto named = std::find_if(report.StartProblems().begin(), report.StartProblems().end(), [&](const auto& p) {
      return p.file == c.file && p.message.find(c.message) != std::string::npos;
    });
    EXPECT_NE(named, report.StartProblems().end()) << "expected " << c.file << ": ..." << c.message << Lines(report);
    // Named from the content folder, never by the machine's path to it.
    for (const auto& p : report.problems) EXPECT_EQ(p.Line().find(content.Path().string()), std::string::npos);
    // One break is a few lines, and the same file is not reported twice.
    EXPECT_LE(report.problems.size(), 4u) << Lines(report);

    // The capture has to exist before CheckAtStart runs in order to see its lines. This second
    // half tests the path that returns only a yes or no and tells the reason through the log.
    Ember::LogCapture log;
    Ember::Engine engine{Ember::EngineOptions{.contentDir = content.Path()}};
    EXPECT_FALSE(ContentValidator::CheckAtStart(engine));
    auto errors = log.Texts(Ember::LogLevel::Error);
    // One matching line is enough, as a row may log several errors. For the first row the line
    // must begin "cannot start: config/GlobalData.json".
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& line) {
      return line.starts_with(std::string("cannot start: ") + c.file);
    })) << Lines(report);
  }
}

TEST_F(UnreadableContent, ABadValueOfAnOrdinaryFieldIsReportedButTheGameStarts) {
  TempContent content;
  content.CopyFrom(Testing::ShippedContentDir());
  json g = json::parse(Shipped("config/GlobalData.json"));
  // A string where a whole number belongs, in a field that is not on the required list. The
  // document still parses, which separates this from the rows above.
  g["maxOffshoreCoin"] = "many";
  content.Write("config/GlobalData.json", g.dump(1));
  ContentCheckReport report = Check(content);
  EXPECT_TRUE(report.CanStart()) << Lines(report);
  // An assertion and not an expectation, because front() on an empty list is undefined.
  ASSERT_FALSE(report.Passed());
  EXPECT_EQ(report.problems.front().Line(),
            "config/GlobalData.json: maxOffshoreCoin = \"many\": expected a whole number");

  Ember::LogCapture log;
  Ember::Engine engine{Ember::EngineOptions{.contentDir = content.Path()}};
  EXPECT_TRUE(ContentValidator::CheckAtStart(engine));
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Warning, "content: config/GlobalData.json: maxOffshoreCoin"));
  // The problem must be logged as a warning alone; an error line would suggest that the start was
  // refused.
  EXPECT_EQ(log.Count(Ember::LogLevel::Error), 0);
}

// Unlike BreakCase, a row holds the complete expected problem, so file, field, value and message
// are compared together through Line().
struct PictureCase {
  const char* what;
  std::function<void(const TempContent&)> breakIt;
  ContentProblem problem;
};

// A picture that is not there leaves an icon blank: reported, naming where it is named, and the
// game starts.
TEST_F(UnreadableContent, AMissingPictureIsReportedButTheGameStarts) {
  // The rows cover the places a sprite can be named: a scene object, a template, an override and
  // the configuration. Objects are located by their path of names, such as Canvas/Tab, and list
  // entries count from zero, so the entry at index 20 names IMG Equip 21.
  const PictureCase cases[] = {
      {.what = "a scene's image",
       .breakIt = Writes("scenes/SC Extra.json", R"({"objects": [{"name": "Canvas", "children": [{"name": "Tab",
           "components": [{"type": "Image", "fields": {"sprite": "ICON Nowhere"}}]}]}]})"),
       .problem = {"scenes/SC Extra.json", "Canvas/Tab Image.sprite", "\"ICON Nowhere\"",
                   "no such sprite in sprites/"}},
      {.what = "a template's own image",
       .breakIt =
           Writes("templates/UI Extra.json",
                  R"({"name": "Card", "components": [{"type": "Image", "fields": {"sprite": "ICON Nowhere"}}]})"),
       .problem = {"templates/UI Extra.json", "Card Image.sprite", "\"ICON Nowhere\"", "no such sprite in sprites/"}},
      {.what = "an override of a template's image",
       .breakIt = Writes("scenes/SC Extra.json", R"({"objects": [{"template": "UI Show Item", "name": "Card",
           "overrides": [{"path": "Icon", "component": "Image", "fields": {"sprite": "IMG Nowhere"}}]}]})"),
       .problem = {"scenes/SC Extra.json", "Card/Icon Image.sprite", "\"IMG Nowhere\"", "no such sprite in sprites/"}},
      {.what = "a catalogue picture",
       .breakIt = [](const TempContent& c) { c.Remove("sprites/IMG Equip 21.png"); },
       .problem = {"config/GlobalData.json", "allEquipList[20].imageSprite", "\"IMG Equip 21\"",
                   "no such sprite in sprites/"}},
      {.what = "the whole folder",
       .breakIt = [](const TempContent& c) { c.Remove("sprites"); },
       .problem = {"sprites/", "", "", "the sprite folder is missing"}},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempContent content;
    content.CopyFrom(Testing::ShippedContentDir());
    c.breakIt(content);
    ContentCheckReport report = Check(content);
    EXPECT_TRUE(report.CanStart()) << Lines(report);
    // Exactly one problem, which also guards the index below. For the removed folder it means a
    // single line about the folder instead of one for each picture that went with it.
    ASSERT_EQ(report.problems.size(), 1u) << Lines(report);
    EXPECT_EQ(report.problems[0].Line(), c.problem.Line());
  }
}

// The fields a designer must set: left out, or written so the reader cannot take them, the game
// would play on a new asset's stand-in.
TEST(RequiredGlobalFields, EachLeftOutOrUnreadableStopsTheStart) {
  // Pins two known keys first, because the loop further down takes its cases from the same list
  // and would pass without testing anything if the list were empty.
  std::vector<std::string_view> keys;
  for (const auto& f : ContentChecks::RequiredGlobalFields()) keys.push_back(f.key);
  for (std::string_view key : {"versionId", "initMoney"})
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;

  for (const auto& f : ContentChecks::RequiredGlobalFields()) {
    SCOPED_TRACE(f.key);
    for (bool leftOut : {true, false}) {
      // Loaded again for each pass, so the field damaged in the previous pass is whole again and
      // only one is wrong at a time.
      Testing::ShippedDocuments shipped;
      // If the shipped document lacked the key, erasing it would change nothing and the pass would
      // not show what leaving it out does.
      ASSERT_TRUE(shipped.globalData.contains(f.key));
      if (leftOut)
        shipped.globalData.erase(std::string(f.key));
      else
        shipped.globalData[std::string(f.key)] = json::array({json::object()});  // no field takes this
      // Checks documents held in memory, so no content copy is needed; the shipped folder is
      // passed unchanged alongside them.
      ContentCheckReport report = ContentValidator().CheckDocuments(shipped.Documents(), Testing::ShippedContentDir());
      EXPECT_FALSE(report.CanStart());
      auto named = std::find_if(report.StartProblems().begin(), report.StartProblems().end(),
                                [&](const auto& p) { return p.file == "config/GlobalData.json" && p.field == f.key; });
      // Has to stop the test on failure, since the next line dereferences the iterator.
      ASSERT_NE(named, report.StartProblems().end());
      // Only a left-out field must give this message. An unreadable value has to stop the start
      // under the same file and field, but its wording is left open.
      if (leftOut) EXPECT_NE(named->message.find("the designer must set it"), std::string::npos) << named->Line();
    }
  }
}

// A problem may point inside a field, so falloffCurve.keys[0] has to count as falloffCurve. The
// match must end at a whole name: initMoneyBonus begins with initMoney but is a different field,
// and an empty path belongs to none.
TEST(RequiredGlobalFields, AFieldPathInsideARequiredFieldCountsAsIt) {
  struct Case {
    const char* path;
    bool required;
  };
  const Case cases[] = {
      {.path = "initMoney", .required = true},         {.path = "falloffCurve.keys[0]", .required = true},
      {.path = "initialVehicle[1]", .required = true}, {.path = "initMoneyBonus", .required = false},
      {.path = "maxOffshoreCoin", .required = false},  {.path = "", .required = false},
  };
  for (const Case& c : cases) EXPECT_EQ(ContentChecks::IsRequiredGlobalField(c.path), c.required) << c.path;
}

}  // namespace
}  // namespace Vesmark
