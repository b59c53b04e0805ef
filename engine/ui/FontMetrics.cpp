/*
 * Measures glyph advances and line heights through SDL_ttf without drawing anything. Open starts
 * the library and loads a regular and a bold font at one fixed pixel size, and hands out an
 * instance only when both have loaded. The measuring methods then scale those fixed-size values
 * linearly to the size asked for, and advances are cached on first use.
 */
#include "engine/ui/FontMetrics.h"

#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <unordered_map>

namespace Ember {

struct FontMetrics::Impl {
  // Fonts have to be closed before TTF_Quit. The checks matter because a failed Open destroys a
  // half-filled Impl; started is set only after TTF_Init succeeds, which keeps init and quit calls
  // paired.
  ~Impl() {
    if (regular) TTF_CloseFont(regular);
    if (bold) TTF_CloseFont(bold);
    if (started) TTF_Quit();
  }

  FontFiles files;
  bool started = false;
  bool boldFile = false;
  TTF_Font* regular = nullptr;
  TTF_Font* bold = nullptr;
  float lineSkip = 0;
  float ascent = 0;
  // Advance at kMeasureSize, per character and weight: key code * 2 + bold.
  mutable std::unordered_map<std::uint64_t, float> advances;
};

namespace {

// The error_code overload does not throw, so a path that cannot be examined counts as missing.
bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::unique_ptr<FontMetrics> FontMetrics::Open(const FontFiles& files, std::string& error) {
  if (!Exists(files.regular)) {
    error = "no font at " + files.regular + " (install fonts-noto-cjk)";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->files = files;
  // SDL_ttf counts its initialisations, so the window's own fonts can start and stop it too.
  if (TTF_Init() != 0) {
    error = std::string("SDL_ttf: ") + TTF_GetError();
    return nullptr;
  }
  impl->started = true;
  impl->regular = TTF_OpenFontIndex(files.regular.c_str(), kMeasureSize, files.face);
  if (!impl->regular) {
    error = "cannot open " + files.regular + ": " + TTF_GetError();
    return nullptr;
  }
  impl->boldFile = Exists(files.bold);
  impl->bold = TTF_OpenFontIndex(impl->boldFile ? files.bold.c_str() : files.regular.c_str(), kMeasureSize, files.face);
  // A bold file that exists but does not open is an error, unlike a missing one, which was
  // replaced by the regular file above.
  if (!impl->bold) {
    error = "cannot open " + (impl->boldFile ? files.bold : files.regular) + ": " + TTF_GetError();
    return nullptr;
  }
  // The window emboldens the regular font the same way when there is no bold file, and that
  // widens the glyphs: measure what it draws.
  if (!impl->boldFile) TTF_SetFontStyle(impl->bold, TTF_STYLE_BOLD);
  impl->lineSkip = static_cast<float>(TTF_FontLineSkip(impl->regular));
  impl->ascent = static_cast<float>(TTF_FontAscent(impl->regular));
  return std::unique_ptr<FontMetrics>(new FontMetrics(std::move(impl)));
}

FontMetrics::FontMetrics(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

FontMetrics::~FontMetrics() = default;

float FontMetrics::Advance(char32_t c, std::string_view, float size, bool bold, bool) const {
  if (c == '\t') c = ' ';
  // The low bit holds the weight, so the two weights of a character never share an entry: 'A' (65)
  // gives 130 for regular and 131 for bold.
  const std::uint64_t key = static_cast<std::uint64_t>(c) * 2 + (bold ? 1 : 0);
  auto it = impl_->advances.find(key);
  if (it == impl_->advances.end()) {
    int advance = 0;
    // A failed lookup counts as half the measuring size, 32 pixels, and is cached like a real
    // advance, so it is not tried again.
    if (TTF_GlyphMetrics32(bold ? impl_->bold : impl_->regular, static_cast<Uint32>(c), nullptr, nullptr, nullptr,
                           nullptr, &advance) != 0)
      advance = kMeasureSize / 2;
    it = impl_->advances.emplace(key, static_cast<float>(advance)).first;
  }
  // An advance of 32 measured at 64 pixels becomes 10 at size 20.
  return it->second * size / static_cast<float>(kMeasureSize);
}

float FontMetrics::LineHeight(std::string_view, float size) const {
  return impl_->lineSkip * size / static_cast<float>(kMeasureSize);
}

float FontMetrics::Ascent(float size) const { return impl_->ascent * size / static_cast<float>(kMeasureSize); }

const FontFiles& FontMetrics::Files() const { return impl_->files; }

bool FontMetrics::HasBoldFile() const { return impl_->boldFile; }

}  // namespace Ember
