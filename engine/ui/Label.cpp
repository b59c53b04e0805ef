/*
 * Turns a label's text into styled runs, measures them into lines and places those lines in the
 * box. Runs feeds Measure, and Layout copies the measured result before truncating and aligning
 * it. Each stage remembers the version numbers it was built from and is redone when they differ,
 * so a setter has to raise the right counter: textVersion_ for what changes measuring,
 * placementVersion_ for what only moves or hides lines.
 */
#include "engine/ui/Label.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace Ember {

UiModule& Label::Ui() const {
  if (!ui_) ui_ = &GetEngine().GetModule<UiModule>();
  return *ui_;
}

void Label::TextChanged() {
  ++textVersion_;
  MarkLayout();
}

void Label::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  TextChanged();
}

std::string Label::PlainText() const { return richText_ ? StripRichText(text_) : text_; }

void Label::SetFont(std::string font) {
  if (font == font_) return;
  font_ = std::move(font);
  TextChanged();
}

void Label::SetFontSize(int size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  TextChanged();
}

void Label::SetStyle(FontStyle style) {
  if (style == fontStyle_) return;
  fontStyle_ = style;
  TextChanged();
}

void Label::SetLineSpacing(float spacing) {
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  TextChanged();
}

void Label::SetRichText(bool on) {
  if (on == richText_) return;
  richText_ = on;
  TextChanged();
}

void Label::SetAlignment(TextAnchor a) {
  if (a == alignment_) return;
  alignment_ = a;
  // Alignment does not affect the text's size, so the measured lines stay valid and no new layout
  // pass is requested.
  ++placementVersion_;
}

void Label::SetHorizontalOverflow(HorizontalWrapMode mode) {
  if (mode == horizontalOverflow_) return;
  horizontalOverflow_ = mode;
  // Wrapping changes the preferred height, so this counts as a text change and marks the layout,
  // unlike the vertical mode.
  TextChanged();
}

void Label::SetVerticalOverflow(VerticalWrapMode mode) {
  if (mode == verticalOverflow_) return;
  verticalOverflow_ = mode;
  ++placementVersion_;
}

const std::vector<TextRun>& Label::Runs() const {
  if (runsVersion_ == textVersion_) return runs_;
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
  runsVersion_ = textVersion_;
  return runs_;
}

const TextLayout& Label::Measure(float wrapWidth) const {
  // Wrapped and unwrapped results have a slot each, so asking for the preferred width does not
  // throw away the lines wrapped at the box's width.
  Measured& m = wrapWidth > 0 ? wrapped_ : unwrapped_;
  const std::uint64_t measurer = Ui().MeasurerVersion();
  if (m.text == textVersion_ && m.measurer == measurer && m.wrapWidth == wrapWidth) return m.layout;
  TextLayoutSettings settings;
  settings.font = font_;
  settings.baseSize = static_cast<float>(fontSize_ > 0 ? fontSize_ : 1);
  settings.lineSpacing = lineSpacing_;
  settings.wrapWidth = wrapWidth;
  m.layout = LayoutText(Runs(), settings, Ui().GetTextMeasurer());
  m.text = textVersion_;
  m.measurer = measurer;
  m.wrapWidth = wrapWidth;
  return m.layout;
}

float Label::WrapWidth(float boxWidth) const {
  // A box of no width would put every character on a line of its own; treat it as unwrapped.
  return horizontalOverflow_ == HorizontalWrapMode::Wrap && boxWidth > 0 ? boxWidth : 0;
}

const TextLayout& Label::FullLayout() const {
  RectTransform* rect = GetRectTransform();
  return Measure(WrapWidth(rect ? rect->GetRect().width : 0));
}

const TextLayout& Label::Layout() const {
  RectTransform* rect = GetRectTransform();
  const Rect box = rect ? rect->GetRect() : Rect{};
  const TextLayout& full = Measure(WrapWidth(box.width));
  const std::uint64_t measurer = Ui().MeasurerVersion();
  if (placedText_ == textVersion_ && placedMeasurer_ == measurer && placedPlacement_ == placementVersion_ &&
      placedBox_ == box.Size())
    return placed_;
  // A copy, because truncation and placing must not alter the cached full layout that FullLayout
  // and PreferredHeight also return from.
  placed_ = full;
  if (verticalOverflow_ == VerticalWrapMode::Truncate) {
    float used = 0;
    std::size_t keep = 0;
    // Keeps whole lines while they fit: a box 50 high with lines of 20 keeps two and uses 40. The
    // small tolerance stops rounding in the sum from dropping a line that fits exactly.
    while (keep < placed_.lines.size() && used + placed_.lines[keep].height <= box.height + 1e-3f)
      used += placed_.lines[keep++].height;
    placed_.lines.resize(keep);
    placed_.height = used;
  }
  // The anchor's value encodes column and row in threes: 5 gives h = 1 and v = 0.5. Text 40 high
  // in a box of 100 then starts at y = 30; text 140 high starts at -20 and spills equally at both
  // ends.
  int anchor = static_cast<int>(alignment_);
  float h = static_cast<float>(anchor % 3) * 0.5f;
  float v = static_cast<float>(anchor / 3) * 0.5f;
  float y = (box.height - placed_.height) * v;
  for (TextLine& line : placed_.lines) {
    line.x = (box.width - line.width) * h;
    line.y = y;
    y += line.height;
  }
  placedText_ = textVersion_;
  placedMeasurer_ = measurer;
  placedPlacement_ = placementVersion_;
  placedBox_ = box.Size();
  return placed_;
}

std::vector<std::string> Label::Lines() const {
  std::vector<std::string> out;
  for (const TextLine& line : Layout().lines) out.push_back(line.Text());
  return out;
}

float Label::PreferredWidth() const { return Measure(0).width; }

float Label::PreferredHeight() const { return FullLayout().height; }

}  // namespace Ember
