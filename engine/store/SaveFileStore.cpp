#include "engine/store/SaveFileStore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/content/FieldCodec.h"
#include "engine/content/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/store/AtomicFileWriter.h"

namespace Ember {

namespace {

using Values = std::map<std::string, SaveValue, std::less<>>;

// Logs the line and returns it as the error.
Error Logged(std::string line) {
  Log::Error(line);
  return Error{std::move(line)};
}

constexpr SaveValueType kAllTypes[] = {SaveValueType::Int, SaveValueType::Float, SaveValueType::Bool,
                                       SaveValueType::String, SaveValueType::Json};

struct ReadOutcome {
  bool missing = false;
  std::optional<Values> values;  // set when the file was read and has the right shape
  std::string reason;            // why not, when neither of the above
};

std::optional<SaveValueType> TypeFromName(std::string_view name) {
  for (SaveValueType type : kAllTypes) {
    if (name == SaveValueTypeName(type)) return type;
  }
  return std::nullopt;
}

// Turns one {"type", "value"} entry into a value, or says what is wrong with it.
std::optional<SaveValue> ParseEntry(nlohmann::json&& entry, std::string& why) {
  if (!entry.is_object()) {
    why = fmt::format("is {}, not an object with \"type\" and \"value\"", DescribeJson(entry));
    return std::nullopt;
  }
  auto typeField = entry.find("type");
  auto valueField = entry.find("value");
  if (typeField == entry.end() || valueField == entry.end()) {
    why = "lacks \"type\" or \"value\"";
    return std::nullopt;
  }
  std::optional<SaveValueType> type =
      typeField->is_string() ? TypeFromName(typeField->get<std::string>()) : std::nullopt;
  if (!type) {
    why = fmt::format("has \"type\" {}, not one of int, float, bool, string, json", DescribeJson(*typeField));
    return std::nullopt;
  }
  nlohmann::json& v = *valueField;
  switch (*type) {
    case SaveValueType::Int:
      // The parser keeps non-negative integers unsigned; above the signed range they do not fit.
      if (v.is_number_unsigned() &&
          v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return SaveValue(v.get<std::int64_t>());
      }
      if (v.is_number_integer() && !v.is_number_unsigned()) return SaveValue(v.get<std::int64_t>());
      break;
    case SaveValueType::Float:
      // A hand-edited "value": 3 is still a float.
      if (v.is_number()) return SaveValue(v.get<double>());
      break;
    case SaveValueType::Bool:
      if (v.is_boolean()) return SaveValue(v.get<bool>());
      break;
    case SaveValueType::String:
      if (v.is_string()) return SaveValue(v.get<std::string>());
      break;
    case SaveValueType::Json:
      // Moved out of the parsed document, which is dropped next: a copy would cost a save's
      // whole record once more.
      return SaveValue::Json(std::move(v));
  }
  why = fmt::format("has \"value\" {}, which is not a {}", DescribeJson(v), SaveValueTypeName(*type));
  return std::nullopt;
}

// Within the save's limits: past them (or with a key named twice) the file is unreadable, so no
// later walk of a value can go deeper than the limit.
std::optional<Values> Parse(std::string_view bytes, std::string& why) {
  JsonParse<nlohmann::json> parsed = ParseJson(bytes, kSaveJsonLimits);
  if (!parsed.value) {
    why = parsed.invalid ? fmt::format("not valid JSON ({})", parsed.error) : parsed.error;
    return std::nullopt;
  }
  nlohmann::json& document = *parsed.value;
  if (!document.is_object()) {
    why = fmt::format("the top level is a {}, not an object", document.type_name());
    return std::nullopt;
  }
  Values values;
  for (auto& [key, entry] : document.items()) {
    std::string entryWhy;
    std::optional<SaveValue> value = ParseEntry(std::move(entry), entryWhy);
    if (!value) {
      // One broken entry means the file was damaged or written by something else; trusting the
      // rest could mix old and new progress, so the whole file counts as unreadable.
      why = fmt::format("key '{}' {}", key, entryWhy);
      return std::nullopt;
    }
    values.emplace(key, std::move(*value));
  }
  return values;
}

ReadOutcome ReadSave(FileSystem& fs, const std::filesystem::path& path) {
  ReadOutcome out;
  FileReadResult read = fs.ReadFile(path, kSaveJsonLimits.maxBytes);
  if (read.status == FileReadStatus::Missing) {
    out.missing = true;
    out.reason = "missing";
  } else if (read.tooLarge) {
    out.reason = fmt::format("larger than {}", DescribeByteCount(kSaveJsonLimits.maxBytes));
  } else if (!read.Ok()) {
    out.reason = read.error;
  } else {
    out.values = Parse(read.bytes, out.reason);
  }
  return out;
}

nlohmann::json ToJson(const SaveValue& value) {
  switch (value.Type()) {
    case SaveValueType::Int:
      return *value.AsInt();
    case SaveValueType::Float:
      return *value.AsFloat();
    case SaveValueType::Bool:
      return *value.AsBool();
    case SaveValueType::String:
      return *value.AsString();
    case SaveValueType::Json:
      return *value.AsJson();
  }
  return nullptr;
}

// `current` with `entries` in place of the keys they name (the last of a key listed twice).
// Only the values that stay are copied: a late-game record is large, and copying the one about
// to be replaced was a good part of a save's work.
Values Replaced(const Values& current, std::vector<SaveEntry> entries) {
  Values out;
  for (const auto& kept : current) {
    const bool replaced = std::any_of(entries.begin(), entries.end(),
                                      [&kept](const SaveEntry& entry) { return entry.key == kept.first; });
    if (!replaced) out.emplace_hint(out.end(), kept);
  }
  for (SaveEntry& entry : entries) out.insert_or_assign(std::move(entry.key), std::move(entry.value));
  return out;
}

// Returns the file's bytes, or nullopt with `why` when the values cannot be written faithfully.
// Compact, as `json::dump()` writes it, but composed entry by entry: putting the values into one
// document first would copy the late-game record once more on every save.
std::optional<std::string> Serialize(const Values& values, std::string& why) {
  std::string bytes = "{";
  try {
    for (const auto& [key, value] : values) {
      // JSON has no NaN or infinity; the writer would turn them into null and break the file.
      if (const double* f = value.AsFloat(); f && !std::isfinite(*f)) {
        why = fmt::format("key '{}' holds {}, which a JSON file cannot store", key, *f);
        return std::nullopt;
      }
      if (bytes.size() > 1) bytes += ',';
      bytes += nlohmann::json(key).dump();
      bytes += R"(:{"type":")";
      bytes += SaveValueTypeName(value.Type());
      bytes += R"(","value":)";
      if (const std::string* text = value.AsJsonText()) {
        bytes += *text;
      } else {
        bytes += value.AsJson() ? value.AsJson()->dump() : ToJson(value).dump();
      }
      bytes += '}';
    }
  } catch (const nlohmann::json::exception& e) {
    // Invalid UTF-8 in a key or a text.
    why = e.what();
    return std::nullopt;
  }
  bytes += '}';
  return bytes;
}

