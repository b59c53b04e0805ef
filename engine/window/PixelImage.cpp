#include "engine/window/PixelImage.h"

#include <png.h>

#include <cassert>
#include <cstring>
#include <string_view>

#include "engine/store/AtomicFileWriter.h"
#include "engine/store/FileSystem.h"

namespace Ember {

Color PixelImage::At(int x, int y) const {
  assert(x >= 0 && y >= 0 && x < width && y < height);
  const std::uint8_t* p =
      rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool WritePng(FileSystem& fs, const std::filesystem::path& file, const PixelImage& image, std::string& error) {
  assert(image.rgba.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
  if (image.Empty()) {
    error = "the picture is empty";
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  // No row filters and a low zlib level: about a sixth of the default's time for a full-size
  // screenshot.
  png.flags = PNG_IMAGE_FLAG_FAST;
  // The worst case of the encoding, so one pass always fits. Only the pages the encoder writes
  // are ever touched, which is why the buffer is not zeroed.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
  std::unique_ptr<char[]> encoded(new char[size]);
  if (!png_image_write_to_memory(&png, encoded.get(), &size, 0, image.rgba.data(), 0, nullptr)) {
    error = png.message[0] ? png.message : "cannot encode the picture";
    png_image_free(&png);
    return false;
  }
  AtomicWriteResult written = WriteFileAtomically(fs, file, std::string_view(encoded.get(), size));
  // Only the folder's flush failing still leaves the new picture in place: that is a screenshot.
  if (!written.committed) {
    error = written.error;
    return false;
  }
  return true;
}

bool WritePng(const std::filesystem::path& file, const PixelImage& image, std::string& error) {
  RealFileSystem fs;
  return WritePng(fs, file, image, error);
}

std::optional<PixelImage> ReadPng(const std::filesystem::path& file, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str())) {
    error = png.message[0] ? png.message : "cannot read the file";
    png_image_free(&png);
    return std::nullopt;
  }
  png.format = PNG_FORMAT_RGBA;
  PixelImage image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgba.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
    error = png.message[0] ? png.message : "the file is not a readable PNG";
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

}  // namespace Ember
