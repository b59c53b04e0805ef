#pragma once
// Text in a box. With richText on, colour, bold, italic and size tags style parts of the text
// (RichText.h); Text() is what was set, tags included, and PlainText() what a player reads.
// Lines break at line feeds and, with horizontal wrapping, at the box's width; with vertical
// truncation the lines that do not fit the box's height are not shown. Sizes come from the
// text measurer in UiModule (the real font's metrics), so layouts and content size fitting
// follow the text as the window draws it.
//
// The text is measured once per change: runs, measured lines and the lines placed in the box are
// kept until the text, its style, the box's size or the measurer changes. A change through a
// setter also marks the box for the next layout.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/tween/TextTarget.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextMetrics.h"

namespace Ember {

class UiModule;

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Label : public Graphic, public ILayoutElement, public ITextTarget {
  EMBER_COMPONENT(Label)
 public:
  static void Fields(FieldList<Label>& f) {
    AddGraphicFields(f);
    f.Add("text", &Label::text_);
    f.Add("font", &Label::font_);
    f.Add("fontSize", &Label::fontSize_);
    f.Add("fontStyle", &Label::fontStyle_);
    f.Add("lineSpacing", &Label::lineSpacing_);
    f.Add("richText", &Label::richText_);
    f.Add("alignment", &Label::alignment_);
    f.Add("horizontalOverflow", &Label::horizontalOverflow_);
    f.Add("verticalOverflow", &Label::verticalOverflow_);
  }

  const std::string& Text() const override { return text_; }
  void SetText(std::string text) override;
  // The text without its rich-text tags (the text itself when rich text is off).
  std::string PlainText() const;

  const std::string& Font() const { return font_; }
  void SetFont(std::string font);
  int FontSize() const { return fontSize_; }
  void SetFontSize(int size);
  FontStyle Style() const { return fontStyle_; }
  void SetStyle(FontStyle style);
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  bool RichText() const override { return richText_; }
  void SetRichText(bool on);
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a);
  HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  VerticalWrapMode VerticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode);

  // The styled runs of the text (one unstyled run when rich text is off).
  const std::vector<TextRun>& Runs() const;
  // The lines as drawn in the box: wrapped, aligned (line x and y from the box's upper left),
  // truncated. Valid until the label or its box changes.
  const TextLayout& Layout() const;
  // Every line of the text wrapped at the box's width, none truncated: what the box would have to
  // hold to show it all.
  const TextLayout& FullLayout() const;
  // The plain text of each drawn line.
  std::vector<std::string> Lines() const;

  // The width of the longest line unwrapped; the height of the text wrapped at the box's width.
  float PreferredWidth() const override;
  float PreferredHeight() const override;

  // Tweens that type into the label are the label's.
  const Object& TextObject() const override { return *this; }

 private:
  // A measurement and what it was made from.
  struct Measured {
    TextLayout layout;
    std::uint64_t text = 0;      // textVersion_ when made; 0: never
    std::uint64_t measurer = 0;  // UiModule::MeasurerVersion when made
    float wrapWidth = 0;
  };

  float WrapWidth(float boxWidth) const;
  const TextLayout& Measure(float wrapWidth) const;
  // After a change of what the text's size depends on.
  void TextChanged();
  UiModule& Ui() const;

  std::string text_;
  std::string font_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  float lineSpacing_ = 1;
  bool richText_ = true;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;

  // Counts changes of what measuring depends on (the text and its style), and of what only
  // placing the lines in the box depends on (alignment, truncation).
  std::uint64_t textVersion_ = 1;
  std::uint64_t placementVersion_ = 1;
  mutable UiModule* ui_ = nullptr;
  mutable std::vector<TextRun> runs_;
  mutable std::uint64_t runsVersion_ = 0;
  mutable Measured unwrapped_;
  mutable Measured wrapped_;
  mutable TextLayout placed_;
  mutable std::uint64_t placedText_ = 0, placedMeasurer_ = 0, placedPlacement_ = 0;
  mutable Vec2 placedBox_;
};

}  // namespace Ember
