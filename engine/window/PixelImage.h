#pragma once
// A picture in memory and its PNG form: screenshots written by the window, sprites read from
// content. Pixels are RGBA, 8 bits a channel, the top row first (the order of image files; the
// GL back buffer is read bottom-up and flipped into this).
//
// Writing a PNG never damages the file it replaces: the picture is encoded in memory and
// replaces the file atomically (a temporary file beside it, flushed, then renamed), so a write
// that fails leaves whatever was there before.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"

namespace Ember {

class FileSystem;

// Storage that is not zeroed when it grows: pixel buffers are filled whole (read back from the
// GPU, decoded from a file) before anything reads them, and zeroing a full-size picture first
// costs as much as the read itself.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() = default;
  template <typename U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}  // NOLINT: allocators convert implicitly
  template <typename U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

using PixelBuffer = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

struct PixelImage {
  int width = 0;
  int height = 0;
  PixelBuffer rgba;  // width * height * 4

  bool Empty() const { return width <= 0 || height <= 0; }
  // The pixel at (x, y) counted from the top left; the point must be inside.
  Color At(int x, int y) const;
};

// Writes an 8-bit RGBA PNG through `fs`, replacing `file` atomically. Compression favours speed
// (a screenshot is written while the player waits; it comes out about a third larger). False,
// with the reason, when the picture cannot be encoded or the file cannot be replaced; `file` is
// then as it was.
bool WritePng(FileSystem& fs, const std::filesystem::path& file, const PixelImage& image, std::string& error);
// The same on the operating system's file system.
bool WritePng(const std::filesystem::path& file, const PixelImage& image, std::string& error);
// Reads any PNG libpng reads (palette, grey, 16-bit) as 8-bit RGBA. None, with the reason, for a
// missing or broken file.
std::optional<PixelImage> ReadPng(const std::filesystem::path& file, std::string& error);

}  // namespace Ember
