#include "game/core/save/SaveManager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cassert>
#include <limits>

#include "engine/core/Log.h"
#include "game/core/save/SaveRecordCodec.h"

namespace Vesmark {

namespace {

constexpr const char* kNotMovedAside = "the unreadable save could not be moved aside";

// The file's format version: 1 without the key (files written before it existed).
Ember::Result<int> FormatVersionOf(const Ember::SaveFileStore& store) {
  if (!store.Exists(SaveManager::kFormatVersionKey)) return 1;
  const std::optional<std::int64_t> version = store.LoadInt(SaveManager::kFormatVersionKey);
  if (!version || *version < 1) {
    return Ember::Error{fmt::format("key '{}' is not a format version", SaveManager::kFormatVersionKey)};
  }
  if (*version > SaveManager::kFormatVersion) {
    // A later build's layout: reading it as ours could drop or misread what that build added.
    return Ember::Error{
        fmt::format("format version {} is newer than this build's {}", *version, SaveManager::kFormatVersion)};
  }
  return static_cast<int>(*version);
}

// Whether the store holds a save this game can read: a format version it knows, the currencies
// absent or ints that fit an int, and a record that passes the schema. A file without a record
// holds no progress of a player (only a first run cut short between its gold and its first record
// leaves one), so it is unreadable too: starting over on it would replace whatever it was. The
// record; otherwise what is wrong.
Ember::Result<SaveManager::SaveData> ReadableContents(const Ember::SaveFileStore& store) {
  Ember::Result<int> version = FormatVersionOf(store);
  if (!version) return Ember::Error{version.error()};
  for (const char* key : {SaveManager::kGoldCoinKey, SaveManager::kDevelopPointKey}) {
    if (!store.Exists(key)) continue;
    if (store.TypeOf(key) != Ember::SaveValueType::Int) return Ember::Error{fmt::format("key '{}' is not an int", key)};
    const std::int64_t value = *store.LoadInt(key);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
      return Ember::Error{fmt::format("key '{}' holds {}, outside the int range", key, value)};
    }
  }
  const Ember::SaveValue* held = store.Value(SaveManager::kGameDataKey);
  if (!held) return Ember::Error{fmt::format("there is no '{}' record", SaveManager::kGameDataKey)};
  // What Open read is a document; reading it in place costs no copy of the record.
  const nlohmann::json* document = held->AsJson();
  if (!document) return Ember::Error{fmt::format("key '{}' is not a record", SaveManager::kGameDataKey)};
  std::vector<std::string> defaulted;
  Ember::Result<SaveManager::SaveData> record = SaveDataFromJson(*document, version.value(), &defaulted);
  if (!record) return Ember::Error{fmt::format("key '{}': {}", SaveManager::kGameDataKey, record.error())};
  if (!defaulted.empty()) {
    Ember::Log::Warningf("save file {}: format version {} has no {}; {} the new player's value",
                         store.MainPath().string(), version.value(), fmt::join(defaulted, ", "),
                         defaulted.size() == 1 ? "it takes" : "they take");
  }
  return record;
}

Ember::Error LoggedError(std::string line) {
  Ember::Log::Error(line);
  return Ember::Error{std::move(line)};
}

}  // namespace

SaveManager::SaveManager(Ember::FileSystem& fs, const std::filesystem::path& folder)
    : fs_(fs), folder_(folder), store_(fs, folder, kFileName) {
  // Two at once would be two owners of one file, each believing it knows what is on disk.
  assert(!current_ && "a save file is already open");
  current_ = this;
  opened_ = Recover();
}

SaveManager::~SaveManager() {
  if (current_ == this) current_ = nullptr;
}

Ember::Result<std::filesystem::path> SaveManager::KeepAside(Ember::AsideFiles which) {
  Ember::Result<std::filesystem::path> moved =
      Ember::MoveSaveFilesAside(fs_, store_.MainPath(), kUnreadableSuffix, which);
  if (!moved) {
    Ember::Log::Errorf("save file {}: cannot keep the unreadable file aside: {}", store_.MainPath().string(),
                       moved.error());
  }
  return moved;
}

