/*
 * Works on one in-memory JSON object, values_, which getters read and setters change; the disk is
 * touched only by Reload and Save. Reload, also run by the constructor, keeps just the entries
 * whose type a getter can return. Setters check their input before storing it, so a refused call
 * changes nothing and Save can serialize what is there. Save writes the whole object, so entries
 * Reload dropped disappear from the file then.
 */
#include "engine/store/Preferences.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/store/AtomicFileWriter.h"

namespace Ember {

namespace {

// The parser stores non-negative integers as unsigned, so they are tested first: read as signed,
// 18446744073709551615 would wrap to -1 and pass. 2147483647 fits, 2147483648 does not; floats and
// booleans are refused.
bool FitsInt(const nlohmann::json& v) {
  if (v.is_number_unsigned())
    return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  if (!v.is_number_integer()) return false;
  auto n = v.get<std::int64_t>();
  return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

// Building a JSON string does not check its encoding; dump() does, and throws on invalid UTF-8.
bool IsUtf8(std::string_view text) {
  try {
    (void)nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

}  // namespace

// path_ is built from folder_ because the parameter has already been moved from; this needs
// folder_ declared before path_.
Preferences::Preferences(FileSystem& fs, std::filesystem::path folder, std::string fileName)
    : fs_(fs), folder_(std::move(folder)), path_(folder_ / fileName) {
  Reload();
}

void Preferences::Reload() {
  // Cleared first, so every early return below leaves an empty object, never stale values.
  values_ = nlohmann::json::object();
  FileReadResult read = fs_.ReadFile(path_);
  if (read.status == FileReadStatus::Missing) return;

  std::string why;
  nlohmann::json document;
  if (!read.Ok()) {
    why = read.error;
  } else {
    try {
      document = nlohmann::json::parse(read.bytes);
      if (!document.is_object()) why = fmt::format("the top level is a {}, not an object", document.type_name());
    } catch (const nlohmann::json::exception& e) {
      why = fmt::format("not valid JSON ({})", e.what());
    }
  }
  if (!why.empty()) {
    Log::Warningf("preferences file {} cannot be read ({}); starting with no preferences", path_.string(), why);
    return;
  }
  // Entries are judged singly: a boolean, null, nested value or 3000000000 is dropped while the
  // others still load.
  for (auto& [key, value] : document.items()) {
    if (FitsInt(value) || value.is_number_float() || value.is_string()) {
      values_[key] = value;
    } else {
      Log::Warningf("preferences file {}: key '{}' has the value {}, not an int, float or string; dropped",
                    path_.string(), key, value.dump());
    }
  }
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !FitsInt(*it)) return defaultValue;
  return it->get<int>();
}

// An integer in the file is not converted: 1 gives the default, 1.0 gives 1.
float Preferences::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_float()) return defaultValue;
  return static_cast<float>(it->get<double>());
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return std::string(defaultValue);
  return it->get<std::string>();
}

void Preferences::SetInt(std::string_view key, int value) {
  if (!IsUtf8(key)) {
    Log::Warningf("preferences file {}: a key that is not UTF-8 was not set", path_.string());
    return;
  }
  values_[std::string(key)] = value;
}

void Preferences::SetFloat(std::string_view key, float value) {
  if (!IsUtf8(key)) {
    Log::Warningf("preferences file {}: a key that is not UTF-8 was not set", path_.string());
    return;
  }
  // dump() would not throw on these but write null, which the next Reload drops.
  if (!std::isfinite(value)) {
    Log::Warningf("preferences file {}: key '{}' not set, {} cannot be stored", path_.string(), key, value);
    return;
  }
  // Stored as a double so the written digits read back as the same float.
  values_[std::string(key)] = static_cast<double>(value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  if (!IsUtf8(key) || !IsUtf8(value)) {
    Log::Warningf("preferences file {}: key '{}' not set, the text is not UTF-8", path_.string(), key);
    return;
  }
  values_[std::string(key)] = std::string(value);
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void Preferences::DeleteAll() { values_ = nlohmann::json::object(); }

// Folder and text are prepared before the file is touched, so a failure in either leaves the old
// file as it was.
bool Preferences::Save() {
  if (!fs_.Exists(folder_)) {
    if (FsResult made = fs_.CreateDirectories(folder_); !made.Ok()) {
      Log::Errorf("preferences file {} not saved: {}", path_.string(), made.error);
      return false;
    }
  }
  std::string bytes;
  try {
    bytes = values_.dump(2);
  } catch (const nlohmann::json::exception& e) {
    // The setters refuse what cannot be written, so this is our own bug; still never crash.
    Log::Errorf("preferences file {} not saved: {}", path_.string(), e.what());
    return false;
  }
  AtomicWriteResult result = WriteFileAtomically(fs_, path_, bytes, /*keepBackup=*/false);
  if (!result.Ok()) {
    Log::Errorf("preferences file {} not saved: {}", path_.string(), result.error);
    return false;
  }
  return true;
}

}  // namespace Ember
