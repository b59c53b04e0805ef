#pragma once
// Text for the window: the Noto CJK fonts through SDL_ttf (the Simplified Chinese face of the
// collection), real glyph advances for the UI's text layout, and a glyph atlas so no text is
// rasterised twice: each character is rendered once per pixel size and style into one texture,
// and every label draws from it in one batch. Internal to the window module.
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/TextMetrics.h"
#include "engine/window/GlResources.h"

namespace Ember {

// The collection's face for Simplified Chinese.
inline constexpr int kNotoCjkSimplifiedChineseFace = 2;

class FontSet {
 public:
  // Where the fonts are looked for (the Debian package fonts-noto-cjk).
  static constexpr const char* kRegularFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  static constexpr const char* kBoldFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
  // Advances are measured at this size and scaled, so any size measures in one lookup.
  static constexpr int kMeasureSize = 64;

  // None, with the reason, when SDL_ttf or the regular font cannot open.
  static std::shared_ptr<FontSet> Open(std::string& error);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // A font at this pixel size and style, opened on first use (null if it cannot open).
  TTF_Font* Get(int pixelSize, bool bold, bool italic);
  // Advance at kMeasureSize, cached per character.
  float MeasureAdvance(char32_t c, bool bold);
  float MeasureLineSkip() const { return lineSkip_; }
  float MeasureAscent() const { return ascent_; }

 private:
  FontSet() = default;
  std::map<int, TTF_Font*> fonts_;  // key: size * 4 + style bits
  std::unordered_map<std::uint64_t, float> advances_;
  std::string boldFile_;
  float lineSkip_ = 0;
  float ascent_ = 0;
};

// Glyph metrics from the fonts, in the units the UI asks for (canvas units at a size).
class TtfTextMeasurer final : public TextMeasurer {
 public:
  explicit TtfTextMeasurer(std::shared_ptr<FontSet> fonts) : fonts_(std::move(fonts)) {}
  float Advance(char32_t c, std::string_view font, float size, bool bold, bool italic) const override;
  float LineHeight(std::string_view font, float size) const override;
  // Height of the line's top above its baseline.
  float Ascent(float size) const;

 private:
  std::shared_ptr<FontSet> fonts_;
};

struct AtlasGlyph {
  Vec2 uvMin, uvMax;  // uv y runs down the atlas
  int width = 0, height = 0;
  int left = 0;    // from the pen position to the bitmap's left edge, pixels
  int ascent = 0;  // from the bitmap's top down to the baseline, pixels
};

class GlyphAtlas {
 public:
  static constexpr int kSize = 1024;
  static constexpr int kMaxPixelSize = 160;

  explicit GlyphAtlas(std::shared_ptr<FontSet> fonts);
  void Init();

  // The glyph, rasterised on first use; null for a character with nothing to draw (a space) or
  // one the font cannot render. When the atlas is full it is emptied and refilled as glyphs are
  // asked for again: `beforeClear` runs first, so triangles that use the old contents are drawn.
  const AtlasGlyph* Get(char32_t c, int pixelSize, bool bold, bool italic, const std::function<void()>& beforeClear);

  unsigned Texture() const { return texture_.Id(); }
  // Glyphs rendered since the window opened: constant once every text on screen was seen.
  long long RasterisedCount() const { return rasterised_; }

 private:
  std::shared_ptr<FontSet> fonts_;
  GlTexture texture_;
  std::unordered_map<std::uint64_t, std::unique_ptr<AtlasGlyph>> glyphs_;  // null: nothing to draw
  int cursorX_ = 1, cursorY_ = 1, shelfHeight_ = 0;
  long long rasterised_ = 0;
};

}  // namespace Ember
