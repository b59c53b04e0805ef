#pragma once
// Glyph metrics read from the font files the window draws with, so text is laid out headless
// exactly as it is drawn. The fonts are Noto Sans CJK (Debian's fonts-noto-cjk), the Simplified
// Chinese face of the collection, bold from the bold file when it is there. They are read through
// SDL_ttf, which needs no display and no video subsystem. Every label uses this font: the
// `font` field has no other to name.
//
// Advances are measured once per character at kMeasureSize pixels and scaled, so measuring any
// size is one lookup; the window draws each glyph at the pen position these advances give.
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/TextMetrics.h"

namespace Ember {

// Where the fonts are and which face of the collection is used.
struct FontFiles {
  std::string regular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  std::string bold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
  // The collection's face for Simplified Chinese.
  int face = 2;
};

class FontMetrics final : public TextMeasurer {
 public:
  static constexpr int kMeasureSize = 64;

  // The fonts, or none with the reason in `error` (a missing file is named with the package that
  // installs it). A missing bold file is not an error: bold is then the regular font emboldened.
  static std::unique_ptr<FontMetrics> Open(const FontFiles& files, std::string& error);
  ~FontMetrics() override;
  FontMetrics(const FontMetrics&) = delete;
  FontMetrics& operator=(const FontMetrics&) = delete;

  float Advance(char32_t c, std::string_view font, float size, bool bold, bool italic) const override;
  float LineHeight(std::string_view font, float size) const override;
  // Height of a line's top above its baseline.
  float Ascent(float size) const;

  const FontFiles& Files() const;
  // Whether bold text has a font file of its own (otherwise it is the regular one emboldened).
  bool HasBoldFile() const;

 private:
  struct Impl;
  explicit FontMetrics(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace Ember
