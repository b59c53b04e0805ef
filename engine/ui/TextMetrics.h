#pragma once
// How wide characters are and how text breaks into lines. Labels measure with the real font
// (FontMetrics, through UiModule); the estimate below stands in only where the font cannot be
// opened, giving every character an advance from its class and the font size.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/RichText.h"

namespace Ember {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Horizontal advance of one character, in canvas units.
  virtual float Advance(char32_t c, std::string_view font, float size, bool bold, bool italic) const = 0;
  // Distance between the baselines of single-spaced lines.
  virtual float LineHeight(std::string_view font, float size) const = 0;
};

// Advances as fractions of the font size by character class: spaces and narrow letters (i, l,
// punctuation) 0.28, wide letters (m, w) 0.8, capitals 0.65, digits 0.56, other Latin 0.52,
// CJK and other wide scripts 1.0; bold adds 6 %. Lines are 1.2 font sizes apart.
class EstimatedTextMeasurer final : public TextMeasurer {
 public:
  float Advance(char32_t c, std::string_view font, float size, bool bold, bool italic) const override;
  float LineHeight(std::string_view font, float size) const override;
};

// A piece of one run on a laid-out line.
struct TextLinePiece {
  std::size_t run = 0;  // index into the runs laid out
  std::string text;
  float x = 0;  // from the line's start
  float width = 0;
};

struct TextLine {
  std::vector<TextLinePiece> pieces;
  float x = 0;  // from the box's left edge (alignment)
  float y = 0;  // top of the line, down from the box's top edge
  float width = 0;
  float height = 0;
  std::string Text() const;
};

struct TextLayout {
  std::vector<TextLine> lines;
  float width = 0;   // widest line
  float height = 0;  // all lines
  // The widest stretch no line may break inside (a word, an ideograph with its closing
  // punctuation): wrapped narrower than this, the text is broken mid-word.
  float widestWord = 0;
};

struct TextLayoutSettings {
  std::string_view font;
  float baseSize = 14;    // the height of an empty line
  float lineSpacing = 1;  // multiplies the line height
  float wrapWidth = 0;    // lines break at spaces (or inside a word too long) to fit; 0: no wrapping
};

// Lines break at line feeds and, when wrapping, before the word that would overflow (in Chinese
// and Japanese, before the ideograph that would overflow; closing punctuation stays on its line).
// Spaces at a wrapped line's end do not count towards its width. Line x and y are left at 0 (see Label).
TextLayout LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings,
                      const TextMeasurer& measurer);

// The next code point of UTF-8 text at `offset` (advanced past it); bad bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& offset);
std::size_t CodePointCount(std::string_view text);

}  // namespace Ember