// Names the writer owns ("save.json.tmp", "save.json.bak", "save.json.bak.tmp") would be
// overwritten or removed by the next save.
bool IsPlainSuffix(std::string_view suffix) {
  return !suffix.empty() && suffix.find('/') == std::string_view::npos && suffix != "." && suffix != ".." &&
         suffix != "tmp" && suffix != "bak" && !suffix.starts_with("bak.");
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path out = path;
  out += ".";
  out += suffix;
  return out;
}

// `suffix`, or with "-2", "-3"... the first for which no file exists under either name.
std::optional<std::string> FreeSuffix(FileSystem& fs, const std::filesystem::path& main,
                                      const std::filesystem::path& backup, std::string_view suffix) {
  constexpr int kMaxTries = 1000;
  for (int n = 1; n <= kMaxTries; ++n) {
    std::string candidate = n == 1 ? std::string(suffix) : fmt::format("{}-{}", suffix, n);
    if (!fs.Exists(WithSuffix(main, candidate)) && !fs.Exists(WithSuffix(backup, candidate))) return candidate;
  }
  return std::nullopt;
}

}  // namespace

const char* SaveFileStatusName(SaveFileStore::Status status) {
  switch (status) {
    case SaveFileStore::Status::NotOpened:
      return "NotOpened";
    case SaveFileStore::Status::Fresh:
      return "Fresh";
    case SaveFileStore::Status::Loaded:
      return "Loaded";
    case SaveFileStore::Status::LoadedFromBackup:
      return "LoadedFromBackup";
    case SaveFileStore::Status::Unreadable:
      return "Unreadable";
  }
  return "?";
}

