/*
 * Splits text into whole tags and whole characters, so that typing it out cuts through neither.
 * Walk makes the split with TagLengthAt and CharacterLengthAt; the counting and appending
 * functions differ only in what they do with each piece.
 */
#include "engine/tween/TextReveal.h"

namespace Ember {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Walks `text`, handing each tag and each visible character to `emit(piece, isTag)`.
template <typename Fn>
void Walk(std::string_view text, bool richText, Fn&& emit) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (std::size_t tag = richText ? TagLengthAt(text, i) : 0) {
      emit(text.substr(i, tag), true);
      i += tag;
      continue;
    }
    // A '<' that opens no tag lands here as a character. Both lengths are at least 1, so the loop
    // moves on each time.
    std::size_t len = CharacterLengthAt(text, i);
    emit(text.substr(i, len), false);
    i += len;
  }
}

}  // namespace

std::size_t TagLengthAt(std::string_view text, std::size_t at) {
  if (at >= text.size() || text[at] != '<') return 0;
  std::size_t i = at + 1;
  if (i < text.size() && text[i] == '/') ++i;
  if (i >= text.size() || !IsAsciiLetter(text[i])) return 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '>') return i - at + 1;
    if (c == '<' || c == '\n') return 0;
  }
  return 0;
}

// `at` must lie inside the text, since the lead byte is read without a check.
std::size_t CharacterLengthAt(std::string_view text, std::size_t at) {
  auto lead = static_cast<unsigned char>(text[at]);
  std::size_t want = 1;
  if ((lead & 0xE0) == 0xC0)
    want = 2;
  else if ((lead & 0xF0) == 0xE0)
    want = 3;
  else if ((lead & 0xF8) == 0xF0)
    want = 4;
  // A truncated sequence ends at the first byte that does not continue it.
  std::size_t len = 1;
  while (len < want && at + len < text.size() && IsContinuation(static_cast<unsigned char>(text[at + len]))) ++len;
  return len;
}

int CountVisibleCharacters(std::string_view text, bool richText) {
  int count = 0;
  Walk(text, richText, [&](std::string_view, bool isTag) {
    if (!isTag) ++count;
  });
  return count;
}

// `out` is added to, not cleared. A count of 0 or less adds the tags alone.
void AppendVisiblePrefix(std::string_view text, int count, std::string& out, bool richText) {
  int seen = 0;
  Walk(text, richText, [&](std::string_view piece, bool isTag) {
    if (isTag || seen++ < count) out.append(piece);
  });
}

// The complement of AppendVisiblePrefix: for "Hi" between two tags and a count of 1, that one adds
// "H" and this one "i", both with the two tags.
void AppendWithoutVisiblePrefix(std::string_view text, int count, std::string& out, bool richText) {
  int seen = 0;
  Walk(text, richText, [&](std::string_view piece, bool isTag) {
    if (isTag || seen++ >= count) out.append(piece);
  });
}

}  // namespace Ember
