#include "engine/ui/Label.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace Ember {

void Label::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Invalidate();
}

std::string Label::PlainText() const { return richText_ ? StripRichText(text_) : text_; }

void Label::SetFont(std::string font) { font_ = std::move(font); }

void Label::SetFontSize(int size) {
  fontSize_ = size;
  Invalidate();
}

void Label::SetStyle(FontStyle style) {
  fontStyle_ = style;
  Invalidate();
}

void Label::SetLineSpacing(float spacing) { lineSpacing_ = spacing; }

void Label::SetRichText(bool on) {
  richText_ = on;
  Invalidate();
}

void Label::SetHorizontalOverflow(HorizontalWrapMode mode) { horizontalOverflow_ = mode; }

const std::vector<TextRun>& Label::Runs() const {
  if (runsValid_ && runsText_ == text_ && runsSize_ == fontSize_ && runsStyle_ == fontStyle_ && runsRich_ == richText_)
    return runs_;
  TextStyle base;
  base.size = static_cast<float>(fontSize_ > 0 ? fontSize_ : 1);
  base.bold = fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic;
  base.italic = fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic;
  if (richText_) {
    runs_ = ParseRichText(text_, base);
  } else {
    runs_.clear();
    if (!text_.empty()) runs_.push_back({text_, base.size, base.bold, base.italic, std::nullopt});
  }
  runsText_ = text_;
  runsSize_ = fontSize_;
  runsStyle_ = fontStyle_;
  runsRich_ = richText_;
  runsValid_ = true;
  return runs_;
}

TextLayout Label::Measure(float wrapWidth) const {
  TextLayoutSettings settings;
  settings.font = font_;
  settings.baseSize = static_cast<float>(fontSize_ > 0 ? fontSize_ : 1);
  settings.lineSpacing = lineSpacing_;
  settings.wrapWidth = wrapWidth;
  return LayoutText(Runs(), settings, GetEngine().GetModule<UiModule>().GetTextMeasurer());
}

float Label::WrapWidth() const {
  if (horizontalOverflow_ != HorizontalWrapMode::Wrap) return 0;
  RectTransform* rect = GetRectTransform();
  // A box of no width would put every character on a line of its own; treat it as unwrapped.
  float width = rect ? rect->GetRect().width : 0;
  return width > 0 ? width : 0;
}

TextLayout Label::Layout() const {
  TextLayout layout = Measure(WrapWidth());
  RectTransform* rect = GetRectTransform();
  Rect box = rect ? rect->GetRect() : Rect{};
  if (verticalOverflow_ == VerticalWrapMode::Truncate) {
    float used = 0;
    std::size_t keep = 0;
    while (keep < layout.lines.size() && used + layout.lines[keep].height <= box.height + 1e-3f)
      used += layout.lines[keep++].height;
    layout.lines.resize(keep);
    layout.height = used;
  }
  int anchor = static_cast<int>(alignment_);
  float h = static_cast<float>(anchor % 3) * 0.5f;
  float v = static_cast<float>(anchor / 3) * 0.5f;
  float y = (box.height - layout.height) * v;
  for (TextLine& line : layout.lines) {
    line.x = (box.width - line.width) * h;
    line.y = y;
    y += line.height;
  }
  return layout;
}

std::vector<std::string> Label::Lines() const {
  std::vector<std::string> out;
  for (const TextLine& line : Layout().lines) out.push_back(line.Text());
  return out;
}

float Label::PreferredWidth() const { return Measure(0).width; }

float Label::PreferredHeight() const { return Measure(WrapWidth()).height; }

}  // namespace Ember