SaveFileStore::SaveFileStore(FileSystem& fs, std::filesystem::path folder, std::string fileName)
    : fs_(fs), folder_(std::move(folder)), mainPath_(folder_ / fileName) {}

std::filesystem::path SaveFileStore::BackupPath() const { return AtomicBackupPath(mainPath_); }

SaveFileStore::Status SaveFileStore::Open() {
  values_.clear();
  mainKnownGood_ = false;
  if (!fs_.Exists(folder_)) {
    if (FsResult made = fs_.CreateDirectories(folder_); !made.Ok()) {
      Log::Errorf("save folder {} cannot be created: {}", folder_.string(), made.error);
    }
  }

  ReadOutcome main = ReadSave(fs_, mainPath_);
  if (main.values) {
    values_ = std::move(*main.values);
    status_ = Status::Loaded;
    mainKnownGood_ = true;
    return status_;
  }
  ReadOutcome backup = ReadSave(fs_, BackupPath());
  if (main.missing && backup.missing) {
    status_ = Status::Fresh;
    return status_;
  }
  if (backup.values) {
    Log::Warningf("save file {} cannot be read ({}); loaded the backup {}", mainPath_.string(), main.reason,
                  BackupPath().string());
    values_ = std::move(*backup.values);
    status_ = Status::LoadedFromBackup;
    return status_;
  }
  Log::Errorf("save file {} ({}) and its backup {} ({}) cannot be read; both are left untouched", mainPath_.string(),
              main.reason, BackupPath().string(), backup.reason);
  status_ = Status::Unreadable;
  return status_;
}

