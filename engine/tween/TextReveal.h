#pragma once
// Typewriter helpers for rich text. A visible character is one UTF-8 code point outside a markup
// tag (a Chinese character is one character, not three bytes); a tag such as <color=#FF0000>,
// </b> or <size=40> is never cut and never counts. A '<' that does not open a well-formed tag
// (a letter after the optional '/', a '>' before any line break or other '<') is plain text.
#include <string>
#include <string_view>

namespace Ember {

int CountVisibleCharacters(std::string_view text, bool richText = true);

// Appends `text` keeping only its first `count` visible characters and every tag, so the markup
// stays balanced at each step of a reveal.
void AppendVisiblePrefix(std::string_view text, int count, std::string& out, bool richText = true);
// Appends `text` without its first `count` visible characters, keeping every tag.
void AppendWithoutVisiblePrefix(std::string_view text, int count, std::string& out, bool richText = true);

// The byte length of the tag starting at text[at], or 0 when no tag starts there.
std::size_t TagLengthAt(std::string_view text, std::size_t at);
// The byte length of the UTF-8 character starting at text[at] (1 for a stray byte).
std::size_t CharacterLengthAt(std::string_view text, std::size_t at);

}  // namespace Ember
