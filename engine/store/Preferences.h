#pragma once
// Settings that are cheap to lose (volumes, the last chosen tab, seen-once flags): a flat JSON
// object of ints, floats and strings. Changes live in memory until Save(), which replaces the
// file atomically. A broken file is logged and dropped: anything that must survive belongs in
// the SaveFileStore instead, which keeps a backup and never drops a file. Not thread-safe.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/store/FileSystem.h"

namespace Ember {

class Preferences {
 public:
  // Reads `<folder>/<fileName>` at once; the folder is created at the first Save().
  Preferences(FileSystem& fs, std::filesystem::path folder, std::string fileName = "prefs.json");

  // Rereads the file, dropping unsaved changes.
  void Reload();

  // A key holding another type (an int asked for as a float, too) gives the default: a value
  // keeps the type it was set with.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int value);
  // NaN and infinity have no JSON form: refused with a log line, the old value stays.
  void SetFloat(std::string_view key, float value);
  // Text that is not UTF-8 cannot be written: refused with a log line, the old value stays.
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every value now. False (logged) when the file could not be replaced; the values stay
  // in memory, so a later Save may succeed.
  bool Save();

  const std::filesystem::path& Path() const { return path_; }

 private:
  FileSystem& fs_;
  std::filesystem::path folder_;
  std::filesystem::path path_;
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace Ember
