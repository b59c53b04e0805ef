#pragma once
// Rich-text tags in label texts: <color=#RRGGBB>, <color=#RRGGBBAA> and named colours
// (<color=red>), <b>, <i> and <size=N>, each closed by its </tag>. Tags nest; a tag that is not
// closed, a closing tag that does not close the innermost open one, and anything else between
// angle brackets are shown as the literal characters they are, the way designers see a typo.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Ember {

// A piece of text in one style. A run without a colour takes the label's colour.
struct TextRun {
  std::string text;
  float size = 14;
  bool bold = false;
  bool italic = false;
  std::optional<Color> color;
  bool operator==(const TextRun&) const = default;
};

struct TextStyle {
  float size = 14;
  bool bold = false;
  bool italic = false;
};

// The runs of `text`, tags applied; consecutive pieces in one style are merged.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base);
// `text` with its tags taken out: what a player reads.
std::string StripRichText(std::string_view text);
// "#RRGGBB", "#RRGGBBAA" or a colour name (red, green, blue, white, black, yellow, cyan,
// magenta, grey, gray, orange, purple, brown, lime, navy, teal, olive, maroon, silver, aqua,
// fuchsia, darkblue, lightblue). Names are lower case.
bool ParseRichTextColor(std::string_view value, Color& out);

}  // namespace Ember
