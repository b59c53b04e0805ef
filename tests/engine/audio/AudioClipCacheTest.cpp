/*
 * Checks that AudioClip::Load turns a bare name into the clip from the content folder's "sounds"
 * and keeps it, so later calls give the same clip. AudioClipCache is the engine module behind it
 * and also takes clips made in code. A file that is missing or malformed gives no clip and one
 * warning with its path and the reason. The last test loads the shipped sounds and holds them to
 * limits on format, length and total size.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace Ember {
namespace {

using AudioTest::AudioFixture;
using AudioTest::MakeWav;

using AudioClipCacheTest = AudioFixture;

TEST_F(AudioClipCacheTest, LoadsASoundByNameFromTheContentFolderOnce) {
  WriteSound("beep", MakeWav({.channels = 1, .sampleRate = 24000}, {0.5f, 0.5f, 0.5f, 0.5f}));
  auto clip = AudioClip::Load("beep");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "beep");
  EXPECT_EQ(clip->Frames(), 8);  // 24 kHz doubled to the mixer's rate
  EXPECT_NEAR(clip->Length(), 8.0f / kMixRate, 1e-9);
  // The file is mono, so its one channel has to serve the right side too. The samples are all 0.5,
  // which leaves resampling nothing to change at this point.
  EXPECT_NEAR(clip->Right(5), 0.5f, 1e-4);

  // Cached: the same clip even after the file changed.
  WriteSound("beep", MakeWav({}, {0.1f}));
  EXPECT_EQ(AudioClip::Load("beep"), clip);
}

TEST_F(AudioClipCacheTest, MissingFileLogsOneLineNamingItAndGivesNone) {
  LogCapture log;
  EXPECT_FALSE(AudioClip::Load("nothing_here"));
  EXPECT_FALSE(AudioClip::Load("nothing_here"));  // asked again: quiet
  const auto lines = log.Texts(LogLevel::Warning);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find((content.Path() / "sounds" / "nothing_here.wav").string()), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("cannot open"), std::string::npos) << lines[0];
}

TEST_F(AudioClipCacheTest, MalformedFileLogsTheFileAndTheReason) {
  // One channel of 24 bits makes a block of 3 bytes, so the header agrees with itself and the
  // sample width is what gets refused.
  WriteSound("broken", MakeWav({.channels = 1, .bits = 24, .blockAlign = 3}, {}));
  LogCapture log;
  EXPECT_FALSE(AudioClip::Load("broken"));
  const auto lines = log.Texts(LogLevel::Warning);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("broken.wav: unsupported 24 bits per sample"), std::string::npos) << lines[0];
}

TEST_F(AudioClipCacheTest, ClipsAddedInCodeAnswerToTheirName) {
  auto& cache = engine.GetModule<AudioClipCache>();
  auto clip = AudioTest::ConstantClip("generated", 0.3f, 10);
  // No generated.wav is written, so Load can find this name only in the cache.
  cache.Add(clip);
  EXPECT_TRUE(cache.Has("generated"));
  EXPECT_EQ(AudioClip::Load("generated"), clip);
}

// The shipped set: every sound listed in its README loads, and the set stays small.
TEST(ShippedSounds, EveryShippedSoundLoads) {
  const std::filesystem::path contentDir = AudioTest::ShippedContentDir();
  const std::filesystem::path soundDir = contentDir / "sounds";
  ASSERT_TRUE(std::filesystem::is_directory(soundDir)) << soundDir;
  // Load is not handed an engine; this one must be alive for names to resolve in the shipped
  // folder.
  Engine engine(EngineOptions{.seed = 1, .contentDir = contentDir});
  LogCapture log;

  const std::string readme = Testing::ReadBytes(soundDir / "README.md");
  std::uintmax_t totalBytes = 0;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(soundDir)) {
    if (entry.path().extension() != ".wav") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    auto clip = AudioClip::Load(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->SourceSampleRate(), 22050);
    EXPECT_EQ(clip->SourceChannels(), 1);
    EXPECT_GT(clip->Length(), 0.02f);
    // The name picks the limit: music_menu may last almost 12 s, shot_laser less than 2.5 s.
    EXPECT_LT(clip->Length(), name.starts_with("music_") ? 12.0f : 2.5f);
    // The backquotes make the whole name match, so an entry for `shot_laser` would not pass for a
    // sound called laser.
    EXPECT_NE(readme.find("`" + name + "`"), std::string::npos) << "not listed in the README";
    totalBytes += entry.file_size();
    ++count;
  }
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
  // The loop passes on an empty folder, so the number of files needs its own lower bound.
  EXPECT_GE(count, 23);
  EXPECT_LT(totalBytes, 2u * 1024 * 1024);
  // The loop above checks only files that exist; these names have to exist.
  for (const char* kind : {"machine_gun", "cannon", "rocket", "laser", "rail_gun", "shotgun", "flamethrower", "mortar"})
    EXPECT_TRUE(AudioClip::Load(std::string("shot_") + kind)) << kind;
  for (const char* name : {"music_battle", "music_menu"}) EXPECT_GT(AudioClip::Load(name)->Length(), 3.0f) << name;
}

}  // namespace
}  // namespace Ember
