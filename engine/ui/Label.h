#pragma once
// Text in a box. With richText on, colour, bold, italic and size tags style parts of the text
// (RichText.h); Text() is what was set, tags included, and PlainText() what a player reads.
// Lines break at line feeds and, with horizontal wrapping, at the box's width; with vertical
// truncation the lines that do not fit the box's height are not shown. Sizes come from the
// text measurer in UiModule, so layouts and content size fitting follow the text.
#include <string>
#include <vector>

#include "engine/tween/TextTarget.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextMetrics.h"

namespace Ember {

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
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  VerticalWrapMode VerticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode) { verticalOverflow_ = mode; }

  // The styled runs of the text (one unstyled run when rich text is off).
  const std::vector<TextRun>& Runs() const;
  // The lines as drawn in the box: wrapped, aligned (line x and y from the box's upper left),
  // truncated.
  TextLayout Layout() const;
  // The plain text of each drawn line.
  std::vector<std::string> Lines() const;

  // The width of the longest line unwrapped; the height of the text wrapped at the box's width.
  float PreferredWidth() const override;
  float PreferredHeight() const override;

  // Tweens that type into the label are the label's.
  const Object& TextObject() const override { return *this; }

 private:
  float WrapWidth() const;
  TextLayout Measure(float wrapWidth) const;
  void Invalidate() { runsValid_ = false; }

  std::string text_;
  std::string font_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  float lineSpacing_ = 1;
  bool richText_ = true;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;

  // What the runs were made from: authored fields can change under us.
  mutable std::vector<TextRun> runs_;
  mutable bool runsValid_ = false;
  mutable std::string runsText_;
  mutable int runsSize_ = 0;
  mutable FontStyle runsStyle_ = FontStyle::Normal;
  mutable bool runsRich_ = true;
};

}  // namespace Ember
