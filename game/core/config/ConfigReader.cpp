/*
 * Holds the parts of ConfigReader that need no template: the path and problem bookkeeping, the
 * per-thread active reader, and curve reading. Path segments are pushed before a nested read and
 * popped after it, so a problem raised in between names the exact field.
 */
#include "game/core/config/ConfigReader.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"

namespace Vesmark {

namespace {

// Per thread, so readers on different threads don't see each other.
thread_local ConfigReader* gActive = nullptr;

}  // namespace

std::string ContentProblem::Line() const {
  std::string line = file;
  if (!field.empty()) line += fmt::format(": {}", field);
  if (!value.empty()) line += fmt::format(" = {}", value);
  line += fmt::format(": {}", message);
  return line;
}

ConfigReader::ConfigReader(std::string file, ProblemSink sink) : file_(std::move(file)), sink_(std::move(sink)) {}

ConfigReader::~ConfigReader() = default;

ConfigReader* ConfigReader::Active() { return gActive; }

// Returns the previous reader, which the caller must hand to Restore so that nested records unwind
// in order.
ConfigReader* ConfigReader::Activate() {
  ConfigReader* outer = gActive;
  gActive = this;
  return outer;
}

void ConfigReader::Restore(ConfigReader* outer) { gActive = outer; }

std::string ConfigReader::Path() const {
  std::string path;
  for (const auto& segment : path_) path += segment;
  return path;
}

void ConfigReader::Problem(const nlohmann::json& value, std::string message) {
  ++problemCount_;
  ContentProblem problem{file_, Path(), Ember::DescribeJson(value), std::move(message)};
  if (sink_) {
    sink_(std::move(problem));
  } else {
    Ember::Log::Warningf("{} (the default is kept)", problem.Line());
  }
}

// Only a key below another segment gets a dot: "allWeaponList", "[3]" and ".weaponRarity" join to
// "allWeaponList[3].weaponRarity".
std::string ConfigReader::KeySegment(std::string_view key) const {
  return path_.empty() ? std::string(key) : fmt::format(".{}", key);
}

void ConfigReader::Problem(std::string_view key, const nlohmann::json& value, std::string message) {
  path_.push_back(KeySegment(key));
  Problem(value, std::move(message));
  path_.pop_back();
}

std::string ConfigReader::WithoutGot(const std::string& error) {
  // The engine's codecs say "expected a number, got \"fast\""; the value has its own place in
  // the problem, so only the expectation stays.
  auto at = error.rfind(", got ");
  return at == std::string::npos ? error : error.substr(0, at);
}

// Must run after the record's ReadConfig and before its `asked_` entry is popped, since it
// compares against the innermost list.
void ConfigReader::ReportUnknownKeys(const nlohmann::json& object) {
  const auto& asked = asked_.back();
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
    if (key.starts_with("//")) continue;
    if (std::find(asked.begin(), asked.end(), key) != asked.end()) continue;
    Problem(key, *it, "unknown field");
  }
}

void ConfigReader::ReadCurve(const nlohmann::json& value, Ember::Curve& out) {
  try {
    // If get throws, the assignment never happens and `out` keeps its earlier curve.
    out = value.get<Ember::Curve>();
  } catch (const std::exception& e) {
    Problem(value, fmt::format("not a curve: {}", Ember::detail::CleanJsonError(e.what())));
  }
}

}  // namespace Vesmark
