#pragma once
// A picture in memory and its PNG form: screenshots written by the window, sprites read from
// content. Pixels are RGBA, 8 bits a channel, the top row first (the order of image files; the
// GL back buffer is read bottom-up and flipped into this).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Ember {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4

  bool Empty() const { return width <= 0 || height <= 0; }
  // The pixel at (x, y) counted from the top left; the point must be inside.
  Color At(int x, int y) const;
};

// Writes an 8-bit RGBA PNG. False, with the reason, when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const PixelImage& image, std::string& error);
// Reads any PNG libpng reads (palette, grey, 16-bit) as 8-bit RGBA. None, with the reason, for a
// missing or broken file.
std::optional<PixelImage> ReadPng(const std::filesystem::path& file, std::string& error);

}  // namespace Ember
