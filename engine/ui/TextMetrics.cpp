/*
 * Decodes styled UTF-8 runs into one flat list of measured glyphs, then fills lines greedily in a
 * single pass over it. The pass remembers the last place a line may break and goes back to it when
 * a glyph overflows; each finished stretch is handed to emit, which regroups glyphs into pieces by
 * run. Because the list ignores run borders, a word that changes style halfway still wraps as one
 * word.
 */
#include "engine/ui/TextMetrics.h"

#include <algorithm>

namespace Ember {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

// Chinese and Japanese text has no spaces: a line may break before any ideograph or kana, and
// before an opening bracket or quote, but never before closing punctuation (，。、》”）).
bool Opens(char32_t c) { return c == 0x300A || c == 0x300C || c == 0x201C || c == 0xFF08; }  // 《「“（
bool BreaksBefore(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x3040 && c <= 0x30FF) ||
         (c >= 0xAC00 && c <= 0xD7AF) || Opens(c);
}

// Byte offsets let emit copy the original text, so malformed bytes pass through unchanged though
// they are measured as U+FFFD.
struct Glyph {
  char32_t code;
  std::size_t run;
  std::size_t begin, end;  // bytes in the run's text
  float advance;
  float height;
};

}  // namespace

// Needs offset below the text's size. Malformed or truncated input moves on by one byte, so a loop
// over the text ends and decoding can resume at the next valid lead byte.
char32_t NextCodePoint(std::string_view text, std::size_t& offset) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char first = byte(offset);
  if (first < 0x80) {
    ++offset;
    return first;
  }
  int extra = (first >> 5) == 0x6 ? 1 : (first >> 4) == 0xE ? 2 : (first >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || offset + static_cast<std::size_t>(extra) >= text.size()) {
    ++offset;
    return kReplacement;
  }
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three extra bytes.
  // E4 B8 AD starts as 4, becomes 0x138, then 0x4E2D.
  char32_t code = first & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char b = byte(offset + static_cast<std::size_t>(k));
    if ((b >> 6) != 0x2) {
      ++offset;
      return kReplacement;
    }
    code = (code << 6) | (b & 0x3F);
  }
  offset += static_cast<std::size_t>(extra) + 1;
  return code;
}

std::size_t CodePointCount(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++n) NextCodePoint(text, i);
  return n;
}

// The order of tests matters: I, M and W must be matched before the general range of capitals.
float EstimatedTextMeasurer::Advance(char32_t c, std::string_view, float size, bool bold, bool) const {
  float em;
  if (c == ' ' || c == '\t')
    em = 0.28f;
  else if (std::u32string_view(U"il.,:;'!|Ijft()[]").find(c) != std::u32string_view::npos)
    em = 0.28f;
  else if (c == 'm' || c == 'w')
    em = 0.8f;
  else if (c == 'M' || c == 'W')
    em = 0.85f;
  else if (c >= 'A' && c <= 'Z')
    em = 0.65f;
  else if (c >= '0' && c <= '9')
    em = 0.56f;
  else if (c >= 0x2E80)
    em = 1.0f;
  else
    em = 0.52f;
  return em * size * (bold ? 1.06f : 1.0f);
}

float EstimatedTextMeasurer::LineHeight(std::string_view, float size) const { return size * 1.2f; }

std::string TextLine::Text() const {
  std::string out;
  for (const auto& p : pieces) out += p.text;
  return out;
}

