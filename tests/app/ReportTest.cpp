/*
 * Checks the path from a run to its report on disk. A LogRecorder listens to the log for as long
 * as it lives, TakeLog hands what it kept to a RunSummary, BuildReport joins the summary with the
 * registered sections, FormatJson makes text of that and WriteTextFile stores it. The log is
 * shared by the whole process, so a recorder's scope decides which lines it sees.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Report.h"
#include "engine/core/Log.h"

namespace Vesmark::App {
namespace {

// Leaves the scenario, the dropped counts and the repeated messages at their defaults, so each
// test sets just the part it is about.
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

// Comparing the whole object means that an extra key fails too. Without a scenario the "scenario"
// key is absent, not null, while the log counts appear even at zero.
TEST(BuildReport, HoldsTheRunAndNoScenarioWhenNoneRan) {
  nlohmann::json r = BuildReport(SampleSummary(), ReportSections{});
  EXPECT_EQ(r, nlohmann::json::parse(R"({"frames": 120, "scene": "Sample", "seed": 7,
      "warnings": ["first warning"], "errors": ["an error", "another"], "exitCode": 1,
      "logDropped": {"warnings": 0, "errors": 0}, "logCounts": []})"));
}

// The numbers are passed on as they stand in the summary; BuildReport does not work them out from
// the lists of lines.
TEST(BuildReport, SaysHowManyLinesWereDroppedAndCountsTheRepeatedMessages) {
  RunSummary s = SampleSummary();
  s.droppedWarnings = 4318;
  s.repeated = {{.level = "warning", .line = "slot a: no fill", .count = 720000}};
  nlohmann::json r = BuildReport(s, {});
  EXPECT_EQ(r["logDropped"], nlohmann::json::parse(R"({"warnings": 4318, "errors": 0})"));
  EXPECT_EQ(r["logCounts"],
            nlohmann::json::parse(R"([{"level": "warning", "line": "slot a: no fill", "count": 720000}])"));
}

// A scenario that ran always has "failed", as null or as text. Steps in the reason count from 1,
// so one completed step goes with a failure in step 2.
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
  // The lambda holds a reference to coins, so the variable must live until BuildReport has called
  // it.
  sections.Add("state", [&coins] { return nlohmann::json{{"coins", coins}}; });
  EXPECT_TRUE(sections.Has("state"));
  EXPECT_FALSE(sections.Has("other"));
  coins = 25;  // the fill reads the value at the end of the run, not when it was added
  nlohmann::json r = BuildReport(SampleSummary(), sections);
  EXPECT_EQ(r["state"], nlohmann::json({{"coins", 25}}));
  EXPECT_EQ(r["frames"], 120);
}

// "scenario" is reserved even though a run without one does not write it; otherwise a section
// could take the name and clash only in some runs.
TEST(ReportSections, ReservesTheBuiltInKeys) {
  for (const char* key :
       {"frames", "scene", "seed", "warnings", "errors", "logDropped", "logCounts", "scenario", "exitCode"})
    EXPECT_TRUE(ReportSections::IsBuiltInKey(key)) << key;
  EXPECT_FALSE(ReportSections::IsBuiltInKey("state"));
}

// The output is indented by two spaces. The byte 0xff cannot occur in valid UTF-8, and the JSON
// library's default dump throws on it, so FormatJson has to choose another way of handling such
// text.
TEST(FormatJson, SortsKeysAndEndsWithANewline) {
  // Key order must follow the content only, never the order modules were wired in.
  nlohmann::json a = {{"b", 1}, {"a", 2}};
  nlohmann::json b = {{"a", 2}, {"b", 1}};
  EXPECT_EQ(FormatJson(a), "{\n  \"a\": 2,\n  \"b\": 1\n}\n");
  EXPECT_EQ(FormatJson(a), FormatJson(b));
  // A log line with broken UTF-8 must not stop the report from being written.
  EXPECT_NO_THROW(FormatJson(nlohmann::json{{"w", std::string("bad \xff byte")}}));
}

// The inner block sets the recorder's lifetime: "before" comes too early to be heard and "after"
// too late. The lists are copied out inside the block because the recorder is gone when they are
// compared.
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

// The five slot warnings differ only in digits and so count as one message. The first three are
// kept word for word, and 5 - 3 = 2 are dropped.
TEST(LogRecorder, KeepsTheFirstLinesOfEachMessageAndCountsTheRest) {
  Ember::LogCapture quiet;
  LogRecorder recorder;
  // Numbers do not make a new message; other words do.
  for (int i = 1; i <= 5; ++i) Ember::Log::Warningf("slot {}: load error, Code: 2000{}", i, i);
  Ember::Log::Warning("a different warning");
  Ember::Log::Error("e1");
  Ember::Log::Info("info lines are not recorded");
  EXPECT_EQ(recorder.Warnings(),
            (std::vector<std::string>{"slot 1: load error, Code: 20001", "slot 2: load error, Code: 20002",
                                      "slot 3: load error, Code: 20003", "a different warning"}));
  EXPECT_EQ(recorder.Errors(), (std::vector<std::string>{"e1"}));
  EXPECT_EQ(recorder.DroppedWarnings(), 2);
  EXPECT_EQ(recorder.DroppedErrors(), 0);
  // Messages that came once are not listed here, so "a different warning" and "e1" are missing.
  ASSERT_EQ(recorder.Repeated().size(), 1u);
  EXPECT_EQ(recorder.Repeated()[0].level, "warning");
  EXPECT_EQ(recorder.Repeated()[0].line, "slot 1: load error, Code: 20001");
  // The count covers all five lines, the three kept ones included, under the text of the first.
  EXPECT_EQ(recorder.Repeated()[0].count, 5);
}

TEST(LogRecorder, TellsApartOnlySoManyMessagesAndCountsTheLinesOfTheOthers) {
  Ember::LogCapture quiet;
  LogRecorder recorder;
  // Letters make each line its own message.
  auto word = [](int n) {
    std::string w;
    // Writes n in base 26 with letters as digits, lowest first: 1 gives "b", 26 gives "ab", 27
    // gives "bb". Different numbers above 0 give different words, and no digit appears that the
    // recorder would ignore.
    for (; n > 0; n /= 26) w += static_cast<char>('a' + n % 26);
    return w;
  };
  // Starts at 1 because word(0) is empty. Each line is a new message, and the last 50 find no
  // room.
  for (int i = 1; i <= LogRecorder::kMaxMessages + 50; ++i) Ember::Log::Error("broken " + word(i));
  EXPECT_EQ(recorder.Errors().size(), static_cast<std::size_t>(LogRecorder::kMaxMessages));
  // Lines of messages beyond the limit are not kept, but they still show up in the dropped count.
  EXPECT_EQ(recorder.DroppedErrors(), 50);
  EXPECT_EQ(recorder.Errors().front(), "broken " + word(1));
}

TEST(LogRecorder, StaysSmallThroughAThousandGameHoursOfAdFailures) {
  // An ad slot that never fills, as a layer that logged every retry would: six slots every five
  // seconds of game time. The timer is simulated; what is measured is what the recorder keeps.
  constexpr const char* kSlots[] = {"coin-x3", "revive", "gift-bag", "buy-gold", "daily-shop", "offshore-account"};
  // 3600 seconds over 5 make 720 retries an hour for each slot.
  constexpr long long kRetriesPerHour = 3600 / 5;
  std::vector<std::string> lines;
  for (const char* slot : kSlots)
    lines.push_back(fmt::format("rewarded video local-rv-{}: load error, Code: 20001 Message: no fill", slot));
  // Paired with PopSilence below. The recorder still hears the lines, as the counts at the end
  // show.
  Ember::Log::PushSilence();
  LogRecorder recorder;
  // The end hour is excluded, so the second call goes on where the first stopped and no retry is
  // played twice.
  auto play = [&](long long fromHour, long long toHour) {
    for (long long retry = fromHour * kRetriesPerHour; retry < toHour * kRetriesPerHour; ++retry)
      for (const std::string& line : lines) Ember::Log::Warning(line);
  };
  play(0, 1);
  // After 720 repeats the kept lines of all six messages are long used up, so from here on only
  // counters may change.
  const std::size_t afterOneHour = recorder.StoredBytes();
  play(1, 1000);
  Ember::Log::PopSilence();

  EXPECT_EQ(recorder.StoredBytes(), afterOneHour);
  // Equal sizes alone would also pass for a recorder that was already large after one hour.
  EXPECT_LT(recorder.StoredBytes(), 16u * 1024u);
  // 1000 hours times 720 retries times 6 slots are 4,320,000 lines.
  const long long written = 1000 * kRetriesPerHour * 6;
  EXPECT_EQ(recorder.Warnings().size(), 6u * LogRecorder::kLinesPerMessage);
  EXPECT_EQ(recorder.DroppedWarnings(), written - 6 * LogRecorder::kLinesPerMessage);
  ASSERT_EQ(recorder.Repeated().size(), 6u);
  for (const auto& message : recorder.Repeated()) EXPECT_EQ(message.count, 1000 * kRetriesPerHour);

  RunSummary summary;
  // Carries the totals into the summary, so that the report is shown to hold the same dropped
  // count as the recorder.
  TakeLog(recorder, summary);
  EXPECT_EQ(BuildReport(summary, {})["logDropped"]["warnings"], written - 6 * LogRecorder::kLinesPerMessage);
}

// WriteTextFile returns an empty text on success and the reason otherwise.
TEST(WriteTextFile, WritesTheBytesOrSaysWhy) {
  auto dir = std::filesystem::path(testing::TempDir()) / "vesmark-report-test";
  std::filesystem::create_directories(dir);
  auto path = dir / "r.json";
  ASSERT_EQ(WriteTextFile(path, "{}\n"), "");
  // Binary mode keeps the stream from translating line ends, so the bytes are compared as stored.
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), "{}\n");

  // A missing parent folder is not created; the write fails and the message names the path.
  std::string error = WriteTextFile(dir / "missing-folder" / "r.json", "{}");
  EXPECT_NE(error.find("missing-folder"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Vesmark::App
