#pragma once
// A small developer console: one text line the developer types into and the commands the game
// registers. Submitting the line runs the command its first word names with the remaining words
// as arguments; every line typed and every answer is kept in the output, oldest first, up to a
// cap. "help" is built in and lists the commands.
//
// The console is a component so the game can keep it on an object of its own (made on first use
// and kept across loads); the window that draws the line and the output comes with the UI.
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"

namespace Ember {

class DeveloperConsole : public Component {
  EMBER_COMPONENT(DeveloperConsole)

 public:
  // Gets the words after the command's name; returns the answer shown in the output (may be
  // empty).
  using Handler = std::function<std::string(const std::vector<std::string>& args)>;

  static constexpr std::size_t kMaxOutputLines = 200;

  // A name is one word without spaces; registering a name again replaces its command. "help"
  // cannot be replaced.
  bool RegisterCommand(std::string name, std::string description, Handler handler);
  bool HasCommand(std::string_view name) const;
  std::vector<std::string> CommandNames() const;  // sorted, "help" included

  // The text line.
  const std::string& Line() const { return line_; }
  void SetLine(std::string text) { line_ = std::move(text); }
  // Runs the line as a command and empties it; an empty line does nothing. Returns the answer.
  std::string Submit();
  // Runs `text` as if typed and submitted.
  std::string Execute(std::string_view text);

  const std::deque<std::string>& Output() const { return output_; }
  void ClearOutput() { output_.clear(); }

 private:
  struct Command {
    std::string description;
    Handler handler;
  };
  void Append(std::string line);
  std::string Help() const;

  std::string line_;
  std::deque<std::string> output_;
  std::map<std::string, Command, std::less<>> commands_;
};

// Splits a console line into words at runs of spaces and tabs.
std::vector<std::string> SplitConsoleWords(std::string_view text);

}  // namespace Ember