TextLayout LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings,
                      const TextMeasurer& measurer) {
  std::vector<Glyph> glyphs;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const TextRun& run = runs[r];
    float height = measurer.LineHeight(settings.font, run.size) * settings.lineSpacing;
    for (std::size_t i = 0; i < run.text.size();) {
      std::size_t begin = i;
      char32_t c = NextCodePoint(run.text, i);
      float advance = c == '\n' ? 0 : measurer.Advance(c, settings.font, run.size, run.bold, run.italic);
      glyphs.push_back({c, r, begin, i, advance, height});
    }
  }

  TextLayout layout;
  float emptyHeight = measurer.LineHeight(settings.font, settings.baseSize) * settings.lineSpacing;
  // Emits glyphs [from, to) as a line; `breakHeight` is the height of the line feed ending it.
  auto emit = [&](std::size_t from, std::size_t to, float breakHeight) {
    TextLine line;
    // Trailing spaces stay in the text but add nothing to the piece or line widths.
    std::size_t visibleEnd = to;
    while (visibleEnd > from && IsSpace(glyphs[visibleEnd - 1].code)) --visibleEnd;
    float x = 0;
    for (std::size_t g = from; g < to; ++g) {
      const Glyph& glyph = glyphs[g];
      line.height = std::max(line.height, glyph.height);
      if (line.pieces.empty() || line.pieces.back().run != glyph.run) line.pieces.push_back({glyph.run, {}, x, 0});
      TextLinePiece& piece = line.pieces.back();
      piece.text.append(runs[glyph.run].text, glyph.begin, glyph.end - glyph.begin);
      if (g < visibleEnd) piece.width += glyph.advance;
      x += glyph.advance;
      if (g + 1 == visibleEnd) line.width = x;
    }
    // With no glyphs there is no height to take: a blank line uses the height of its line feed's
    // run, or the base size when no line feed ends it.
    if (line.height == 0) line.height = breakHeight > 0 ? breakHeight : emptyHeight;
    layout.width = std::max(layout.width, line.width);
    layout.height += line.height;
    layout.lines.push_back(std::move(line));
  };

  std::size_t lineStart = 0;
  const std::size_t none = glyphs.size();
  std::size_t breakAt = none;  // where the next line may start: after a space, before an ideograph
  float x = 0;
  float word = 0;  // the word so far: since the last place a line may break
  bool wrap = settings.wrapWidth > 0;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& g = glyphs[i];
    if (IsSpace(g.code) || g.code == '\n') {
      word = 0;
    } else {
      // An opening bracket stays with what follows it.
      const bool startsWord = BreaksBefore(g.code) && !(i > 0 && Opens(glyphs[i - 1].code));
      // Closing punctuation does not start a word, so it adds to the ideograph before it: two
      // advances of 14 make a stretch of 28.
      word = (startsWord ? 0 : word) + g.advance;
      layout.widestWord = std::max(layout.widestWord, word);
    }
    if (g.code == '\n') {
      emit(lineStart, i, g.height);
      lineStart = i + 1;
      breakAt = none;
      x = 0;
      continue;
    }
    // The tolerance absorbs rounding when a box is exactly as wide as its text. Requiring i >
    // lineStart leaves a glyph wider than the box on a line of its own, not after an empty one.
    if (wrap && !IsSpace(g.code) && i > lineStart && x + g.advance > settings.wrapWidth + 1e-3f) {
      std::size_t at = BreaksBefore(g.code) ? i : breakAt;
      // An opening bracket goes down with what it opens.
      while (at != none && at > lineStart + 1 && Opens(glyphs[at - 1].code)) --at;
      if (at != none && at > lineStart) {
        breakAt = at;
        emit(lineStart, breakAt, 0);
        lineStart = breakAt;
        x = 0;
        // Glyphs after the break were already passed, so their widths are counted again. With
        // advances of 10 and a width of 50, "ab cdef" overflows at e: "ab " is emitted with width
        // 20, and x restarts at 20 for "cd".
        for (std::size_t k = lineStart; k < i; ++k) x += glyphs[k].advance;
      } else {
        // The line has no usable break, so the word is split just before the glyph that overflows.
        emit(lineStart, i, 0);
        lineStart = i;
        x = 0;
      }
      breakAt = none;
    }
    if (IsSpace(g.code)) {
      breakAt = i + 1;
    } else if (BreaksBefore(g.code) && i > lineStart) {
      breakAt = i;
    }
    x += g.advance;
  }
  // Runs even with nothing left, so empty text yields one line and a final line feed is followed
  // by a blank one.
  emit(lineStart, glyphs.size(), 0);
  return layout;
}

}  // namespace Ember
