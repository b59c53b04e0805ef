/*
 * Collects the log of a run and turns it, with the run's other results, into JSON text and a file.
 * A listener feeds warning and error lines into a state guarded by a mutex, which groups them by
 * message and keeps a bounded number. At the end TakeLog copies that state into a RunSummary,
 * BuildReport combines the summary with the sections that were added, and FormatJson and
 * WriteTextFile put the result on disk. Sections must be added before the report is built.
 */
#include "app/Report.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>

#include "engine/core/Log.h"

namespace Vesmark::App {

namespace {

// These must match the keys BuildReport writes. A new key there that is not listed here could be
// taken by a section, which would then overwrite it.
constexpr std::string_view kBuiltInKeys[] = {"frames",     "scene",     "seed",     "warnings", "errors",
                                             "logDropped", "logCounts", "scenario", "exitCode"};

// The message a line belongs to: its text with each run of digits as one '#'. Copied in runs
// between the digits: this runs for every warning of a run, however many.
void MessageKey(std::string_view text, std::string& key) {
  key.clear();
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const char* p = text.data();
  const char* end = p + text.size();
  while (p != end) {
    // "slot 12: code 7" becomes "slot #: code #". Text that ends in a digit leaves through the
    // loop condition, other text through the break below.
    const char* digits = std::find_if(p, end, isDigit);
    key.append(p, digits);
    if (digits == end) break;
    key += '#';
    p = std::find_if_not(digits, end, isDigit);
  }
}

}  // namespace

struct LogRecorder::State {
  struct Message {
    std::string firstLine;
    long long count = 0;
    // The number of messages known before this one, so the first gets 0. The map is sorted by key,
    // and this is what brings back the order of arrival.
    std::size_t order = 0;
  };
  // The last few texts seen and their messages: a warning that repeats (a slot retrying) comes
  // back as the same text, and comparing it costs less than working out its message again.
  static constexpr std::size_t kRecentTexts = 8;
  struct Recent {
    std::string text;
    Message* message = nullptr;
  };
  struct Level {
    std::vector<std::string> kept;
    // Keyed by the text with its digits replaced, while firstLine keeps the original digits.
    std::map<std::string, Message, std::less<>> messages;  // nodes stay put: Recent points at them
    std::array<Recent, kRecentTexts> recent;
    // The slot to overwrite next. It goes round from 7 to 0, so the oldest entry is replaced
    // first.
    std::size_t nextRecent = 0;
    long long dropped = 0;
  };

  // Returns the message a text belongs to, creating it at first sight, or null when the level
  // already has kMaxMessages others. The caller must hold the mutex, since this changes the shared
  // key buffer and the recent slots.
  Message* Find(Level& l, std::string_view text) {
    // Unused slots hold an empty text, so without the test for a message an empty log line would
    // match one of them and be taken for a message over the limit.
    for (const Recent& r : l.recent)
      if (r.message && r.text == text) return r.message;
    MessageKey(text, key);
    auto it = l.messages.find(key);
    if (it == l.messages.end()) {
      // The limit applies after the lookup, so messages already known go on being counted when the
      // table is full.
      if (l.messages.size() >= static_cast<std::size_t>(kMaxMessages)) return nullptr;
      it = l.messages.emplace(key, Message{std::string(text), 0, l.messages.size()}).first;
    }
    Recent& slot = l.recent[l.nextRecent];
    l.nextRecent = (l.nextRecent + 1) % kRecentTexts;
    slot.text.assign(text);
    slot.message = &it->second;
    return &it->second;
  }

  void Record(Ember::LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex);
    // Whatever is not a warning goes to the errors; the listener has already turned Info lines
    // away.
    Level& l = level == Ember::LogLevel::Warning ? warnings : errors;
    Message* message = Find(l, text);
    // The count rises even when the line is not kept. Five lines of one message give a count of 5,
    // three kept lines and two dropped.
    if (message && ++message->count <= kLinesPerMessage) {
      l.kept.emplace_back(text);
    } else {
      ++l.dropped;
    }
  }

  mutable std::mutex mutex;
  Level warnings;
  Level errors;
  std::string key;  // reused, so a counted line allocates nothing
};

LogRecorder::LogRecorder() : state_(std::make_shared<State>()) {
  // The listener holds the state itself, so a line written by another thread while the recorder
  // goes away cannot reach freed memory.
  listenerId_ = Ember::Log::AddListener([state = state_](Ember::LogLevel level, std::string_view text) {
    if (level != Ember::LogLevel::Info) state->Record(level, text);
  });
}

LogRecorder::~LogRecorder() { Ember::Log::RemoveListener(listenerId_); }

std::vector<std::string> LogRecorder::Warnings() const {
  std::lock_guard lock(state_->mutex);
  return state_->warnings.kept;
}

