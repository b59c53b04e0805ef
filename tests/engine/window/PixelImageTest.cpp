// Screenshots on the disk: a PNG replaces its file whole or not at all, whichever step fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/store/FileSystem.h"
#include "engine/window/PixelImage.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

namespace Ember {
namespace {

using Testing::FaultyFileSystem;
using Testing::FolderNames;
using Testing::FsFault;
using Testing::FsOp;
using Testing::ReadBytes;
using Testing::TempFolder;
using Testing::WriteBytes;

// A small picture with a different colour in every pixel, so a round trip shows any mix-up.
PixelImage Gradient(int width, int height) {
  PixelImage image;
  image.width = width;
  image.height = height;
  // Each side is widened to size_t before the product, so the multiplication is not done in int.
  // Four bytes a pixel: 16 by 9 gives 576.
  image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // Every fourth byte is alpha and stays opaque. The others step by 7 and wrap at 256: byte 36
  // holds 252, byte 37 holds 3.
  for (std::size_t i = 0; i < image.rgba.size(); ++i)
    image.rgba[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(i * 7);
  return image;
}

class ScreenshotFile : public ::testing::Test {
 protected:
  TempFolder folder_;
  RealFileSystem real_;
  // Wraps real_ and so is declared after it; shot_ likewise needs folder_ built first, because
  // members are initialised in declaration order.
  FaultyFileSystem faulty_{real_};
  std::filesystem::path shot_ = folder_ / "shot.png";
  PixelImage image_ = Gradient(16, 9);
};

TEST_F(ScreenshotFile, ReplacesAnExistingFileAndLeavesNothingElse) {
  WriteBytes(shot_, "an older screenshot");
  std::string error;
  // No fault is injected here, so the wrapper must let the whole write through.
  ASSERT_TRUE(WritePng(faulty_, shot_, image_, error)) << error;
  const std::optional<PixelImage> back = ReadPng(shot_, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, 16);
  EXPECT_EQ(back->height, 9);
  EXPECT_EQ(back->rgba, image_.rgba);
  // The listing is compared in full, so a temporary file left beside the picture fails the test
  // too.
  EXPECT_EQ(FolderNames(folder_.Path()), (std::vector<std::string>{"shot.png"}));
}

TEST_F(ScreenshotFile, AFailedWriteLeavesThePathAsItWas) {
  struct Case {
    FsFault fault;
    bool existing;
    const char* what;
  } cases[] = {
      {.fault = {.op = FsOp::Write}, .existing = true, .what = "the folder takes no new file"},
      {.fault = {.op = FsOp::Write, .writeBytes = 20}, .existing = true, .what = "the disk fills part-way"},
      {.fault = {.op = FsOp::SyncFile}, .existing = true, .what = "the flush fails"},
      {.fault = {.op = FsOp::Rename}, .existing = true, .what = "the rename fails"},
      {.fault = {.op = FsOp::Write, .writeBytes = 20}, .existing = false, .what = "no file before, none after"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one folder, and the earlier ones leave the old screenshot in place. Without
    // this the last case would not start from a missing file.
    std::filesystem::remove(shot_);
    if (c.existing) WriteBytes(shot_, "an older screenshot");
    // Clears the previous case's fault, so that each case fails at its own step only.
    faulty_.ClearFaults();
    faulty_.Inject(c.fault);
    std::string error;
    EXPECT_FALSE(WritePng(faulty_, shot_, image_, error));
    // The message must carry the injected fault's text; a write that failed for some other reason
    // would not count.
    EXPECT_NE(error.find("injected"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(shot_), c.existing ? "an older screenshot" : "<missing>");
    EXPECT_EQ(FolderNames(folder_.Path()),
              c.existing ? std::vector<std::string>{"shot.png"} : std::vector<std::string>{})
        << "a temporary file was left behind";
  }
}

TEST_F(ScreenshotFile, AFolderThatCannotHoldFilesIsRefusedWithTheReason) {
  // A file where the folder should be: no one, root included, can write under it.
  WriteBytes(folder_ / "not-a-folder", "x");
  const std::filesystem::path inside = folder_ / "not-a-folder" / "shot.png";
  std::string error;
  // Uses the real file system, since here the disk itself has to refuse.
  EXPECT_FALSE(WritePng(real_, inside, image_, error));
  EXPECT_NE(error.find("not-a-folder"), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(folder_ / "not-a-folder"), "x");
  EXPECT_EQ(FolderNames(folder_.Path()), (std::vector<std::string>{"not-a-folder"}));

  // A missing parent folder is an error and is not created on the way.
  EXPECT_FALSE(WritePng(real_, folder_ / "no-such-folder" / "shot.png", image_, error));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "no-such-folder"));
}

TEST_F(ScreenshotFile, AnEmptyPictureIsRefusedBeforeTheDiskIsTouched) {
  WriteBytes(shot_, "an older screenshot");
  std::string error;
  EXPECT_FALSE(WritePng(faulty_, shot_, PixelImage{}, error));
  EXPECT_EQ(error, "the picture is empty");
  // The faulty file system serves as a call recorder here: an empty list shows that the size check
  // comes before any file operation.
  EXPECT_TRUE(faulty_.Calls().empty());
  EXPECT_EQ(ReadBytes(shot_), "an older screenshot");
}

}  // namespace
}  // namespace Ember
