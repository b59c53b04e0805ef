/*
 * Maps clip names to loaded clips, reading each file on its first request. Get looks in the map,
 * falls back to LoadFile and stores the outcome even when it is null, while Add puts a ready clip
 * straight into the same map.
 */
#include "engine/audio/AudioClipCache.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavDecoder.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace Ember {

AudioClipCache::AudioClipCache(Engine& engine) : engine_(engine) {}

std::filesystem::path AudioClipCache::PathOf(std::string_view name) const {
  return engine_.GetResources().ContentDir() / "sounds" / (std::string(name) + ".wav");
}

std::shared_ptr<const AudioClip> AudioClipCache::Get(std::string_view name) {
  // A stored null counts as a hit, which is what keeps a failed name from being read and logged
  // again.
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  auto clip = LoadFile(name);
  clips_.emplace(std::string(name), clip);
  return clip;
}

void AudioClipCache::Add(std::shared_ptr<const AudioClip> clip) {
  if (!clip) return;
  std::string name = clip->Name();
  // Replaces an existing entry, including the null of a failed load; holders of the earlier clip
  // keep it through their own reference.
  clips_.insert_or_assign(std::move(name), std::move(clip));
}

bool AudioClipCache::Has(std::string_view name) const {
  auto it = clips_.find(name);
  return it != clips_.end() && it->second;
}

std::shared_ptr<const AudioClip> AudioClipCache::LoadFile(std::string_view name) const {
  if (name.empty()) {
    Log::Warning("sound \"\": a clip needs a name");
    return nullptr;
  }
  const std::filesystem::path path = PathOf(name);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warningf("{}: cannot open the sound file", path.string());
    return nullptr;
  }
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  WavDecodeResult decoded = DecodeWav(bytes);
  if (!decoded.pcm) {
    Log::Warningf("{}: {}", path.string(), decoded.error);
    return nullptr;
  }
  return AudioClip::FromPcm(std::string(name), *decoded.pcm);
}

}  // namespace Ember
