#include "engine/window/GlyphAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"

namespace Ember {

namespace {

std::uint64_t FontKey(int size, bool bold, bool italic) {
  return static_cast<std::uint64_t>(size) * 4 + (bold ? 1 : 0) + (italic ? 2 : 0);
}

}  // namespace

std::shared_ptr<FontSet> FontSet::Open(std::string& error) {
  if (!std::filesystem::exists(kRegularFile)) {
    error = std::string("no font at ") + kRegularFile + " (install fonts-noto-cjk)";
    return nullptr;
  }
  if (TTF_Init() != 0) {
    error = std::string("SDL_ttf: ") + TTF_GetError();
    return nullptr;
  }
  std::shared_ptr<FontSet> set(new FontSet());
  set->boldFile_ = std::filesystem::exists(kBoldFile) ? kBoldFile : "";
  TTF_Font* measure = set->Get(kMeasureSize, false, false);
  if (!measure) {
    error = std::string("cannot open ") + kRegularFile + ": " + TTF_GetError();
    return nullptr;  // the destructor closes SDL_ttf again
  }
  set->lineSkip_ = static_cast<float>(TTF_FontLineSkip(measure));
  set->ascent_ = static_cast<float>(TTF_FontAscent(measure));
  return set;
}

FontSet::~FontSet() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  TTF_Quit();
}

TTF_Font* FontSet::Get(int pixelSize, bool bold, bool italic) {
  int key = static_cast<int>(FontKey(pixelSize, bold, italic));
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const bool realBold = bold && !boldFile_.empty();
  TTF_Font* font =
      TTF_OpenFontIndex(realBold ? boldFile_.c_str() : kRegularFile, pixelSize, kNotoCjkSimplifiedChineseFace);
  if (font) {
    int style = (bold && !realBold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    TTF_SetFontStyle(font, style);
  } else {
    Log::Errorf("window: cannot open the font at {} px: {}", pixelSize, TTF_GetError());
  }
  fonts_[key] = font;
  return font;
}

float FontSet::MeasureAdvance(char32_t c, bool bold) {
  std::uint64_t key = static_cast<std::uint64_t>(c) * 2 + (bold ? 1 : 0);
  if (auto it = advances_.find(key); it != advances_.end()) return it->second;
  int advance = 0;
  TTF_Font* font = Get(kMeasureSize, bold, false);
  if (!font || TTF_GlyphMetrics32(font, static_cast<Uint32>(c), nullptr, nullptr, nullptr, nullptr, &advance) != 0)
    advance = kMeasureSize / 2;
  float value = static_cast<float>(advance);
  advances_.emplace(key, value);
  return value;
}

float TtfTextMeasurer::Advance(char32_t c, std::string_view, float size, bool bold, bool) const {
  if (c == '\t') c = ' ';
  return fonts_->MeasureAdvance(c, bold) * size / static_cast<float>(FontSet::kMeasureSize);
}

float TtfTextMeasurer::LineHeight(std::string_view, float size) const {
  return fonts_->MeasureLineSkip() * size / static_cast<float>(FontSet::kMeasureSize);
}

float TtfTextMeasurer::Ascent(float size) const {
  return fonts_->MeasureAscent() * size / static_cast<float>(FontSet::kMeasureSize);
}

GlyphAtlas::GlyphAtlas(std::shared_ptr<FontSet> fonts) : fonts_(std::move(fonts)) {}

void GlyphAtlas::Init() {
  std::vector<std::uint8_t> clear(static_cast<std::size_t>(kSize) * kSize * 4, 0);
  texture_.Create(kSize, kSize, clear.data(), true);
}

const AtlasGlyph* GlyphAtlas::Get(char32_t c, int pixelSize, bool bold, bool italic,
                                  const std::function<void()>& beforeClear) {
  if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return nullptr;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  const std::uint64_t key = (static_cast<std::uint64_t>(c) << 24) | (FontKey(pixelSize, bold, italic) & 0xFFFFFF);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.get();

  TTF_Font* font = fonts_->Get(pixelSize, bold, italic);
  SDL_Surface* rendered =
      font ? TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255}) : nullptr;
  SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (rendered) SDL_FreeSurface(rendered);
  ++rasterised_;
  if (!rgba || rgba->w <= 0 || rgba->h <= 0 || rgba->w + 2 > kSize || rgba->h + 2 > kSize) {
    if (rgba) SDL_FreeSurface(rgba);
    glyphs_.emplace(key, nullptr);
    return nullptr;
  }
  if (cursorX_ + rgba->w + 1 > kSize) {
    cursorX_ = 1;
    cursorY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (cursorY_ + rgba->h + 1 > kSize) {
    // Full: start again; what is on screen now is asked for again and packed afresh.
    if (beforeClear) beforeClear();
    glyphs_.clear();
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

}  // namespace Ember
