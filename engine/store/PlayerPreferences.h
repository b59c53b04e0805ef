#pragma once
// The run's key-value preferences file in the user's data folder, opened by the app at start-up.
// Code that runs without one (a test that never opens it) gets none and uses its defaults.
#include <filesystem>
#include <memory>

#include "engine/runtime/Engine.h"
#include "engine/store/FileSystem.h"
#include "engine/store/Preferences.h"

namespace Ember {

class PlayerPreferences : public EngineModule {
 public:
  static constexpr const char* kFileName = "prefs.json";

  explicit PlayerPreferences(Engine&) {}

  // Reads `<folder>/prefs.json` on `fs`, which must outlive the engine.
  void Open(FileSystem& fs, const std::filesystem::path& folder) {
    prefs_ = std::make_unique<Preferences>(fs, folder, kFileName);
  }
  // None until Open.
  Preferences* Values() { return prefs_.get(); }

 private:
  std::unique_ptr<Preferences> prefs_;
};

}  // namespace Ember
