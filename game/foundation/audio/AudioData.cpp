/*
 * Turns sound documents into AudioData assets, keeps them by name and makes the random draws for a
 * play. AudioData::Find asks the running engine's AudioDataLibrary, which loads the JSON on the
 * first request and passes it to FromJson; that starts from the member defaults and replaces the
 * fields that read well. Play hands the asset to the AudioManager. The library gives out shared
 * pointers to const, so callers asking for one name share one object.
 */
#include "game/foundation/audio/AudioData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/FieldCodec.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/foundation/audio/AudioManager.h"
#include "game/foundation/audio/AudioUnit.h"

namespace Vesmark {

namespace {

// Decodes into a copy and moves it to `out` only on success, so a read that fails halfway cannot
// leave a half-written value in the field.
template <typename T>
void ReadField(const nlohmann::json& value, std::string_view file, std::string_view key, T& out) {
  T parsed = out;
  Ember::FieldReader reader;
  if (Ember::FieldCodec<T>::Read(value, parsed, reader))
    out = std::move(parsed);
  else
    Ember::Log::Warningf("{} field \"{}\": {}; keeping the default", file, key, reader.Error());
}

// A value that must be a finite number within [low, high].
void ReadBounded(const nlohmann::json& value, std::string_view file, std::string_view key, float low, float high,
                 float& out) {
  // Starting from the current value matters when ReadField fails: it has then logged its line,
  // `parsed` still holds the default, and a default within the bounds passes the check below
  // without a second warning.
  float parsed = out;
  ReadField(value, file, key, parsed);
  // NaN compares false with both bounds, so the isfinite test is what rejects it.
  if (!std::isfinite(parsed) || parsed < low || parsed > high) {
    Ember::Log::Warningf("{} field \"{}\": expected a number from {} to {}, got {}; keeping the default", file, key,
                         low, high, Ember::DescribeJson(value));
    return;
  }
  out = parsed;
}

// Backs the draw overloads that take no Random; they may be called only while an engine is
// running, unlike those that are given a stream.
Ember::Random& EngineRandom() {
  Ember::Engine* engine = Ember::Engine::Current();
  assert(engine && "the random draws of a sound need a running engine");
  return engine->GetRandom();
}

}  // namespace

// The result is never null: a document that is not an object gives an asset with the defaults and
// no clips, which Clip then answers with null.
std::shared_ptr<AudioData> AudioData::FromJson(const nlohmann::json& doc, std::string_view file) {
  auto data = std::make_shared<AudioData>();
  if (!doc.is_object()) {
    Ember::Log::Warningf("{}: expected an object of sound fields, got {}; the sound has no clip", file,
                         Ember::DescribeJson(doc));
    return data;
  }
  for (const auto& [key, value] : doc.items()) {
    if (key == "clips") {
      std::vector<std::string> names;
      ReadField(value, file, key, names);
      for (const std::string& name : names) {
        auto clip = Ember::AudioClip::Load(name);
        if (clip)
          data->clips.push_back(std::move(clip));
        else
          Ember::Log::Warningf("{} field \"clips\": sound \"{}\" does not load; it is left out", file, name);
      }
    } else if (key == "id") {
      ReadField(value, file, key, data->id);
    } else if (key == "audioDataName") {
      ReadField(value, file, key, data->audioDataName);
    } else if (key == "volume") {
      ReadBounded(value, file, key, 0, 1, data->volume);
    } else if (key == "volumeVariant") {
      ReadBounded(value, file, key, 0, 1, data->volumeVariant);
    } else if (key == "pitch") {
      ReadBounded(value, file, key, -8, 8, data->pitch);
    } else if (key == "pitchVariant") {
      ReadBounded(value, file, key, 0, 8, data->pitchVariant);
    } else if (key == "mixerGroup") {
      std::string group;
      ReadField(value, file, key, group);
      // The group name is checked only when an engine is running; without one it is kept as
      // written. An unknown group leaves mixerGroup empty, which stands for the master group.
      Ember::Engine* engine = Ember::Engine::Current();
      if (!group.empty() && engine && engine->GetModule<Ember::AudioMixer>().Groups().Find(group) < 0)
        Ember::Log::Warningf("{} field \"mixerGroup\": no mixer group \"{}\"; the sound plays through the master group",
                             file, group);
      else
        data->mixerGroup = std::move(group);
    } else if (key == "loop") {
      ReadField(value, file, key, data->loop);
    } else if (key == "randomStartPos") {
      ReadField(value, file, key, data->randomStartPos);
    } else if (key == "delay" || key == "fade") {
      // Both pairs share this branch and start from their current value, so a failed read keeps
      // it. Only delay must be ordered: [2, 1] is refused as a delay but accepted as a fade, whose
      // two times are independent.
      Ember::Vec2 pair = key == "delay" ? data->delay : data->fade;
      ReadField(value, file, key, pair);
      if (!std::isfinite(pair.x) || !std::isfinite(pair.y) || pair.x < 0 || pair.y < 0 ||
          (key == "delay" && pair.x > pair.y))
        Ember::Log::Warningf("{} field \"{}\": expected two seconds{}, got {}; keeping the default", file, key,
                             key == "delay" ? " (minimum, maximum)" : " (fade-in, fade-out), none negative",
                             Ember::DescribeJson(value));
      else
        (key == "delay" ? data->delay : data->fade) = pair;
    } else if (key == "spatialBlend") {
      ReadBounded(value, file, key, 0, 1, data->spatialBlend);
    } else {
      Ember::Log::Warningf("{}: unknown field \"{}\" (ignored)", file, key);
    }
  }
  if (data->clips.empty()) Ember::Log::Warningf("{} field \"clips\": no playable clip; the sound plays nothing", file);
  return data;
}

std::shared_ptr<const AudioData> AudioData::Find(std::string_view name) {
  Ember::Engine* engine = Ember::Engine::Current();
  if (!engine) return nullptr;
  return engine->GetModule<AudioDataLibrary>().Find(name);
}

AudioUnitHandle AudioData::Play() const { return Play(Ember::Vec3{}, 1.0f); }
AudioUnitHandle AudioData::Play(Ember::Vec3 position) const { return Play(position, 1.0f); }
// The other overloads end here. Without a manager the caller gets a default handle. With one,
// shared_from_this gives the manager shared ownership of the asset; on an asset that no shared_ptr
// owns it throws std::bad_weak_ptr.
AudioUnitHandle AudioData::Play(Ember::Vec3 position, float volumeFactor) const {
  AudioManager* manager = AudioManager::Instance();
  if (!manager) return {};
  return manager->Play(shared_from_this(), position, volumeFactor);
}

std::shared_ptr<const Ember::AudioClip> AudioData::Clip(Ember::Random& random) const {
  if (clips.empty()) return nullptr;
  // This counts on the integer Range leaving out its upper bound: with three clips the call is
  // Range(0, 3) and the index must be 0, 1 or 2.
  return clips[static_cast<std::size_t>(random.Range(0, static_cast<int>(clips.size())))];
}

// With volume 0.95 and volumeVariant 0.1 the sum lies between 0.85 and 1.05, and whatever exceeds
// 1 is played at exactly 1.
float AudioData::Volume(Ember::Random& random) const {
  const float v = volume + random.Range(-volumeVariant, volumeVariant);
  return std::clamp(v, 0.0f, 1.0f);
}

// Pitch 1 with pitchVariant 0.05 gives 0.95 to 1.05. A zero or negative result is possible, since
// FromJson accepts base pitches down to -8.
float AudioData::Pitch(Ember::Random& random) const { return pitch + random.Range(-pitchVariant, pitchVariant); }

// FromJson refuses a minimum above the maximum; an asset built in code has to keep delay.x <=
// delay.y itself.
float AudioData::Delay(Ember::Random& random) const { return random.Range(delay.x, delay.y); }

std::shared_ptr<const Ember::AudioClip> AudioData::Clip() const { return Clip(EngineRandom()); }
float AudioData::Volume() const { return Volume(EngineRandom()); }
float AudioData::Pitch() const { return Pitch(EngineRandom()); }
float AudioData::Delay() const { return Delay(EngineRandom()); }

// ---- library --------------------------------------------------------------------------------

std::string AudioDataLibrary::PathOf(std::string_view name) { return fmt::format("audio/data/{}.json", name); }

// Each name is looked up on disk at most once, and an empty name not at all. A failed lookup is
// stored as null, so a file that appears later is not seen by this engine unless Add supplies the
// asset.
std::shared_ptr<const AudioData> AudioDataLibrary::Find(std::string_view name) {
  for (const auto& [n, data] : assets_)
    if (n == name) return data;
  std::shared_ptr<const AudioData> data;
  if (!name.empty()) {
    const std::string path = PathOf(name);
    // Resources logs a missing or malformed file once; the none is remembered below.
    if (auto doc = engine_.GetResources().LoadJson(path))
      data = AudioData::FromJson(*doc, (engine_.GetResources().ContentDir() / path).string());
  }
  assets_.emplace_back(std::string(name), data);
  return data;
}

// Replaces an existing entry, including a remembered null, so an asset can be added after a failed
// Find. Callers that already hold the old pointer keep the old asset.
void AudioDataLibrary::Add(std::string name, std::shared_ptr<const AudioData> data) {
  for (auto& [n, d] : assets_)
    if (n == name) {
      d = std::move(data);
      return;
    }
  assets_.emplace_back(std::move(name), std::move(data));
}

}  // namespace Vesmark