SaveManager::OpenResult SaveManager::Recover() {
  const std::filesystem::path main = store_.MainPath();
  OpenResult result;

  using Status = Ember::SaveFileStore::Status;
  const Status status = store_.Open();

  if (status == Status::Fresh) return result;

  if (status == Status::Unreadable) {
    // Neither file parses; the store refuses writes until we decide. Keep both and start over.
    Ember::Result<std::filesystem::path> kept = store_.PreserveUnreadable(kUnreadableSuffix);
    result.outcome = OpenOutcome::StartedOver;
    if (kept) {
      result.keptAs = kept.value();
      Ember::Log::Errorf(
          "save file {} cannot be read, nor its backup: starting as a new player; the unreadable file "
          "is kept as {}",
          main.string(), kept.value().string());
    } else {
      result.writable = Ember::Error{kept.error()};
      writable_ = Ember::Error{kNotMovedAside};
      Ember::Log::Errorf(
          "save file {} cannot be read, nor its backup, nor moved aside: starting as a new player and "
          "saving nothing this run",
          main.string());
    }
    return result;
  }

  Ember::Result<SaveData> contents = ReadableContents(store_);
  if (contents) {
    record_ = std::move(contents).value();
    if (status == Status::Loaded) {
      result.outcome = OpenOutcome::Loaded;
      return result;
    }
    // The store read the backup because the main file is broken or missing. A broken one is
    // kept aside before the next save would replace it.
    result.outcome = OpenOutcome::RecoveredFromBackup;
    if (fs_.Exists(main)) {
      if (Ember::Result<std::filesystem::path> moved = KeepAside(Ember::AsideFiles::MainOnly)) {
        result.keptAs = moved.value();
        Ember::Log::Warningf("save file {} cannot be read: its backup is used; the unreadable file is kept as {}",
                             main.string(), moved.value().string());
      } else {
        result.writable = Ember::Error{moved.error()};
        writable_ = Ember::Error{kNotMovedAside};
        Ember::Log::Errorf(
            "save file {} cannot be read nor moved aside: its backup is used and nothing is saved "
            "this run",
            main.string());
      }
    }
    return result;
  }
  const std::string why = contents.error();

  // The file parses but is not a save of ours (wrong types, a broken record). When what the
  // store read was the main file, its backup may still be good.
  std::string backupWhy = "it is what was read";
  if (status == Status::Loaded) {
    Ember::SaveFileStore backupStore(fs_, folder_, store_.BackupPath().filename().string());
    const Status backupStatus = backupStore.Open();
    backupWhy = backupStatus == Status::Fresh ? "missing" : "not a readable save";
    Ember::Result<SaveData> backupContents =
        backupStatus == Status::Loaded ? ReadableContents(backupStore) : Ember::Error{backupWhy};
    if (!backupContents && backupStatus == Status::Loaded) backupWhy = backupContents.error();
    if (backupContents) {
      Ember::Result<std::filesystem::path> moved = KeepAside(Ember::AsideFiles::MainOnly);
      if (!moved) {
        // Nothing read can be trusted and nothing may be written over the file: a new player
        // who saves nothing this run.
        useContents_ = false;
        result.outcome = OpenOutcome::StartedOver;
        result.writable = Ember::Error{moved.error()};
        writable_ = Ember::Error{kNotMovedAside};
        Ember::Log::Errorf(
            "save file {} cannot be read ({}) nor moved aside: starting as a new player and saving nothing this "
            "run",
            main.string(), why);
        return result;
      }
      record_ = std::move(backupContents).value();
      store_.Open();  // the main name is free now: the store reads the backup
      result.outcome = OpenOutcome::RecoveredFromBackup;
      result.keptAs = moved.value();
      Ember::Log::Warningf("save file {} cannot be read ({}): its backup is used; the unreadable file is kept as {}",
                           main.string(), why, moved.value().string());
      return result;
    }
  }

  result.outcome = OpenOutcome::StartedOver;
  Ember::Result<std::filesystem::path> moved = KeepAside(Ember::AsideFiles::MainAndBackup);
  if (!moved) {
    result.writable = Ember::Error{moved.error()};
    writable_ = Ember::Error{kNotMovedAside};
    useContents_ = false;
    Ember::Log::Errorf(
        "save file {} cannot be read ({}) nor moved aside: starting as a new player and saving "
        "nothing this run",
        main.string(), why);
    return result;
  }
  store_.Open();
  result.keptAs = moved.value();
  Ember::Log::Errorf(
      "save file {} cannot be read ({}; backup: {}): starting as a new player; the unreadable file is "
      "kept as {}",
      main.string(), why, backupWhy, moved.value().string());
  return result;
}

