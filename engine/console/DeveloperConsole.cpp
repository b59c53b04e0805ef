/*
 * Turns a typed line into a command call. Submit passes the pending line to Execute, which splits
 * it, echoes it, looks up the first word and gives the rest to that handler; the echo and a
 * non-empty answer go through Append, which trims the output. The built-in help has no entry in
 * the command map, so registration, lookup, listing and execution each handle it separately.
 */
#include "engine/console/DeveloperConsole.h"

#include <fmt/format.h>

namespace Ember {

namespace {

constexpr std::string_view kHelp = "help";

bool IsOneWord(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return false;
  return true;
}

}  // namespace

std::vector<std::string> SplitConsoleWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    // Trailing blanks leave start at the end of the text, so no empty word is added: "  give  ammo
    // " yields "give" and "ammo".
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

bool DeveloperConsole::RegisterCommand(std::string name, std::string description, Handler handler) {
  if (!IsOneWord(name) || name == kHelp || !handler) return false;
  commands_[std::move(name)] = Command{std::move(description), std::move(handler)};
  return true;
}

bool DeveloperConsole::HasCommand(std::string_view name) const {
  return name == kHelp || commands_.find(name) != commands_.end();
}

std::vector<std::string> DeveloperConsole::CommandNames() const {
  std::vector<std::string> names;
  bool helpListed = false;
  for (const auto& [name, command] : commands_) {
    // The map is sorted but lacks help, so it goes in before the first greater name: "give",
    // "jump" become "give", "help", "jump".
    if (!helpListed && std::string_view(name) > kHelp) {
      names.emplace_back(kHelp);
      helpListed = true;
    }
    names.push_back(name);
  }
  if (!helpListed) names.emplace_back(kHelp);
  return names;
}

std::string DeveloperConsole::Submit() {
  // Emptied before the command runs, so a handler that calls SetLine keeps its new text.
  std::string text = std::move(line_);
  line_.clear();
  return Execute(text);
}

std::string DeveloperConsole::Execute(std::string_view text) {
  std::vector<std::string> words = SplitConsoleWords(text);
  if (words.empty()) return {};
  Append("> " + std::string(text));
  std::string answer;
  if (words[0] == kHelp) {
    answer = Help();
  } else if (auto it = commands_.find(words[0]); it != commands_.end()) {
    // A copy: the handler may register or replace commands, including itself.
    Handler handler = it->second.handler;
    answer = handler(std::vector<std::string>(words.begin() + 1, words.end()));
  } else {
    answer = fmt::format("unknown command \"{}\" (\"help\" lists the commands)", words[0]);
  }
  if (!answer.empty()) Append(answer);
  return answer;
}

void DeveloperConsole::Append(std::string line) {
  // An entry counts once against the cap even when it holds line breaks, as the help answer does.
  output_.push_back(std::move(line));
  while (output_.size() > kMaxOutputLines) output_.pop_front();
}

std::string DeveloperConsole::Help() const {
  std::string text = "help: lists the commands";
  for (const auto& [name, command] : commands_) text += fmt::format("\n{}: {}", name, command.description);
  return text;
}

}  // namespace Ember
