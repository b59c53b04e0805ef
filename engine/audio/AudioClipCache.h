#pragma once
// Sound clips by name, read once from content/sounds/<name>.wav under the engine's content
// folder and kept for the engine's life. A file that is missing or malformed logs one line
// naming the file and what is wrong, once: later requests for the same name give none quietly,
// so a missing shot sound does not log on every shot.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/Engine.h"

namespace Ember {

class AudioClip;

class AudioClipCache : public EngineModule {
 public:
  explicit AudioClipCache(Engine& engine);

  std::shared_ptr<const AudioClip> Get(std::string_view name);
  // Makes a clip built in code (generated tones, tests) answer to its name.
  void Add(std::shared_ptr<const AudioClip> clip);
  // Whether a load of this name was tried and the clip is there.
  bool Has(std::string_view name) const;

  std::filesystem::path PathOf(std::string_view name) const;

 private:
  std::shared_ptr<const AudioClip> LoadFile(std::string_view name) const;

  Engine& engine_;
  // None for a name whose file could not be read: it is not tried again.
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace Ember
