/*
 * Checks the mixer's tree of groups and the named parameters that set their volumes in decibels.
 * Setting a parameter stores a clamped volume on its group, and GroupGain turns volumes into
 * linear gains and multiplies them up to the master. The tree can come from the built-in defaults,
 * from audio/Mixer.json when an engine starts, or from Configure on a running mixer. A bad file
 * falls back to the defaults, whereas a bad Configure call keeps the groups already in use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroups.h"
#include "engine/core/Log.h"
#include "engine/object/Scene.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace Ember {
namespace {

using AudioTest::AudioFixture;
using nlohmann::json;

// Compared in order with ExposedParameters() for the default groups, the shipped file and the
// fallback, so a change to the default groups has to be made here too.
const std::vector<std::string> kShippedParameters = {"Music Volume", "Overlay Music Volume", "Sound FX Volume",
                                                     "UI Volume", "Env Volume"};

using AudioMixerParameters = AudioFixture;

TEST_F(AudioMixerParameters, DefaultGroupsExposeTheFiveVolumes) {
  EXPECT_EQ(mixer.ExposedParameters(), kShippedParameters);
  EXPECT_EQ(mixer.Groups().At(0).name, "Master");
  for (const std::string& p : kShippedParameters) {
    // Lies above the +20 dB ceiling, so a GetFloat that returns true without writing a value is
    // noticed.
    float dB = 123;
    EXPECT_TRUE(mixer.GetFloat(p, &dB)) << p;
    EXPECT_EQ(dB, 0.0f) << p;
  }
}

TEST_F(AudioMixerParameters, SetFloatChangesTheGroupGainAsDecibels) {
  // The gain is 10 to the power dB / 20: -20 gives 0.1 and 6.0206 gives 2. Stored values are held
  // between -80 and 20, and -80 itself counts as silence with a gain of 0, although the formula
  // would give 0.0001.
  struct Case {
    float set;
    float stored;
    float gain;
  };
  const Case cases[] = {
      {.set = 0, .stored = 0, .gain = 1},
      {.set = -6.0206f, .stored = -6.0206f, .gain = 0.5f},
      {.set = -20, .stored = -20, .gain = 0.1f},
      {.set = -79.9f, .stored = -79.9f, .gain = 1.0116e-4f},
      {.set = -80, .stored = -80, .gain = 0},
      {.set = -200, .stored = -80, .gain = 0},                                     // below the floor: silence
      {.set = -std::numeric_limits<float>::infinity(), .stored = -80, .gain = 0},  // 20 log10(0) from a slider at zero
      {.set = 6.0206f, .stored = 6.0206f, .gain = 2.0f},
      {.set = 40, .stored = 20, .gain = 10.0f},  // boosts stop at +20 dB
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    ASSERT_TRUE(mixer.SetFloat("Sound FX Volume", c.set));
    float dB = 0;
    ASSERT_TRUE(mixer.GetFloat("Sound FX Volume", &dB));
    EXPECT_FLOAT_EQ(dB, c.stored);
    // The tolerance is a thousandth of the expected gain, so 1.0116e-4 is checked as strictly as
    // 10. The added 1e-9 keeps it above zero for the silent cases.
    EXPECT_NEAR(mixer.GroupGain("SFX"), c.gain, c.gain * 1e-3f + 1e-9f);
  }
  EXPECT_FLOAT_EQ(mixer.GroupGain("Music"), 1.0f);  // other groups untouched
}

TEST_F(AudioMixerParameters, UnknownParameterOrNaNIsRefusedWithAWarning) {
  LogCapture log;
  EXPECT_FALSE(mixer.SetFloat("Musik Volume", -10));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no exposed parameter \"Musik Volume\""));
  float dB = 5;
  EXPECT_FALSE(mixer.GetFloat("Musik Volume", &dB));
  // A refused read leaves the caller's variable as it was.
  EXPECT_EQ(dB, 5.0f);

  mixer.SetFloat("Music Volume", -10);
  // NaN compares false with every number, so a plain range check would let it through; it must be
  // refused and the -10 kept.
  EXPECT_FALSE(mixer.SetFloat("Music Volume", std::numeric_limits<float>::quiet_NaN()));
  ASSERT_TRUE(mixer.GetFloat("Music Volume", &dB));
  EXPECT_EQ(dB, -10.0f);
  // Three calls were refused above but only two warnings are expected, so not each refusal adds a
  // line.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(AudioMixerParameters, KeepTheirValuesAcrossASceneLoad) {
  mixer.SetFloat("Music Volume", -12);
  mixer.SetFloat("UI Volume", -80);
  // The mixer is a module of the engine and not part of a scene, so the same object has to come
  // through with its volumes.
  engine.ReplaceActiveScene(std::make_unique<Scene>("Next"));
  Frames(2);
  AudioMixer& after = engine.GetModule<AudioMixer>();
  EXPECT_EQ(&after, &mixer);
  float music = 0, ui = 0;
  ASSERT_TRUE(after.GetFloat("Music Volume", &music));
  ASSERT_TRUE(after.GetFloat("UI Volume", &ui));
  EXPECT_EQ(music, -12.0f);
  EXPECT_EQ(ui, -80.0f);
}

TEST_F(AudioMixerParameters, NestedGroupsMultiplyTheirParentsGain) {
  const json doc = json::parse(R"({"master": {"name": "Master", "volume": -6.0206, "children": [
      {"name": "SFX", "parameter": "Sound FX Volume", "children": [
        {"name": "Weapons", "parameter": "Weapons Volume", "volume": -6.0206}]}]}})");
  ASSERT_TRUE(mixer.Configure(doc, "test"));
  // A volume of -6.0206 dB halves the signal. Master 0.5, SFX 1 (no volume given) and Weapons 0.5
  // multiply to 0.25. With SFX at -20 dB, a gain of 0.1, Weapons falls to 0.025 and SFX itself to
  // 0.05.
  EXPECT_NEAR(mixer.GroupGain("Weapons"), 0.25f, 1e-4);
  mixer.SetFloat("Sound FX Volume", -20);
  EXPECT_NEAR(mixer.GroupGain("Weapons"), 0.025f, 1e-5);
  EXPECT_NEAR(mixer.GroupGain("SFX"), 0.05f, 1e-5);
  EXPECT_EQ(mixer.Groups().PathOf(mixer.Groups().Find("Weapons")), "Master/SFX/Weapons");
  // An unknown group has gain 0, not the neutral 1.
  EXPECT_EQ(mixer.GroupGain("Nope"), 0.0f);
}

TEST(AudioMixerConfig, TheShippedFileDescribesTheDefaultGroups) {
  const std::filesystem::path contentDir = AudioTest::ShippedContentDir();
  // Started before the engine so that it hears the configuration being read. A malformed file
  // would fall back to the same defaults and still pass the comparisons below, so the empty log is
  // what shows that it was accepted.
  LogCapture log;
  Engine engine(EngineOptions{.seed = 1, .contentDir = contentDir});
  AudioMixer& mixer = engine.GetModule<AudioMixer>();
  EXPECT_EQ(log.Lines().size(), 0u);
  EXPECT_EQ(mixer.ExposedParameters(), kShippedParameters);
  const AudioMixerGroups defaults = AudioMixerGroups::Default();
  // The loop indexes both lists with the same i, so a difference in size has to stop the test
  // here.
  ASSERT_EQ(mixer.Groups().Count(), defaults.Count());
  for (int i = 0; i < defaults.Count(); ++i) {
    EXPECT_EQ(mixer.Groups().At(i).name, defaults.At(i).name);
    EXPECT_EQ(mixer.Groups().At(i).parent, defaults.At(i).parent);
    EXPECT_EQ(mixer.Groups().At(i).parameter, defaults.At(i).parameter);
  }
}

// The text is the whole content of Mixer.json; the reason is a part of the warning it must cause.
struct BadConfig {
  const char* text;
  const char* reason;
};

TEST(AudioMixerConfig, MalformedFileLogsTheFieldAndFallsBackToTheDefaults) {
  // Groups are named by their path from the master, and a repeated parameter is blamed on the
  // later group: Master/B, not Master/A. A volume of -90 is an error in a file, while SetFloat
  // would clamp it to -80.
  const BadConfig cases[] = {
      {.text = "{", .reason = "invalid JSON"},
      {.text = R"([1, 2])", .reason = "expected an object with \"master\""},
      {.text = R"({"groups": {}})", .reason = "unknown key \"groups\""},
      {.text = R"({"master": {"volume": 0}})", .reason = "field \"name\": expected a non-empty string, got nothing"},
      {.text = R"({"master": {"name": "Master", "volume": "loud"}})",
       .reason = "group \"Master\" field \"volume\": expected a number of decibels"},
      {.text = R"({"master": {"name": "Master", "volume": -90}})", .reason = "group \"Master\" field \"volume\""},
      {.text = R"({"master": {"name": "Master", "children": [{"name": "Music", "colour": 3}]}})",
       .reason = "group \"Master/Music\": unknown field \"colour\""},
      {.text = R"({"master": {"name": "Master", "children": [{"name": "A"}, {"name": "A"}]}})",
       .reason = "the name \"A\" is used twice"},
      {.text =
           R"({"master": {"name": "Master", "children": [{"name": "A", "parameter": "P"}, {"name": "B", "parameter": "P"}]}})",
       .reason = "group \"Master/B\" field \"parameter\": expected a parameter name no other group exposes"},
      {.text = R"({"master": {"name": "Master", "children": {"name": "A"}}})",
       .reason = "field \"children\": expected a list of groups"},
  };
  for (const BadConfig& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case needs its own folder and engine, because the file must be in place before the
    // engine starts. The folder is declared first and so outlasts the engine.
    Testing::TempFolder content;
    std::filesystem::create_directories(content.Path() / "audio");
    Testing::WriteBytes(content.Path() / "audio" / "Mixer.json", c.text);
    LogCapture log;
    Engine engine(EngineOptions{.seed = 1, .contentDir = content.Path()});
    AudioMixer& mixer = engine.GetModule<AudioMixer>();
    const auto lines = log.Texts(LogLevel::Warning);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find((content.Path() / "audio" / "Mixer.json").string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("using the default mixer groups"), std::string::npos) << lines[0];
    EXPECT_EQ(mixer.ExposedParameters(), kShippedParameters);
  }
}

TEST_F(AudioMixerParameters, ABadConfigurationKeepsTheCurrentGroups) {
  mixer.SetFloat("Env Volume", -3);
  LogCapture log;
  // The document is passed in already parsed; "Live.json" is just the label that opens the
  // warning.
  EXPECT_FALSE(mixer.Configure(json::parse(R"({"master": {"name": ""}})"), "Live.json"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Live.json: the master group field \"name\""));
  float dB = 0;
  ASSERT_TRUE(mixer.GetFloat("Env Volume", &dB));
  // A fall back to the defaults would have put this volume at 0, so -3 shows that the groups and
  // their settings were left alone.
  EXPECT_EQ(dB, -3.0f);
}

}  // namespace
}  // namespace Ember
