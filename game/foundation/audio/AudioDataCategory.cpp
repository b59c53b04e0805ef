/*
 * Builds named groups of sounds from JSON and answers lookups in them by name or position.
 * AudioDataCategory::Find goes to a per-engine library, which reads a document once and passes it
 * to FromJson. Each sound name there is resolved through AudioData::Find, so a category shares its
 * assets with direct lookups and needs a running engine to fill its entries.
 */
#include "game/foundation/audio/AudioDataCategory.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/content/FieldCodec.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/audio/AudioData.h"

namespace Vesmark {

namespace {

// Categories by name for one engine, read once each.
class AudioCategoryLibrary : public Ember::EngineModule {
 public:
  explicit AudioCategoryLibrary(Ember::Engine& engine) : engine_(engine) {}

  // A failed load is stored as null like any other result, so asking again for a missing category
  // neither reads the file nor logs again.
  std::shared_ptr<const AudioDataCategory> Find(std::string_view name) {
    for (const auto& [n, c] : categories_)
      if (n == name) return c;
    std::shared_ptr<const AudioDataCategory> category;
    if (!name.empty()) {
      const std::string path = AudioDataCategory::PathOf(name);
      if (auto doc = engine_.GetResources().LoadJson(path))
        category = AudioDataCategory::FromJson(*doc, (engine_.GetResources().ContentDir() / path).string());
    }
    categories_.emplace_back(std::string(name), category);
    return category;
  }

 private:
  Ember::Engine& engine_;
  std::vector<std::pair<std::string, std::shared_ptr<const AudioDataCategory>>> categories_;
};

// `field` serves only the log lines. Null covers both a value that is not a string and a name
// without an asset, so callers need a single test to leave an entry out.
std::shared_ptr<const AudioData> Resolve(const nlohmann::json& value, std::string_view file, std::string_view field) {
  if (!value.is_string()) {
    Ember::Log::Warningf("{} field \"{}\": expected a sound name, got {}; it is left out", file, field,
                         Ember::DescribeJson(value));
    return nullptr;
  }
  auto data = AudioData::Find(value.get<std::string>());
  if (!data)
    Ember::Log::Warningf("{} field \"{}\": no sound \"{}\"; it is left out", file, field, value.get<std::string>());
  return data;
}

}  // namespace

std::string AudioDataCategory::PathOf(std::string_view name) { return fmt::format("audio/categories/{}.json", name); }

std::shared_ptr<const AudioDataCategory> AudioDataCategory::Find(std::string_view name) {
  Ember::Engine* engine = Ember::Engine::Current();
  if (!engine) return nullptr;
  return engine->GetModule<AudioCategoryLibrary>().Find(name);
}

std::shared_ptr<AudioDataCategory> AudioDataCategory::FromJson(const nlohmann::json& doc, std::string_view file) {
  auto category = std::make_shared<AudioDataCategory>();
  if (!doc.is_object()) {
    Ember::Log::Warningf("{}: expected an object with audioDataList and audioDataDictionary, got {}", file,
                         Ember::DescribeJson(doc));
    return category;
  }
  for (const auto& [key, value] : doc.items()) {
    if (key == "audioDataList") {
      if (!value.is_array()) {
        Ember::Log::Warningf("{} field \"audioDataList\": expected a list of sound names, got {}", file,
                             Ember::DescribeJson(value));
        // Only this key is given up; the loop goes on, so a malformed list does not cost the
        // category its dictionary.
        continue;
      }
      // Entries that do not resolve leave no gap, so later ones move up: in ["a", "missing", "c"]
      // the sound "c" ends at index 1, which matters to Get(int).
      for (const auto& entry : value)
        if (auto data = Resolve(entry, file, key)) category->audioDataList.push_back(std::move(data));
    } else if (key == "audioDataDictionary") {
      if (!value.is_object()) {
        Ember::Log::Warningf("{} field \"audioDataDictionary\": expected an object of names to sounds, got {}", file,
                             Ember::DescribeJson(value));
        continue;
      }
      // The key joins the field name in the log, as in "audioDataDictionary/Click", to show which
      // entry failed.
      for (const auto& [name, entry] : value.items())
        if (auto data = Resolve(entry, file, fmt::format("audioDataDictionary/{}", name)))
          category->audioDataDictionary.emplace(name, std::move(data));
    } else if (key == "isAudioClipsLoaded") {
      if (value.is_boolean()) category->isAudioClipsLoaded = value.get<bool>();
    } else {
      Ember::Log::Warningf("{}: unknown field \"{}\" (ignored)", file, key);
    }
  }
  return category;
}

// The map's std::less<> lets find compare a string_view directly, without building a std::string
// for the lookup.
std::shared_ptr<const AudioData> AudioDataCategory::Get(std::string_view name) const {
  auto it = audioDataDictionary.find(name);
  return it == audioDataDictionary.end() ? nullptr : it->second;
}

// The negative test must come before the cast to size_t, which would turn -1 into a huge index.
std::shared_ptr<const AudioData> AudioDataCategory::Get(int index) const {
  if (index < 0 || index >= static_cast<int>(audioDataList.size())) return nullptr;
  return audioDataList[static_cast<std::size_t>(index)];
}

}  // namespace Vesmark
