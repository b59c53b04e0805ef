// Sound assets: their random draws, how their documents are read, and the shipped set.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClipCache.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/foundation/audio/AudioDataCategory.h"
#include "tests/game/foundation/audio/AudioServiceFixture.h"

namespace Vesmark::AudioTest {
namespace {

// Checks AudioData in three ways: sampling its random draws, parsing JSON given in the tests, and
// walking the shipped content folder. The draw tests use a fixed seed, so their limits on extremes
// and counts give the same result on each run. The parsing tests capture the log as well as the
// result, because a bad field must still yield a usable object plus a message. The last test ties
// the data folder, the lookup by name and the category together through one count.
class AudioDataTest : public AudioServiceFixture {};

TEST_F(AudioDataTest, VolumeDrawsStayWithinTheVariantAndZeroToOne) {
  AudioData data;
  // The volume spans 0.9 - 0.3 = 0.6 to 0.9 + 0.3 = 1.2, and what lies above 1 is held at 1. With
  // an even draw that is 0.2 out of a width of 0.6, about a third of the draws.
  data.volume = 0.9f;
  data.volumeVariant = 0.3f;
  data.pitch = 1;
  data.pitchVariant = 2;
  data.delay = {0.1f, 0.4f};
  Ember::Random random(3);
  // Each start value lies outside what can be drawn, so the first draw replaces it; pitch, for
  // one, spans -1 to 3, well below 9.
  float lowest = 2, highest = -1, lowestPitch = 9;
  int atFull = 0;
  for (int i = 0; i < 2000; ++i) {
    const float v = data.Volume(random);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    atFull += v == 1.0f;
    lowestPitch = std::min(lowestPitch, data.Pitch(random));
    const float d = data.Delay(random);
    ASSERT_GE(d, 0.1f);
    ASSERT_LE(d, 0.4f);
  }
  EXPECT_GE(lowest, 0.6f - 1e-6f);
  // An even draw lands between 0.6 and 0.62 about once in thirty, so 2000 draws that all miss it
  // mean the low end is not reached.
  EXPECT_LT(lowest, 0.62f);
  EXPECT_EQ(highest, 1.0f);
  EXPECT_GT(atFull, 0) << "draws above 1 are held at 1";
  EXPECT_LT(lowestPitch, 0) << "pitch draws are not limited";
}

TEST_F(AudioDataTest, ClipsArePickedUniformly) {
  AudioData data;
  for (const char* name : {"a", "b", "c"}) data.clips.push_back(ConstantClip(name, 0.1, 0));
  Ember::Random random(5);
  int counts[3] = {};
  for (int i = 0; i < 3000; ++i) {
    const auto clip = data.Clip(random);
    ++counts[clip->Name()[0] - 'a'];
  }
  // A fair count deviates by about 26 (the root of 3000 * 1/3 * 2/3), so 120 leaves room for
  // chance yet catches a skewed pick.
  for (int c : counts) EXPECT_NEAR(c, 1000, 120);
  EXPECT_EQ(AudioData().Clip(random), nullptr);
}

TEST_F(AudioDataTest, ADocumentIsReadWithItsDefaultsAndItsClipsResolved) {
  Ember::LogCapture log;
  // The text has no pitch and no randomStartPos, so the checks on those two read the defaults.
  auto data = AudioData::FromJson(nlohmann::json::parse(R"({"clips": ["shot_cannon", "shot_rocket"],
      "volume": 0.7, "pitchVariant": 0.1, "mixerGroup": "Music", "loop": true, "delay": [0.1, 0.2],
      "fade": [0.5, 0.25], "spatialBlend": 0.5})"),
                                  "probe.json");
  ASSERT_EQ(data->clips.size(), 2u);
  EXPECT_EQ(data->clips[1]->Name(), "shot_rocket");
  EXPECT_FLOAT_EQ(data->volume, 0.7f);
  EXPECT_FLOAT_EQ(data->pitch, 1);
  EXPECT_FLOAT_EQ(data->pitchVariant, 0.1f);
  EXPECT_EQ(data->mixerGroup, "Music");
  EXPECT_TRUE(data->loop);
  EXPECT_FALSE(data->randomStartPos);
  EXPECT_EQ(data->delay, (Ember::Vec2{0.1f, 0.2f}));
  EXPECT_EQ(data->fade, (Ember::Vec2{0.5f, 0.25f}));
  EXPECT_FLOAT_EQ(data->spatialBlend, 0.5f);
  EXPECT_EQ(log.Count(Ember::LogLevel::Warning) + log.Count(Ember::LogLevel::Error), 0);
}

TEST_F(AudioDataTest, BadFieldsLogTheFileFieldAndValueAndKeepTheirDefaults) {
  struct Case {
    const char* json;
    const char* mentions;
  };
  // A value fails by type ("loud"), by range (3 or -1), by order (a delay from 0.5 down to 0.1) or
  // by naming something unknown.
  for (const Case c : {
           Case{.json = R"({"clips": ["ui_click"], "volume": "loud"})", .mentions = "field \"volume\""},
           Case{.json = R"({"clips": ["ui_click"], "volume": 3})", .mentions = "field \"volume\""},
           Case{.json = R"({"clips": ["ui_click"], "delay": [0.5, 0.1]})", .mentions = "field \"delay\""},
           Case{.json = R"({"clips": ["ui_click"], "fade": [-1, 0]})", .mentions = "field \"fade\""},
           Case{.json = R"({"clips": ["ui_click"], "mixerGroup": "Drums"})", .mentions = "\"Drums\""},
           Case{.json = R"({"clips": ["ui_click"], "colour": 1})", .mentions = "unknown field \"colour\""},
           Case{.json = R"({"clips": ["ui_click", "no_such_sound"]})", .mentions = "\"no_such_sound\""},
           Case{.json = R"({"clips": []})", .mentions = "no playable clip"},
       }) {
    SCOPED_TRACE(c.json);
    Ember::LogCapture log;
    auto data = AudioData::FromJson(nlohmann::json::parse(c.json), "content/audio/data/probe.json");
    bool named = false;
    // File and field must appear in the same line; two lines holding one each would not count.
    for (const auto& line : log.Lines())
      named |= line.text.find("probe.json") != std::string::npos && line.text.find(c.mentions) != std::string::npos;
    EXPECT_TRUE(named) << "no line names the file and " << c.mentions;
    EXPECT_FLOAT_EQ(data->volume, 1);
    // A reversed delay is dropped whole, neither swapped nor kept in part, so it reads 0, 0.
    EXPECT_EQ(data->delay, (Ember::Vec2{0, 0}));
    EXPECT_EQ(data->fade, (Ember::Vec2{0, 0}));
    EXPECT_EQ(data->mixerGroup, "");
  }
}

TEST_F(AudioDataTest, EveryShippedSoundAssetAndTheCategoryLoadCleanly) {
  Ember::LogCapture log;
  const auto dir = std::filesystem::path(VESMARK_CONTENT_DIR) / "audio" / "data";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    auto data = AudioData::Find(name);
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->clips.empty());
    EXPECT_EQ(AudioData::Find(name), data) << "read once";
    ++count;
  }
  // A lower bound lets sounds be added without touching the test, while a half-empty folder still
  // fails.
  EXPECT_GE(count, 23);
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VESMARK_CONTENT_DIR) / "sounds"))
    if (entry.path().extension() == ".wav")
      EXPECT_TRUE(std::filesystem::exists(dir / (entry.path().stem().string() + ".json")))
          << entry.path().filename() << " has no sound asset";
  auto category = AudioDataCategory::Find("Sounds");
  ASSERT_NE(category, nullptr);
  EXPECT_EQ(static_cast<int>(category->audioDataList.size()), count);
  EXPECT_EQ(category->Get("shot_cannon"), AudioData::Find("shot_cannon"));
  EXPECT_EQ(category->Get("missing"), nullptr);
  EXPECT_EQ(category->Get(-1), nullptr);
  EXPECT_EQ(category->Get(count), nullptr);
  EXPECT_EQ(log.Count(Ember::LogLevel::Warning) + log.Count(Ember::LogLevel::Error), 0);
  // Looked up after the log has been counted, so a message about the missing name cannot upset
  // that check.
  EXPECT_EQ(AudioData::Find("no_such_asset"), nullptr);
}

}  // namespace
}  // namespace Vesmark::AudioTest