std::vector<std::string> LogRecorder::Errors() const {
  std::lock_guard lock(state_->mutex);
  return state_->errors.kept;
}

long long LogRecorder::DroppedWarnings() const {
  std::lock_guard lock(state_->mutex);
  return state_->warnings.dropped;
}

long long LogRecorder::DroppedErrors() const {
  std::lock_guard lock(state_->mutex);
  return state_->errors.dropped;
}

// Lists warnings before errors. Messages turned away at kMaxMessages have no entry here and show
// only in the dropped counts.
std::vector<LogMessageCount> LogRecorder::Repeated() const {
  std::lock_guard lock(state_->mutex);
  std::vector<LogMessageCount> out;
  for (const auto* level : {&state_->warnings, &state_->errors}) {
    std::vector<const State::Message*> repeated;
    for (const auto& [key, message] : level->messages)
      if (message.count > kLinesPerMessage) repeated.push_back(&message);
    // The pointers lead into the maps, so they are valid only while the lock is held; the output
    // gets copies.
    std::sort(repeated.begin(), repeated.end(), [](auto* a, auto* b) { return a->order < b->order; });
    for (const auto* m : repeated)
      out.push_back({level == &state_->warnings ? "warning" : "error", m->firstLine, m->count});
  }
  return out;
}

std::size_t LogRecorder::StoredBytes() const {
  std::lock_guard lock(state_->mutex);
  // Adds up string capacities, not lengths, and leaves out the map nodes and the vectors' own
  // storage.
  std::size_t bytes = state_->key.capacity();
  for (const auto* level : {&state_->warnings, &state_->errors}) {
    for (const auto& line : level->kept) bytes += line.capacity();
    for (const auto& [key, message] : level->messages) bytes += key.capacity() + message.firstLine.capacity();
    for (const auto& r : level->recent) bytes += r.text.capacity();
  }
  return bytes;
}

// Each getter takes the lock separately, so the fields agree with one another only if nothing is
// logged between the calls.
void TakeLog(const LogRecorder& log, RunSummary& summary) {
  summary.warnings = log.Warnings();
  summary.errors = log.Errors();
  summary.droppedWarnings = log.DroppedWarnings();
  summary.droppedErrors = log.DroppedErrors();
  summary.repeated = log.Repeated();
}

bool ReportSections::IsBuiltInKey(std::string_view name) {
  for (auto key : kBuiltInKeys)
    if (key == name) return true;
  return false;
}

void ReportSections::Add(std::string name, Fill fill) {
  assert(!name.empty() && fill && "a report section needs a name and a fill");
  assert(!IsBuiltInKey(name) && "report section name is a built-in key");
  // The insertion stays outside the assert because a build with NDEBUG drops the assert's
  // expression. There a second section of the same name is ignored and the first one stays.
  [[maybe_unused]] bool added = sections_.emplace(std::move(name), std::move(fill)).second;
  assert(added && "report section added twice");
}

bool ReportSections::Has(std::string_view name) const { return sections_.find(name) != sections_.end(); }

nlohmann::json BuildReport(const RunSummary& summary, const ReportSections& sections) {
  nlohmann::json report = nlohmann::json::object();
  report["frames"] = summary.frames;
  report["scene"] = summary.scene;
  report["seed"] = summary.seed;
  report["warnings"] = summary.warnings;
  report["errors"] = summary.errors;
  report["logDropped"] = {{"warnings", summary.droppedWarnings}, {"errors", summary.droppedErrors}};
  auto counts = nlohmann::json::array();
  for (const auto& m : summary.repeated) counts.push_back({{"level", m.level}, {"line", m.line}, {"count", m.count}});
  report["logCounts"] = std::move(counts);
  // The key is absent when no scenario was given, while a scenario that did not fail has "failed"
  // set to null.
  if (summary.scenario) {
    const auto& s = *summary.scenario;
    report["scenario"] = {{"steps", s.steps}, {"completed", s.completed}, {"failed", nullptr}};
    if (s.failed) report["scenario"]["failed"] = *s.failed;
  }
  report["exitCode"] = summary.exitCode;
  // Fills run here, in name order, and an exception from one of them leaves BuildReport without a
  // report.
  for (const auto& [name, fill] : sections.sections_) report[name] = fill();
  return report;
}

std::string FormatJson(const nlohmann::json& json) {
  // Replace, not throw, on invalid UTF-8 in a log line: the report must still be written.
  return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::string WriteTextFile(const std::filesystem::path& path, std::string_view text) {
  // Binary mode keeps line ends as they are on every platform, and an existing file is emptied
  // first.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return fmt::format("cannot open {} for writing: {}", path.string(), std::strerror(errno));
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffer, so a write that fails only then, on a full disk for instance, is
  // caught by the check below.
  out.close();
  if (!out) return fmt::format("cannot write {}", path.string());
  return {};
}

}  // namespace Vesmark::App
