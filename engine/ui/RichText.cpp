/*
 * Turns tagged text into styled runs in two stages. Tokenize cuts the text into literal pieces and
 * well-formed tags, then marks the tags that pair up. ParseRichText walks the tokens with a stack
 * of styles, while StripRichText keeps just the literal ones. Both treat an unmatched tag as plain
 * text, so the stripped string equals the runs' texts joined together.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <cmath>

namespace Ember {

namespace {

enum class TagKind { Color, Bold, Italic, Size };

// One piece of the source. `raw` is a view into the caller's text, so tokens must not outlive it;
// an unmatched tag is shown through it.
struct Token {
  enum Type { Text, Open, Close } type = Text;
  TagKind tag = TagKind::Bold;
  std::string_view raw;
  Color color;
  float size = 0;
  bool matched = false;
};

struct NamedColor {
  std::string_view name;
  Color color;
};

constexpr float kByte = 1.0f / 255.0f;
// Unpacks 0xRRGGBB with full alpha: 0xFFA500 gives 1, 165/255 (about 0.647) and 0.
constexpr Color Hex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) * kByte, static_cast<float>((rgb >> 8) & 0xFF) * kByte,
          static_cast<float>(rgb & 0xFF) * kByte, 1};
}

constexpr NamedColor kNamedColors[] = {
    {"aqua", Hex(0x00FFFF)},    {"black", Hex(0x000000)},    {"blue", Hex(0x0000FF)},      {"brown", Hex(0xA52A2A)},
    {"cyan", Hex(0x00FFFF)},    {"darkblue", Hex(0x0000A0)}, {"fuchsia", Hex(0xFF00FF)},   {"gray", Hex(0x808080)},
    {"green", Hex(0x008000)},   {"grey", Hex(0x808080)},     {"lightblue", Hex(0xADD8E6)}, {"lime", Hex(0x00FF00)},
    {"magenta", Hex(0xFF00FF)}, {"maroon", Hex(0x800000)},   {"navy", Hex(0x000080)},      {"olive", Hex(0x808000)},
    {"orange", Hex(0xFFA500)},  {"purple", Hex(0x800080)},   {"red", Hex(0xFF0000)},       {"silver", Hex(0xC0C0C0)},
    {"teal", Hex(0x008080)},    {"white", Hex(0xFFFFFF)},    {"yellow", Hex(0xFFFF00)},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view Unquote(std::string_view v) {
  // The size check keeps a lone quote from counting as both its own opening and closing mark.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// `inner` is the text between the angle brackets.
bool ParseTag(std::string_view inner, Token& t) {
  bool closing = !inner.empty() && inner.front() == '/';
  if (closing) inner.remove_prefix(1);
  std::string_view name = inner, value;
  bool hasValue = false;
  // Splits at the first '='. Names must match exactly, so a space or a capital letter makes the
  // tag literal.
  if (auto eq = inner.find('='); eq != std::string_view::npos) {
    name = inner.substr(0, eq);
    value = Unquote(inner.substr(eq + 1));
    hasValue = true;
  }
  if (name == "b")
    t.tag = TagKind::Bold;
  else if (name == "i")
    t.tag = TagKind::Italic;
  else if (name == "color")
    t.tag = TagKind::Color;
  else if (name == "size")
    t.tag = TagKind::Size;
  else
    return false;
  if (closing) {
    t.type = Token::Close;
    // A closing tag carries no value: </color=red> is literal text.
    return !hasValue;
  }
  t.type = Token::Open;
  bool needsValue = t.tag == TagKind::Color || t.tag == TagKind::Size;
  // Rejects both <b=1> and a bare <color>.
  if (hasValue != needsValue) return false;
  if (t.tag == TagKind::Color) return ParseRichTextColor(value, t.color);
  if (t.tag == TagKind::Size) {
    float size = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The number must use up the whole value, so "12px" fails at the 'p'. from_chars also accepts
    // "inf" and "nan", which isfinite turns away.
    if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(size) || size <= 0) return false;
    t.size = size;
  }
  return true;
}

std::vector<Token> Tokenize(std::string_view text) {
  std::vector<Token> tokens;
  std::size_t textStart = 0, i = 0;
  // Emits the literal text gathered since the last accepted tag; an empty stretch gives no token.
  auto flushText = [&](std::size_t end) {
    if (end > textStart) {
      Token t;
      t.raw = text.substr(textStart, end - textStart);
      tokens.push_back(t);
    }
  };
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    std::size_t close = text.find('>', i + 1);
    // Without another '>' no further tag can end, so the rest is flushed as text below.
    if (close == std::string_view::npos) break;
    // A '<' inside the brackets means this one was a plain character.
    if (std::size_t inner = text.find('<', i + 1); inner < close) {
      i = inner;
      continue;
    }
    Token tag;
    if (ParseTag(text.substr(i + 1, close - i - 1), tag)) {
      flushText(i);
      tag.raw = text.substr(i, close - i + 1);
      tokens.push_back(tag);
      textStart = close + 1;
    }
    // After a rejected tag textStart has not moved, so its characters join the surrounding text.
    i = close + 1;
  }
  flushText(text.size());
  // Pair the tags; the rest stay literal.
  std::vector<std::size_t> open;
  // A closing tag pairs only with the innermost open one. In <b><i>x</b></i> the </b> meets <i>
  // and stays literal, then </i> closes <i>; x is italic between a literal <b> and </b>. A tag
  // left open likewise keeps the tags around it from pairing.
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    Token& t = tokens[k];
    if (t.type == Token::Open) {
      open.push_back(k);
    } else if (t.type == Token::Close && !open.empty() && tokens[open.back()].tag == t.tag) {
      tokens[open.back()].matched = true;
      t.matched = true;
      open.pop_back();
    }
  }
  return tokens;
}

struct Style {
  float size;
  bool bold;
  bool italic;
  std::optional<Color> color;
};

}  // namespace

bool ParseRichTextColor(std::string_view value, Color& out) {
  if (!value.empty() && value.front() == '#') {
    std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts at 1 and stays there for six digits; eight digits overwrite it. `out` is
    // written only once every digit has been read.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t c = 0; c < hex.size() / 2; ++c) {
      int hi = HexDigit(hex[2 * c]), lo = HexDigit(hex[2 * c + 1]);
      if (hi < 0 || lo < 0) return false;
      channels[c] = static_cast<float>(hi * 16 + lo) * kByte;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }
  for (const auto& named : kNamedColors)
    if (named.name == value) {
      out = named.color;
      return true;
    }
  return false;
}

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base) {
  std::vector<Token> tokens = Tokenize(text);
  std::vector<TextRun> runs;
  // The bottom entry is the base style. Only matched tags push and pop, and they come in nested
  // pairs, so the stack never runs empty.
  std::vector<Style> stack{{base.size, base.bold, base.italic, std::nullopt}};
  auto append = [&](std::string_view piece) {
    const Style& s = stack.back();
    if (!runs.empty()) {
      TextRun& last = runs.back();
      // Extends the last run when the style is unchanged: "a<b></b>b" gives one run "ab".
      if (last.size == s.size && last.bold == s.bold && last.italic == s.italic && last.color == s.color) {
        last.text.append(piece);
        return;
      }
    }
    runs.push_back({std::string(piece), s.size, s.bold, s.italic, s.color});
  };
  for (const Token& t : tokens) {
    if (t.type == Token::Text || !t.matched) {
      append(t.raw);
    } else if (t.type == Token::Open) {
      // Starts from the enclosing style and changes one property, so popping at the closing tag
      // brings back the rest.
      Style s = stack.back();
      switch (t.tag) {
        case TagKind::Bold:
          s.bold = true;
          break;
        case TagKind::Italic:
          s.italic = true;
          break;
        case TagKind::Color:
          s.color = t.color;
          break;
        case TagKind::Size:
          s.size = t.size;
          break;
      }
      stack.push_back(s);
    } else {
      stack.pop_back();
    }
  }
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const Token& t : Tokenize(text))
    if (t.type == Token::Text || !t.matched) out.append(t.raw);
  return out;
}

}  // namespace Ember
