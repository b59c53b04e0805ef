#include <gtest/gtest.h>

#include "engine/ui/TextMetrics.h"

namespace Ember {
namespace {

// Every character one unit wide, so a wrap width of N fits N characters.
class UnitMeasurer final : public TextMeasurer {
 public:
  float Advance(char32_t, std::string_view, float, bool, bool) const override { return 1; }
  float LineHeight(std::string_view, float) const override { return 1; }
};

std::vector<std::string> Lines(const std::string& text, float width) {
  TextLayoutSettings settings;
  settings.wrapWidth = width;
  TextLayout layout = LayoutText({TextRun{.text = text}}, settings, UnitMeasurer());
  std::vector<std::string> lines;
  for (const TextLine& line : layout.lines) lines.push_back(line.Text());
  return lines;
}

TEST(TextWrapping, BreaksAtSpacesAndInsideChineseText) {
  struct Row {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {.text = "one two three", .width = 8, .lines = {"one two ", "three"}},
      {.text = "abcdefghij", .width = 4, .lines = {"abcd", "efgh", "ij"}},  // a word longer than the line
      // A numbered item keeps its number with the Chinese text that follows it.
      {.text = "1. 为完成认证我们会使用信息", .width = 8, .lines = {"1. 为完成认证", "我们会使用信息"}},
      // Closing punctuation stays with the character before it.
      {.text = "请仔细阅读协议。点击同意", .width = 6, .lines = {"请仔细阅读协", "议。点击同意"}},
      {.text = "请仔细阅读协议。", .width = 7, .lines = {"请仔细阅读协", "议。"}},
      // An opening bracket starts the next line with its title.
      {.text = "阅读用户《协议》", .width = 5, .lines = {"阅读用户", "《协议》"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(Lines(r.text, r.width), r.lines);
  }
}

}  // namespace
}  // namespace Ember
