#pragma once
// Text for the window, drawn as the UI measured it. The UI module's FontMetrics gives the font
// files and every advance and ascent; here the same files are opened at the pixel sizes drawn,
// each character is rasterised once per pixel size and style into one atlas texture (so no text
// is rasterised twice, and every label draws from it in one batch), and each string is shaped
// once (its glyphs and pen positions) and kept until the atlas is emptied, so a steady screen
// neither rasterises nor shapes. Internal to the window module.
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/FontMetrics.h"
#include "engine/window/GlResources.h"

namespace Ember {

// The fonts at the pixel sizes the window draws.
class FontSet {
 public:
  // None, with the reason, when SDL_ttf cannot start.
  static std::unique_ptr<FontSet> Open(const FontMetrics& metrics, std::string& error);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // A font at this pixel size and style, opened on first use (null if it cannot open).
  TTF_Font* Get(int pixelSize, bool bold, bool italic);

 private:
  explicit FontSet(const FontMetrics& metrics);
  FontFiles files_;
  bool boldFile_ = false;
  std::map<int, TTF_Font*> fonts_;  // key: size * 4 + style bits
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

  explicit GlyphAtlas(FontSet& fonts);
  void Init();

  // The glyph, rasterised on first use; null for a character with nothing to draw (a space) or
  // one the font cannot render. When the atlas is full it is emptied and refilled as glyphs are
  // asked for again: `beforeClear` runs first, so triangles that use the old contents are drawn.
  const AtlasGlyph* Get(char32_t c, int pixelSize, bool bold, bool italic, const std::function<void()>& beforeClear);

  unsigned Texture() const { return texture_.Id(); }
  // Glyphs rendered since the window opened: constant once every text on screen was seen.
  long long RasterisedCount() const { return rasterised_; }
  // Counts the times the atlas was emptied: glyphs taken from it before are no longer there.
  long long Generation() const { return generation_; }

 private:
  FontSet& fonts_;
  GlTexture texture_;
  std::unordered_map<std::uint64_t, std::unique_ptr<AtlasGlyph>> glyphs_;  // null: nothing to draw
  int cursorX_ = 1, cursorY_ = 1, shelfHeight_ = 0;
  long long rasterised_ = 0;
  long long generation_ = 0;
};

// A string as drawn in one style: its visible glyphs with their pen positions.
struct ShapedGlyph {
  AtlasGlyph glyph;
  float pen = 0;  // from the string's start, in the units of the size it was shaped at
};

class ShapedTextCache {
 public:
  // A string is dropped once it has not been drawn for this many frames.
  static constexpr long long kKeepFrames = 600;

  struct Style {
    std::string_view font;
    float size = 0;     // canvas units: what the advances are measured at
    int pixelSize = 0;  // what the glyphs are rasterised at
    bool bold = false;
    bool italic = false;
  };

  // The glyphs of `text`, shaped on first use and again only once the atlas was emptied or the
  // measurer replaced. `beforeClear` as for GlyphAtlas::Get.
  const std::vector<ShapedGlyph>& Get(std::string_view text, const Style& style, const TextMeasurer& measurer,
                                      std::uint64_t measurerVersion, GlyphAtlas& atlas,
                                      const std::function<void()>& beforeClear);
  // Once per frame: ages the strings and drops those long unused.
  void EndFrame();
  // Strings shaped since the window opened: constant while the screen's texts stay.
  long long ShapedCount() const { return shaped_; }
  std::size_t Size() const { return entries_.size(); }

 private:
  struct Key {
    std::string text, font;
    float size;
    int pixelSize;
    bool bold, italic;
  };
  struct KeyView {
    std::string_view text, font;
    float size;
    int pixelSize;
    bool bold, italic;
    KeyView(const Key& k)  // NOLINT(google-explicit-constructor): lookups take either
        : text(k.text), font(k.font), size(k.size), pixelSize(k.pixelSize), bold(k.bold), italic(k.italic) {}
    KeyView(std::string_view t, const Style& s)
        : text(t), font(s.font), size(s.size), pixelSize(s.pixelSize), bold(s.bold), italic(s.italic) {}
    bool operator==(const KeyView&) const = default;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& k) const;
  };
  struct Equal {
    using is_transparent = void;
    bool operator()(const KeyView& a, const KeyView& b) const { return a == b; }
  };
  struct Entry {
    std::vector<ShapedGlyph> glyphs;
    long long atlasGeneration = -1;
    std::uint64_t measurerVersion = 0;
    long long lastUsed = 0;
  };

  std::unordered_map<Key, Entry, Hash, Equal> entries_;
  long long frame_ = 0;
  long long shaped_ = 0;
};

}  // namespace Ember
