// JSON from outside the program is read within its limits: a file past its size is refused
// without being read to the end, a document past its depth is refused while it is parsed, and
// error lines show a short excerpt of a value whatever its size or depth.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/content/FieldCodec.h"
#include "engine/content/JsonLimits.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "tests/support/TempContent.h"

namespace Ember {
namespace {

// Arrays inside one another, `depth` of them: the shape that overflows a recursive walk.
std::string NestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }
std::string NestedObjects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  return text + "1" + std::string(depth, '}');
}

struct ParseCase {
  const char* what;
  std::string text;
  JsonLimits limits;
  const char* error;  // empty: parses; else the start of the refusal
  bool invalid = false;
};

TEST(JsonLimits, RefusesDocumentsPastTheirDepthOrSizeAndTellsBrokenTextApart) {
  const JsonLimits small{.maxBytes = 64, .maxDepth = 4};
  const ParseCase cases[] = {
      {.what = "at the depth limit", .text = NestedArrays(4), .limits = small, .error = ""},
      {.what = "one level past it", .text = NestedArrays(5), .limits = small, .error = "nested deeper than 4 levels"},
      {.what = "objects count as levels",
       .text = NestedObjects(5),
       .limits = small,
       .error = "nested deeper than 4 levels"},
      {.what = "mixed nesting",
       .text = R"([{"a": [{"b": []}]}])",
       .limits = small,
       .error = "nested deeper than 4 levels"},
      {.what = "a scalar document", .text = "3", .limits = small, .error = ""},
      {.what = "at the size limit", .text = "\"" + std::string(62, 'x') + "\"", .limits = small, .error = ""},
      {.what = "one byte past it",
       .text = "\"" + std::string(63, 'x') + "\"",
       .limits = small,
       .error = "larger than 64 bytes"},
      {.what = "deep arrays at full scale",
       .text = NestedArrays(100000),
       .limits = kContentJsonLimits,
       .error = "nested deeper than 256 levels"},
      {.what = "deep objects at full scale",
       .text = NestedObjects(40000),
       .limits = kContentJsonLimits,
       .error = "nested deeper than 256 levels"},
      {.what = "a number past a double",
       .text = R"({"versionId": 1e400})",
       .limits = small,
       .error = "number overflow parsing '1e400'",
       .invalid = true},
      {.what = "empty text", .text = "", .limits = small, .error = "syntax error", .invalid = true},
      {.what = "truncated text", .text = R"({"a": [1, 2)", .limits = small, .error = "syntax error", .invalid = true},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.what);
    JsonParse<nlohmann::json> plain = ParseJson(c.text, c.limits);
    JsonParse<nlohmann::ordered_json> ordered = ParseOrderedJson(c.text, c.limits);
    for (const auto& [value, error, invalid] :
         {std::tuple{plain.value.has_value(), plain.error, plain.invalid},
          std::tuple{ordered.value.has_value(), ordered.error, ordered.invalid}}) {
      if (std::string_view(c.error).empty()) {
        EXPECT_TRUE(value) << error;
        continue;
      }
      EXPECT_FALSE(value);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_EQ(invalid, c.invalid);
    }
  }
}

TEST(JsonLimits, ReadsAFileUpToItsLimitAndRefusesOneByteMore) {
  Testing::TempFolder dir;
  Testing::WriteBytes(dir / "exact.json", std::string(100, ' '));
  Testing::WriteBytes(dir / "over.json", std::string(101, ' '));

  TextFileRead exact = ReadTextFile(dir / "exact.json", 100);
  ASSERT_TRUE(exact.text);
  EXPECT_EQ(exact.text->size(), 100u);

  TextFileRead over = ReadTextFile(dir / "over.json", 100);
  EXPECT_FALSE(over.text);
  EXPECT_TRUE(over.opened);
  EXPECT_EQ(over.error, "the file is larger than 100 bytes");

  TextFileRead missing = ReadTextFile(dir / "missing.json", 100);
  EXPECT_FALSE(missing.text);
  EXPECT_FALSE(missing.opened);
  EXPECT_EQ(missing.error, "cannot open the file");

  // An endless file is refused once the limit is passed, not read until memory runs out.
  TextFileRead endless = ReadTextFile("/dev/zero", kContentJsonLimits.maxBytes);
  EXPECT_FALSE(endless.text);
  EXPECT_EQ(endless.error, "the file is larger than 16 MB");
}

