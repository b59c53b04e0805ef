#pragma once
// Reading JSON that comes from outside the program (content documents, scenario files) within
// limits: a file longer than its byte limit is refused without being read further, and a document
// nested deeper than its depth limit is refused while it is parsed, before the deep value exists.
// The library's dump() and the copies between its value types recurse, so a value of unbounded
// depth would overflow the stack wherever it went next; within the limits every later walk is
// shallow. Each refusal is one line saying which limit was passed.
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Ember {

struct JsonLimits {
  std::size_t maxBytes = 0;
  int maxDepth = 0;  // arrays and objects inside one another; a scalar document has depth 0
  // Refuse an object that names a key twice. The library keeps the last one silently, so a file
  // edited by hand could carry a second value that no reader of the text would notice.
  bool uniqueKeys = false;
};

// Scenes, templates and configuration: the largest shipped document is under 200 KB and nests
// 12 levels.
inline constexpr JsonLimits kContentJsonLimits{.maxBytes = 16u << 20, .maxDepth = 256};
// The player's save: a late-game file is about 26 KB and nests 8 levels.
inline constexpr JsonLimits kSaveJsonLimits{.maxBytes = 4u << 20, .maxDepth = 256, .uniqueKeys = true};

// A file's bytes, or why they could not be read ("cannot open the file", "larger than 16 MB").
struct TextFileRead {
  std::optional<std::string> text;
  std::string error;
  bool opened = false;  // tells a file that is not there (or not ours to read) from one refused
};

// Reads at most maxBytes + 1 bytes, so an endless file (/dev/zero) is refused at once.
TextFileRead ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes);

// A parsed document, or why it was refused: the parser's message without the library's tag
// ("syntax error while parsing value - unexpected end of input; ..."), or the limit passed
// ("nested deeper than 256 levels", "the key \"gold\" appears twice in one object"). `invalid` tells a text that is no
// JSON at all from one past a limit.
template <typename Json>
struct JsonParse {
  std::optional<Json> value;
  std::string error;
  bool invalid = false;
};

JsonParse<nlohmann::json> ParseJson(std::string_view text, const JsonLimits& limits);
JsonParse<nlohmann::ordered_json> ParseOrderedJson(std::string_view text, const JsonLimits& limits);

// "16 MB", "1 MB", "640 KB": how the limits are written in messages.
std::string DescribeByteCount(std::size_t bytes);

}  // namespace Ember