bool SaveManager::IsOpen() { return current_ != nullptr; }

bool SaveManager::Writable() { return current_ && current_->writable_.ok(); }

std::filesystem::path SaveManager::FilePath() {
  return current_ ? current_->store_.MainPath() : std::filesystem::path();
}

Ember::Result<Ember::SaveFileStore*> SaveManager::WritableStore(std::string_view what) {
  if (!current_) return LoggedError(fmt::format("{} refused: no save file is open", what));
  if (!current_->writable_) {
    return LoggedError(fmt::format("save file {}: {} refused, {}", current_->store_.MainPath().string(), what,
                                   current_->writable_.error()));
  }
  return &current_->store_;
}

void SaveManager::RememberRecord(const Ember::Result<void>& saved, SaveData record) {
  if (saved) {
    record_ = std::move(record);
    return;
  }
  // A failed write may still have replaced the file (only its folder flush failed): the store
  // knows which record it holds.
  record_.reset();
  if (std::optional<nlohmann::json> held = store_.LoadJson(kGameDataKey)) {
    if (Ember::Result<SaveData> read = SaveDataFromJson(*held)) record_ = std::move(read).value();
  }
}

namespace {

// The record's text for the store, or the refusal naming what cannot be written, logged.
Ember::Result<Ember::SaveValue> RecordValue(const SaveManager::SaveData& record, std::string_view what) {
  Ember::Result<std::string> text = SaveDataToJsonText(record);
  if (!text) {
    return LoggedError(
        fmt::format("save file {}: {} refused: {}", SaveManager::FilePath().string(), what, text.error()));
  }
  return Ember::SaveValue::JsonText(std::move(text).value());
}

}  // namespace

Ember::Result<void> SaveManager::SaveGameData(SaveData record) {
  constexpr std::string_view kWhat = "saving the game data";
  Ember::Result<Ember::SaveFileStore*> store = WritableStore(kWhat);
  if (!store) return Ember::Error{store.error()};
  Ember::Result<Ember::SaveValue> value = RecordValue(record, kWhat);
  if (!value) return Ember::Error{value.error()};
  std::vector<Ember::SaveEntry> entries;
  entries.reserve(2);
  entries.push_back({kFormatVersionKey, kFormatVersion});
  entries.push_back({kGameDataKey, std::move(value).value()});
  Ember::Result<void> saved = store.value()->SaveMany(std::move(entries));
  current_->RememberRecord(saved, std::move(record));
  return saved;
}

Ember::Result<void> SaveManager::SaveCurrency(int coin, int develop) {
  Ember::Result<Ember::SaveFileStore*> store = WritableStore("saving the currencies");
  if (!store) return Ember::Error{store.error()};
  return store.value()->SaveMany(
      {{kFormatVersionKey, kFormatVersion}, {kGoldCoinKey, coin}, {kDevelopPointKey, develop}});
}

