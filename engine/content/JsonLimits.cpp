#include "engine/content/JsonLimits.h"

#include <fmt/format.h>

#include <fstream>

#include "engine/content/FieldCodec.h"

namespace Ember {

namespace {

// Thrown from the parser's callback to stop at the first level past the limit; the value built
// so far is dropped with the parser.
struct TooDeep {};

template <typename Json>
JsonParse<Json> Parse(std::string_view text, const JsonLimits& limits) {
  JsonParse<Json> result;
  if (text.size() > limits.maxBytes) {
    result.error = fmt::format("larger than {}", DescribeByteCount(limits.maxBytes));
    return result;
  }
  // The callback sees the depth of the container about to open: 0 for the document's own.
  typename Json::parser_callback_t depthCheck = [&limits](int depth, nlohmann::json::parse_event_t event, Json&) {
    if ((event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) &&
        depth >= limits.maxDepth)
      throw TooDeep{};
    return true;
  };
  try {
    result.value = Json::parse(text.begin(), text.end(), depthCheck);
  } catch (const TooDeep&) {
    result.error = fmt::format("nested deeper than {} levels", limits.maxDepth);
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