bool SaveFileStore::Exists(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<SaveValueType> SaveFileStore::TypeOf(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second.Type();
}

std::vector<std::string> SaveFileStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

const SaveValue* SaveFileStore::Find(std::string_view key, SaveValueType expected) const {
  auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  if (it->second.Type() != expected) {
    Log::Warningf("save file {}: key '{}' holds a {}, expected a {}", mainPath_.string(), key,
                  SaveValueTypeName(it->second.Type()), SaveValueTypeName(expected));
    return nullptr;
  }
  return &it->second;
}

std::optional<std::int64_t> SaveFileStore::LoadInt(std::string_view key) const {
  if (const SaveValue* v = Find(key, SaveValueType::Int)) {
    if (const auto* found = v->AsInt()) return *found;
  }
  return std::nullopt;
}

std::optional<double> SaveFileStore::LoadFloat(std::string_view key) const {
  if (const SaveValue* v = Find(key, SaveValueType::Float)) {
    if (const auto* found = v->AsFloat()) return *found;
  }
  return std::nullopt;
}

std::optional<bool> SaveFileStore::LoadBool(std::string_view key) const {
  if (const SaveValue* v = Find(key, SaveValueType::Bool)) {
    if (const auto* found = v->AsBool()) return *found;
  }
  return std::nullopt;
}

std::optional<std::string> SaveFileStore::LoadString(std::string_view key) const {
  if (const SaveValue* v = Find(key, SaveValueType::String)) {
    if (const auto* found = v->AsString()) return *found;
  }
  return std::nullopt;
}

std::optional<nlohmann::json> SaveFileStore::LoadJson(std::string_view key) const {
  const SaveValue* v = Find(key, SaveValueType::Json);
  if (!v) return std::nullopt;
  if (const auto* found = v->AsJson()) return *found;
  const std::string* text = v->AsJsonText();
  if (!text) return std::nullopt;
  JsonParse<nlohmann::json> parsed = ParseJson(*text, kSaveJsonLimits);
  if (!parsed.value) {
    // Our own writer's text: a failure here is a bug of ours, but the caller still gets none.
    Log::Errorf("save file {}: key '{}' holds text that does not read back: {}", mainPath_.string(), key, parsed.error);
  }
  return std::move(parsed.value);
}

const SaveValue* SaveFileStore::Value(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

Result<void> SaveFileStore::CanWrite(std::string_view what) const {
  if (status_ == Status::NotOpened) {
    // Writing before reading would replace the player's progress with this one change.
    return Logged(fmt::format("save file {}: {} refused, the store was not opened", mainPath_.string(), what));
  }
  if (status_ == Status::Unreadable) {
    return Logged(
        fmt::format("save file {}: {} refused, the existing save cannot be read and would be lost; "
                    "call PreserveUnreadable or DeleteFile first",
                    mainPath_.string(), what));
  }
  return {};
}

Result<void> SaveFileStore::Commit(Values candidate, std::string_view what) {
  std::string why;
  std::optional<std::string> bytes = Serialize(candidate, why);
  if (!bytes) return Logged(fmt::format("save file {}: {} refused: {}", mainPath_.string(), what, why));
  if (!fs_.Exists(folder_)) {
    // Someone removed the folder while the game ran; the write would fail without it.
    if (FsResult made = fs_.CreateDirectories(folder_); !made.Ok()) {
      return Logged(fmt::format("save file {}: {} failed: {}", mainPath_.string(), what, made.error));
    }
  }
  AtomicWriteOptions options;
  options.keepBackup = true;
  // The main file this store read whole at Open or wrote itself is good: reading it back to
  // check it again would add a read and a parse to every save.
  options.currentKnownGood = mainKnownGood_;
  options.isGoodBackup = [](std::string_view current) {
    std::string ignored;
    return Parse(current, ignored).has_value();
  };
  AtomicWriteResult result = WriteFileAtomically(fs_, mainPath_, *bytes, options);
  if (result.committed) {
    values_ = std::move(candidate);
    status_ = Status::Loaded;
    mainKnownGood_ = true;
  }
  if (!result.Ok()) {
    if (result.committed) {
      return Logged(fmt::format("save file {}: {} written but not confirmed on disk: {}", mainPath_.string(), what,
                                result.error));
    }
    return Logged(
        fmt::format("save file {}: {} failed, the previous file is kept: {}", mainPath_.string(), what, result.error));
  }
  return {};
}

Result<void> SaveFileStore::Save(std::string_view key, const SaveValue& value) {
  std::string what = fmt::format("saving '{}'", key);
  if (Result<void> allowed = CanWrite(what); !allowed) return allowed;
  return Commit(Replaced(values_, {{std::string(key), value}}), what);
}

Result<void> SaveFileStore::SaveMany(std::vector<SaveEntry> entries) {
  std::string what = fmt::format("saving {} keys", entries.size());
  if (Result<void> allowed = CanWrite(what); !allowed) return allowed;
  return Commit(Replaced(values_, std::move(entries)), what);
}

Result<void> SaveFileStore::DeleteKey(std::string_view key) {
  std::string what = fmt::format("deleting '{}'", key);
  if (Result<void> allowed = CanWrite(what); !allowed) return allowed;
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  Values candidate = values_;
  candidate.erase(std::string(key));
  return Commit(std::move(candidate), what);
}

Result<void> SaveFileStore::DeleteFile() {
  // The backup goes before the main file: if a removal fails, what is left still matches
  // what the store holds (the main file), and a later Open reads the same progress.
  const std::filesystem::path backup = BackupPath();
  std::filesystem::path backupStaging = backup;
  backupStaging += ".tmp";
  for (const auto& path : {AtomicTempPath(mainPath_), backupStaging, backup, mainPath_}) {
    if (FsResult removed = fs_.Remove(path); !removed.Ok()) {
      return Logged(fmt::format("save file {}: deleting failed: {}", mainPath_.string(), removed.error));
    }
  }
  if (FsResult flushed = fs_.SyncDirectory(folder_); !flushed.Ok() && !flushed.unsupported) {
    Log::Warningf("save file {}: deleted but the folder flush failed: {}", mainPath_.string(), flushed.error);
  }
  values_.clear();
  status_ = Status::Fresh;
  mainKnownGood_ = false;
  return {};
}

Result<std::filesystem::path> SaveFileStore::PreserveUnreadable(std::string_view suffix) {
  if (status_ != Status::Unreadable) {
    std::string line = fmt::format("save file {}: nothing to preserve, the status is {}", mainPath_.string(),
                                   SaveFileStatusName(status_));
    Log::Warning(line);
    return Error{std::move(line)};
  }
  Result<std::filesystem::path> moved = MoveSaveFilesAside(fs_, mainPath_, suffix, AsideFiles::MainAndBackup);
  if (!moved) return Logged(fmt::format("save file {}: preserving failed: {}", mainPath_.string(), moved.error()));
  // The caller says what this means for the player (a new game, or the backup in use); this only
  // records where the file went.
  Log::Infof("unreadable save file {} moved to {}; starting a new save", mainPath_.string(), moved.value().string());
  values_.clear();
  status_ = Status::Fresh;
  mainKnownGood_ = false;
  return moved;
}

Result<std::filesystem::path> MoveSaveFilesAside(FileSystem& fs, const std::filesystem::path& main,
                                                 std::string_view suffix, AsideFiles which) {
  if (!IsPlainSuffix(suffix)) return Error{fmt::format("the suffix '{}' is not a plain name", suffix)};
  const std::filesystem::path backup = AtomicBackupPath(main);
  std::optional<std::string> chosen = FreeSuffix(fs, main, backup, suffix);
  if (!chosen) return Error{fmt::format("no free name to keep it under '{}'", suffix)};
  const std::filesystem::path mainTarget = WithSuffix(main, *chosen);
  const std::filesystem::path backupTarget = WithSuffix(backup, *chosen);

  bool mainMoved = false;
  bool backupMoved = false;
  if (which == AsideFiles::MainAndBackup && fs.Exists(backup)) {
    if (FsResult moved = fs.Rename(backup, backupTarget); !moved.Ok()) {
      return Error{fmt::format("cannot move {} aside to {}: {}", backup.string(), backupTarget.string(), moved.error)};
    }
    backupMoved = true;
  }
  if (fs.Exists(main)) {
    if (FsResult moved = fs.Rename(main, mainTarget); !moved.Ok()) {
      return Error{fmt::format("cannot move {} aside to {}: {}", main.string(), mainTarget.string(), moved.error)};
    }
    mainMoved = true;
  }
  // Without the flush a power cut could bring the old names back, and the next save would
  // replace the file that was kept.
  if (FsResult flushed = fs.SyncDirectory(main.parent_path()); !flushed.Ok() && !flushed.unsupported) {
    Log::Warningf("save file {}: moved aside but the folder flush failed: {}", main.string(), flushed.error);
  }
  return backupMoved && !mainMoved ? backupTarget : mainTarget;
}

}  // namespace Ember
