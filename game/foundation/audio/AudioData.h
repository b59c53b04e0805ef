#pragma once
// Sound assets: one per sound of the game, carrying its variation (a random clip, random volume
// and pitch offsets, a random start delay, an optional random start position), its fades and its
// mixer group. AudioManager plays them through pooled AudioUnits.
//
// An asset named "ui_click" is the document content/audio/data/ui_click.json:
//
//   {"clips": ["ui_click"], "volume": 0.8, "volumeVariant": 0.1, "pitch": 1, "pitchVariant": 0.05,
//    "mixerGroup": "UI", "loop": false, "randomStartPos": false, "delay": [0, 0], "fade": [0, 0],
//    "spatialBlend": 0}
//
// Every key is optional (defaults as below); "clips" names sounds of content/sounds/. A bad value
// or an unknown key logs one line naming the file, the field and the value, and the default is
// kept; a clip that does not load is left out of the list (its own line says why).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/runtime/Engine.h"

namespace Ember {
class AudioClip;
class Random;
}  // namespace Ember

namespace Vesmark {

class AudioUnitHandle;

class AudioData : public std::enable_shared_from_this<AudioData> {
 public:
  // Declared for content that names groups by number; the mixer is addressed by group name.
  enum class MixerGroup : int { SoundFX = 0, Music = 1, UI = 2, Env = 3, OverlayMusic = 4 };

  std::vector<std::shared_ptr<const Ember::AudioClip>> clips;
  int id = 0;
  std::string audioDataName;
  float volume = 1;
  float volumeVariant = 0;
  float pitch = 1;
  float pitchVariant = 0;
  std::string mixerGroup;  // a mixer group's name; empty plays through the master group
  bool loop = false;
  bool randomStartPos = false;
  Ember::Vec2 delay{0, 0};  // (minimum, maximum) seconds
  Ember::Vec2 fade{0, 0};   // (fade-in, fade-out) seconds; 0 is no fade
  float spatialBlend = 1;

  // The asset of that name (read once per engine), or none (logged once) when its file is
  // missing or not JSON.
  static std::shared_ptr<const AudioData> Find(std::string_view name);
  // Reads a document; `file` names it in the log lines.
  static std::shared_ptr<AudioData> FromJson(const nlohmann::json& doc, std::string_view file);

  // Shorthands through AudioManager::Instance(): at the origin with volume 1, at a position, at
  // a position with a volume. The asset must be owned by a shared_ptr (as Find's are).
  AudioUnitHandle Play() const;
  AudioUnitHandle Play(Ember::Vec3 position) const;
  AudioUnitHandle Play(Ember::Vec3 position, float volumeFactor) const;

  // Random draws for one play: a uniformly chosen clip (none when the list is empty); the base
  // volume plus an offset within +-volumeVariant, held in 0..1; the base pitch plus an offset
  // within +-pitchVariant (not limited); a delay between delay's two values.
  std::shared_ptr<const Ember::AudioClip> Clip(Ember::Random& random) const;
  float Volume(Ember::Random& random) const;
  float Pitch(Ember::Random& random) const;
  float Delay(Ember::Random& random) const;
  // The same with the running engine's random stream.
  std::shared_ptr<const Ember::AudioClip> Clip() const;
  float Volume() const;
  float Pitch() const;
  float Delay() const;

  bool HasFadeIn() const { return fade.x > 0; }
  bool HasFadeOut() const { return fade.y > 0; }
};

// Sound assets by name for one engine. "audio/data/<name>.json" under the content folder.
class AudioDataLibrary : public Ember::EngineModule {
 public:
  explicit AudioDataLibrary(Ember::Engine& engine) : engine_(engine) {}

  static std::string PathOf(std::string_view name);
  std::shared_ptr<const AudioData> Find(std::string_view name);
  // Makes an asset built in code answer to a name (tests, generated sounds).
  void Add(std::string name, std::shared_ptr<const AudioData> data);

 private:
  Ember::Engine& engine_;
  std::vector<std::pair<std::string, std::shared_ptr<const AudioData>>> assets_;
};

}  // namespace Vesmark