TEST(JsonLimits, TheResourcesRefuseContentDocumentsPastTheLimitsWithOneLine) {
  Testing::TempContent dir;
  dir.Write("config/Deep.json", "{\"list\": " + NestedArrays(100000) + "}");
  dir.Write("config/Huge.json", "{\"text\": \"" + std::string(kContentJsonLimits.maxBytes, 'x') + "\"}");
  LogCapture log;
  Engine engine(EngineOptions{.contentDir = dir.Path()});
  EXPECT_EQ(engine.GetResources().LoadJson("config/Deep.json"), nullptr);
  EXPECT_EQ(engine.GetResources().LoadJson("config/Huge.json"), nullptr);
  EXPECT_EQ(
      log.Texts(LogLevel::Error),
      (std::vector<std::string>{(dir.Path() / "config" / "Deep.json").string() + ": nested deeper than 256 levels",
                                (dir.Path() / "config" / "Huge.json").string() + ": the file is larger than 16 MB"}));
}

// A value as deep as the parser would let through without limits, built without recursion.
nlohmann::json DeepValue(int depth) {
  nlohmann::json root = nlohmann::json::array();
  nlohmann::json* at = &root;
  for (int i = 1; i < depth; ++i) at = &at->emplace_back(nlohmann::json::array());
  return root;
}

TEST(DescribeJson, ShowsShortValuesWholeAndCutsLongOnesWithoutWalkingThem) {
  struct Case {
    nlohmann::json value;
    const char* shown;
  };
  const Case whole[] = {
      {.value = "fast", .shown = R"("fast")"},
      {.value = nlohmann::json::parse(R"({"b": [1, 2.5, null], "a": true})"),
       .shown = R"({"a":true,"b":[1,2.5,null]})"},
      {.value = nlohmann::json::array(), .shown = "[]"},
  };
  for (const Case& c : whole) EXPECT_EQ(DescribeJson(c.value), c.shown);
  // Key order is the document's when the document keeps it.
  EXPECT_EQ(DescribeJson(nlohmann::ordered_json::parse(R"({"b": 1, "a": 2})")), R"({"b":1,"a":2})");

  const nlohmann::json huge[] = {
      nlohmann::json(std::string(16u << 20, 'x')),
      nlohmann::json(std::vector<int>(1'000'000, 7)),
      DeepValue(100000),
      nlohmann::json{{std::string(1000, 'k'), 1}},
  };
  for (const auto& value : huge) {
    std::string shown = DescribeJson(value);
    EXPECT_EQ(shown.size(), kDescribedJsonLength) << shown;
    EXPECT_TRUE(shown.ends_with("...")) << shown;
  }
  EXPECT_EQ(DescribeJson(nlohmann::json(std::vector<int>(100, 1)), 9), "[1,1,1...");
  EXPECT_EQ(DescribeJson(DeepValue(100000), 9), "[[[[[[...");
}

TEST(DescribeJson, NeverCutsACharacterInTwo) {
  // The quote and 21 letters take 22 bytes; "钢" takes three, so the cut after 57 bytes falls
  // inside the twelfth.
  std::string text = std::string(21, 'a');
  for (int i = 0; i < 20; ++i) text += "钢";
  std::string shown = DescribeJson(nlohmann::json(text));
  EXPECT_TRUE(shown.ends_with("..."));
  // Strict dumping throws on a broken UTF-8 sequence.
  EXPECT_NO_THROW((void)nlohmann::json(shown).dump());
  EXPECT_LE(shown.size(), kDescribedJsonLength);
}

TEST(JsonLimits, AParseErrorQuotesAShortPartOfTheTokenItStoppedIn) {
  // A string that never ends: the parser's message quotes everything it read of it.
  std::string text = "[\"" + std::string(1u << 20, 'x');
  JsonParse<nlohmann::json> parsed = ParseJson(text, kContentJsonLimits);
  ASSERT_FALSE(parsed.value);
  EXPECT_TRUE(parsed.invalid);
  EXPECT_LE(parsed.error.size(), 200u) << parsed.error.substr(0, 300);
  EXPECT_NE(parsed.error.find("syntax error"), std::string::npos) << parsed.error.substr(0, 300);
}

}  // namespace
}  // namespace Ember
