#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Report.h"
#include "engine/core/Log.h"

namespace Vesmark::App {
namespace {

RunSummary SampleSummary() {
  RunSummary s;
  s.frames = 120;
  s.scene = "Sample";
  s.seed = 7;
  s.warnings = {"first warning"};
  s.errors = {"an error", "another"};
  s.exitCode = 1;
  return s;
}

TEST(BuildReport, HoldsTheRunAndNoScenarioWhenNoneRan) {
  nlohmann::json r = BuildReport(SampleSummary(), ReportSections{});
  EXPECT_EQ(r, nlohmann::json::parse(R"({"frames": 120, "scene": "Sample", "seed": 7,
      "warnings": ["first warning"], "errors": ["an error", "another"], "exitCode": 1})"));
}

TEST(BuildReport, ScenarioFailedIsNullOrTheReason) {
  RunSummary s = SampleSummary();
  s.scenario = ScenarioSummary{4, 4, std::nullopt};
  EXPECT_EQ(BuildReport(s, {})["scenario"], nlohmann::json::parse(R"({"steps": 4, "completed": 4, "failed": null})"));
  s.scenario = ScenarioSummary{4, 1, "step 2 (waitFrames 3): late"};
  EXPECT_EQ(BuildReport(s, {})["scenario"],
            nlohmann::json::parse(R"({"steps": 4, "completed": 1, "failed": "step 2 (waitFrames 3): late"})"));
}

TEST(BuildReport, AddsRegisteredSectionsFilledAtBuildTime) {
  ReportSections sections;
  int coins = 10;
  sections.Add("state", [&coins] { return nlohmann::json{{"coins", coins}}; });
  EXPECT_TRUE(sections.Has("state"));
  EXPECT_FALSE(sections.Has("other"));
  coins = 25;  // the fill reads the value at the end of the run, not when it was added
  nlohmann::json r = BuildReport(SampleSummary(), sections);
  EXPECT_EQ(r["state"], nlohmann::json({{"coins", 25}}));
  EXPECT_EQ(r["frames"], 120);
}

TEST(ReportSections, ReservesTheBuiltInKeys) {
  for (const char* key : {"frames", "scene", "seed", "warnings", "errors", "scenario", "exitCode"})
    EXPECT_TRUE(ReportSections::IsBuiltInKey(key)) << key;
  EXPECT_FALSE(ReportSections::IsBuiltInKey("state"));
}

TEST(FormatJson, SortsKeysAndEndsWithANewline) {
  // Key order must follow the content only, never the order modules were wired in.
  nlohmann::json a = {{"b", 1}, {"a", 2}};
  nlohmann::json b = {{"a", 2}, {"b", 1}};
  EXPECT_EQ(FormatJson(a), "{\n  \"a\": 2,\n  \"b\": 1\n}\n");
  EXPECT_EQ(FormatJson(a), FormatJson(b));
  // A log line with broken UTF-8 must not stop the report from being written.
  EXPECT_NO_THROW(FormatJson(nlohmann::json{{"w", std::string("bad \xff byte")}}));
}

TEST(LogRecorder, RecordsWarningsAndErrorsWhileItLives) {
  Ember::LogCapture quiet;
  Ember::Log::Warning("before");
  std::vector<std::string> warnings;
  std::vector<std::string> errors;
  {
    LogRecorder recorder;
    Ember::Log::Info("an info line");
    Ember::Log::Warning("w1");
    Ember::Log::Error("e1");
    Ember::Log::Warningf("w{}", 2);
    warnings = recorder.Warnings();
    errors = recorder.Errors();
  }
  EXPECT_EQ(warnings, (std::vector<std::string>{"w1", "w2"}));
  EXPECT_EQ(errors, (std::vector<std::string>{"e1"}));
  Ember::Log::Error("after");  // no listener left behind to reach the gone recorder
}

TEST(WriteTextFile, WritesTheBytesOrSaysWhy) {
  auto dir = std::filesystem::path(testing::TempDir()) / "vesmark-report-test";
  std::filesystem::create_directories(dir);
  auto path = dir / "r.json";
  ASSERT_EQ(WriteTextFile(path, "{}\n"), "");
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), "{}\n");

  std::string error = WriteTextFile(dir / "missing-folder" / "r.json", "{}");
  EXPECT_NE(error.find("missing-folder"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Vesmark::App
