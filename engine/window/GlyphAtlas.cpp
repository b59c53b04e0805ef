/*
 * Rasterises glyphs with SDL_ttf into one texture and caches whole strings as positioned glyphs. A
 * string goes to ShapedTextCache, which on a miss walks its code points and asks GlyphAtlas for
 * each; the atlas in turn asks FontSet for the font at that size and style. The atlas has a
 * generation number that rises whenever it is emptied, and cached strings carry the generation
 * they were shaped in, so stale texture coordinates are noticed. EndFrame must run once a frame
 * for unused strings to be dropped.
 */
#include "engine/window/GlyphAtlas.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace Ember {

namespace {

// The style takes the low two bits: size 20, bold and italic, gives 20 * 4 + 1 + 2 = 83.
std::uint64_t FontKey(int size, bool bold, bool italic) {
  return static_cast<std::uint64_t>(size) * 4 + (bold ? 1 : 0) + (italic ? 2 : 0);
}

}  // namespace

std::unique_ptr<FontSet> FontSet::Open(const FontMetrics& metrics, std::string& error) {
  // SDL_ttf counts its initialisations; the UI's metrics hold their own.
  if (TTF_Init() != 0) {
    error = std::string("SDL_ttf: ") + TTF_GetError();
    return nullptr;
  }
  return std::unique_ptr<FontSet>(new FontSet(metrics));
}

FontSet::FontSet(const FontMetrics& metrics) : files_(metrics.Files()), boldFile_(metrics.HasBoldFile()) {}

FontSet::~FontSet() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  TTF_Quit();
}

TTF_Font* FontSet::Get(int pixelSize, bool bold, bool italic) {
  int key = static_cast<int>(FontKey(pixelSize, bold, italic));
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const bool realBold = bold && boldFile_;
  const std::string& file = realBold ? files_.bold : files_.regular;
  TTF_Font* font = TTF_OpenFontIndex(file.c_str(), pixelSize, files_.face);
  if (font) {
    // The same emboldening the metrics measured (FontMetrics).
    int style = (bold && !realBold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    TTF_SetFontStyle(font, style);
  } else {
    Log::Errorf("window: cannot open {} at {} px: {}", file, pixelSize, TTF_GetError());
  }
  // A failed open is stored as null too, so it is tried and logged once per size and style.
  fonts_[key] = font;
  return font;
}

GlyphAtlas::GlyphAtlas(FontSet& fonts) : fonts_(fonts) {}

void GlyphAtlas::Init() {
  // Starts fully transparent, so filtering at a glyph's edge blends with empty texels rather than
  // undefined ones.
  std::vector<std::uint8_t> clear(static_cast<std::size_t>(kSize) * kSize * 4, 0);
  texture_.Create(kSize, kSize, clear.data(), true);
}

// Null means nothing to draw: white space, or a glyph that could not be rendered or does not fit.
// The pointer lasts only until the atlas is next emptied, which a later Get may do.
const AtlasGlyph* GlyphAtlas::Get(char32_t c, int pixelSize, bool bold, bool italic,
                                  const std::function<void()>& beforeClear) {
  if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return nullptr;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  // The code point sits above 24 bits of font key: 'A' at 20 px, plain, is 65 << 24 | 80.
  const std::uint64_t key = (static_cast<std::uint64_t>(c) << 24) | (FontKey(pixelSize, bold, italic) & 0xFFFFFF);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.get();

  TTF_Font* font = fonts_.Get(pixelSize, bold, italic);
  // Rendered in white so that the vertex colour, multiplied in by the shader, sets the final
  // colour.
  SDL_Surface* rendered =
      font ? TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255}) : nullptr;
  SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (rendered) SDL_FreeSurface(rendered);
  ++rasterised_;
  if (!rgba || rgba->w <= 0 || rgba->h <= 0 || rgba->w + 2 > kSize || rgba->h + 2 > kSize) {
    if (rgba) SDL_FreeSurface(rgba);
    // The failure is remembered, so the glyph is not rasterised again on every request.
    glyphs_.emplace(key, nullptr);
    return nullptr;
  }
  // Glyphs are packed left to right on shelves as tall as their tallest glyph, with a pixel
  // between neighbours so that linear filtering does not pick up the next one.
  if (cursorX_ + rgba->w + 1 > kSize) {
    cursorX_ = 1;
    cursorY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (cursorY_ + rgba->h + 1 > kSize) {
    // Full: start again; what is on screen now is asked for again and packed afresh.
    if (beforeClear) beforeClear();
    glyphs_.clear();
    ++generation_;
    cursorX_ = cursorY_ = 1;
    shelfHeight_ = 0;
  }
  // Rows of the converted surface may be padded; the texture wants them packed.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
  for (int y = 0; y < rgba->h; ++y)
    std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                rgba->w * 4, pixels.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
  texture_.Update(cursorX_, cursorY_, rgba->w, rgba->h, pixels.data());

  auto glyph = std::make_unique<AtlasGlyph>();
  glyph->width = rgba->w;
  glyph->height = rgba->h;
  const float inv = 1.0f / static_cast<float>(kSize);
  glyph->uvMin = {static_cast<float>(cursorX_) * inv, static_cast<float>(cursorY_) * inv};
  glyph->uvMax = {static_cast<float>(cursorX_ + rgba->w) * inv, static_cast<float>(cursorY_ + rgba->h) * inv};
  int minX = 0;
  TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minX, nullptr, nullptr, nullptr, nullptr);
  glyph->left = std::min(0, minX);  // SDL_ttf widens the bitmap to the left for a negative bearing
  glyph->ascent = TTF_FontAscent(font);
  cursorX_ += rgba->w + 1;
  shelfHeight_ = std::max(shelfHeight_, rgba->h);
  SDL_FreeSurface(rgba);
  return glyphs_.emplace(key, std::move(glyph)).first->second.get();
}

