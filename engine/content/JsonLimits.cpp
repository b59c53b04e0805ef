#include "engine/content/JsonLimits.h"

#include <fmt/format.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/content/FieldCodec.h"

namespace Ember {

namespace {

// Thrown from the parser's callback to stop at the first level past the limit, or at the first
// key named twice in one object; the value built so far is dropped with the parser.
struct TooDeep {};
struct DuplicateKey {
  std::string key;
};

// The keys seen in each open container, innermost last (an array's entry stays empty). Within
// the depth limit, so the stack is as shallow as the document may be.
class KeyTracker {
 public:
  void Open() { open_.emplace_back(); }
  void Close() {
    if (!open_.empty()) open_.pop_back();
  }
  void Key(const std::string& key) {
    if (open_.empty()) return;
    std::vector<std::string>& seen = open_.back();
    // Objects of our files hold tens of keys: a scan beats a set.
    for (const std::string& earlier : seen) {
      if (earlier == key) throw DuplicateKey{key};
    }
    seen.push_back(key);
  }

 private:
  std::vector<std::vector<std::string>> open_;
};

template <typename Json>
JsonParse<Json> Parse(std::string_view text, const JsonLimits& limits) {
  JsonParse<Json> result;
  if (text.size() > limits.maxBytes) {
    result.error = fmt::format("larger than {}", DescribeByteCount(limits.maxBytes));
    return result;
  }
  using Event = nlohmann::json::parse_event_t;
  KeyTracker keys;
  // The callback sees the depth of the container about to open: 0 for the document's own.
  typename Json::parser_callback_t check = [&limits, &keys](int depth, Event event, Json& parsed) {
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        if (depth >= limits.maxDepth) throw TooDeep{};
        if (limits.uniqueKeys) keys.Open();
        break;
      case Event::object_end:
      case Event::array_end:
        if (limits.uniqueKeys) keys.Close();
        break;
      case Event::key:
        if (limits.uniqueKeys) keys.Key(parsed.template get_ref<const std::string&>());
        break;
      case Event::value:
        break;
    }
    return true;
  };
  try {
    result.value = Json::parse(text.begin(), text.end(), check);
  } catch (const TooDeep&) {
    result.error = fmt::format("nested deeper than {} levels", limits.maxDepth);
  } catch (const DuplicateKey& duplicate) {
    result.error = fmt::format("the key {} appears twice in one object", DescribeJson(nlohmann::json(duplicate.key)));
  } catch (const nlohmann::json::exception& e) {
    // Parse errors, and numbers too large for a double (1e400).
    result.error = detail::CleanJsonError(e.what());
    result.invalid = true;
  }
  return result;
}

}  // namespace

TextFileRead ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes) {
  TextFileRead result;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    result.error = "cannot open the file";
    return result;
  }
  result.opened = true;
  std::string text;
  constexpr std::size_t kChunk = 64 * 1024;
  char buffer[kChunk];
  while (text.size() <= maxBytes) {
    in.read(buffer, static_cast<std::streamsize>(std::min(kChunk, maxBytes + 1 - text.size())));
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (!in) break;
  }
  if (in.bad() || (!in.eof() && in.fail() && text.size() <= maxBytes)) {
    result.error = "cannot read the file";
    return result;
  }
  if (text.size() > maxBytes) {
    result.error = fmt::format("the file is larger than {}", DescribeByteCount(maxBytes));
    return result;
  }
  result.text = std::move(text);
  return result;
}

JsonParse<nlohmann::json> ParseJson(std::string_view text, const JsonLimits& limits) {
  return Parse<nlohmann::json>(text, limits);
}

JsonParse<nlohmann::ordered_json> ParseOrderedJson(std::string_view text, const JsonLimits& limits) {
  return Parse<nlohmann::ordered_json>(text, limits);
}

std::string DescribeByteCount(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return fmt::format("{} MB", bytes >> 20);
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return fmt::format("{} KB", bytes >> 10);
  return fmt::format("{} bytes", bytes);
}

}  // namespace Ember