Ember::Result<void> SaveManager::SaveAll(SaveData record, int coin, int develop) {
  constexpr std::string_view kWhat = "saving the game";
  Ember::Result<Ember::SaveFileStore*> store = WritableStore(kWhat);
  if (!store) return Ember::Error{store.error()};
  Ember::Result<Ember::SaveValue> value = RecordValue(record, kWhat);
  if (!value) return Ember::Error{value.error()};
  // Built by moves: a braced list would copy the record's text once more.
  std::vector<Ember::SaveEntry> entries;
  entries.reserve(4);
  entries.push_back({kFormatVersionKey, kFormatVersion});
  entries.push_back({kGoldCoinKey, coin});
  entries.push_back({kDevelopPointKey, develop});
  entries.push_back({kGameDataKey, std::move(value).value()});
  Ember::Result<void> saved = store.value()->SaveMany(std::move(entries));
  current_->RememberRecord(saved, std::move(record));
  return saved;
}

namespace {

// A name part the folder can hold and the store's own names cannot collide with.
std::string PlainLabel(std::string_view reason) {
  constexpr std::size_t kMaxLength = 40;
  std::string label;
  for (char c : reason.substr(0, kMaxLength)) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
    label += plain ? c : '_';
  }
  // "." and ".." would name folders; a leading dot hides nothing here but reads as one.
  if (label.empty() || label.find_first_not_of('.') == std::string::npos) label = "reset";
  return label;
}

}  // namespace

Ember::Result<std::filesystem::path> SaveManager::KeepAsideBeforeReset(std::string_view reason) {
  if (!current_) return Ember::Error{"keeping the save aside refused: no save file is open"};
  SaveManager& self = *current_;
  const std::filesystem::path main = self.store_.MainPath();
  if (!self.writable_) {
    // Nothing of this run reaches the disk, so the file needs no keeping.
    return Ember::Error{fmt::format("save file {}: not kept aside, {}", main.string(), self.writable_.error())};
  }
  if (!self.fs_.Exists(main) && !self.fs_.Exists(self.store_.BackupPath())) {
    return Ember::Error{fmt::format("save file {}: nothing to keep aside", main.string())};
  }
  Ember::Result<std::filesystem::path> moved =
      Ember::MoveSaveFilesAside(self.fs_, main, PlainLabel(reason), Ember::AsideFiles::MainAndBackup);
  if (!moved) {
    self.writable_ = Ember::Error{"the save could not be kept aside before its state was reset"};
    return LoggedError(fmt::format(
        "save file {}: cannot keep it aside before the reset ({}); nothing of this run is saved, so it stays as it is",
        main.string(), moved.error()));
  }
  self.store_.Open();  // the names are free now: the store starts empty
  self.record_.reset();
  Ember::Log::Infof("save file {} kept as {} before its state was reset", main.string(), moved.value().string());
  return moved;
}

void SaveManager::KeepUntouched(std::string why) {
  if (current_) current_->writable_ = Ember::Error{std::move(why)};
}

Ember::Result<void> SaveManager::DeleteGameData() {
  if (!current_) return LoggedError("deleting the save refused: no save file is open");
  if (Ember::Result<void> deleted = current_->store_.DeleteFile(); !deleted) return deleted;
  // The player chose to drop whatever was there, unreadable files included.
  current_->writable_ = {};
  current_->useContents_ = true;
  current_->record_.reset();
  return {};
}

std::optional<SaveManager::SaveData> SaveManager::LoadGameData() {
  if (!current_ || !current_->useContents_) return std::nullopt;
  return current_->record_;
}

namespace {

int LoadCurrency(const Ember::SaveFileStore& store, const char* key) {
  std::optional<std::int64_t> value = store.LoadInt(key);
  if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(*value);
}

}  // namespace

int SaveManager::LoadGoldCoin() {
  return current_ && current_->useContents_ ? LoadCurrency(current_->store_, kGoldCoinKey) : 0;
}

int SaveManager::LoadDevelopPoint() {
  return current_ && current_->useContents_ ? LoadCurrency(current_->store_, kDevelopPointKey) : 0;
}

}  // namespace Vesmark