std::size_t ShapedTextCache::Hash::operator()(const KeyView& k) const {
  std::size_t h = std::hash<std::string_view>()(k.text);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
  mix(std::hash<std::string_view>()(k.font));
  mix(std::hash<float>()(k.size));
  mix(static_cast<std::size_t>(k.pixelSize) * 4 + (k.bold ? 1 : 0) + (k.italic ? 2 : 0));
  return h;
}

const std::vector<ShapedGlyph>& ShapedTextCache::Get(std::string_view text, const Style& style,
                                                     const TextMeasurer& measurer, std::uint64_t measurerVersion,
                                                     GlyphAtlas& atlas, const std::function<void()>& beforeClear) {
  // Looks up by view; the strings of an owning Key are built only on a miss.
  auto it = entries_.find(KeyView(text, style));
  if (it == entries_.end())
    it = entries_
             .emplace(
                 Key{std::string(text), std::string(style.font), style.size, style.pixelSize, style.bold, style.italic},
                 Entry{})
             .first;
  Entry& entry = it->second;
  entry.lastUsed = frame_;
  if (entry.atlasGeneration == atlas.Generation() && entry.measurerVersion == measurerVersion) return entry.glyphs;
  // Shaping may fill the atlas, which empties it and drops the glyphs taken before; then once more,
  // into the emptied atlas, where a string's glyphs fit.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Read before shaping, so a change by the end shows that the atlas was emptied on the way. If
    // the second pass empties it as well, the entry keeps an outdated generation and the next Get
    // shapes it again.
    const long long generation = atlas.Generation();
    entry.glyphs.clear();
    float pen = 0;
    for (std::size_t i = 0; i < text.size();) {
      const char32_t code = NextCodePoint(text, i);
      // The glyph is copied, since the atlas may destroy its own. A null glyph still advances the
      // pen, which is how spaces get their width.
      if (const AtlasGlyph* g = atlas.Get(code, style.pixelSize, style.bold, style.italic, beforeClear))
        entry.glyphs.push_back({*g, pen});
      pen += measurer.Advance(code, style.font, style.size, style.bold, style.italic);
    }
    entry.atlasGeneration = generation;
    if (atlas.Generation() == generation) break;
  }
  entry.measurerVersion = measurerVersion;
  ++shaped_;
  return entry.glyphs;
}

void ShapedTextCache::EndFrame() {
  ++frame_;
  // Sweeps once every kKeepFrames frames rather than each frame. With K for that number, a string
  // last used in frame 1 is K - 1 frames old at frame K and stays, then goes at 2K.
  if (frame_ % kKeepFrames != 0) return;
  std::erase_if(entries_, [this](const auto& e) { return frame_ - e.second.lastUsed > kKeepFrames; });
}

}  // namespace Ember
