#include "game/core/save/SaveManager.h"

#include <fmt/format.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/store/AtomicFileWriter.h"
#include "game/core/save/SaveRecordCodec.h"

namespace Vesmark {

struct SaveManager::Session {
  Session(Ember::FileSystem& f, std::filesystem::path dir)
      : fs(f), folder(std::move(dir)), store(fs, folder, kFileName) {}

  Ember::FileSystem& fs;
  std::filesystem::path folder;
  Ember::SaveFileStore store;
  bool writable = true;     // false when an unreadable file could not be moved aside
  bool useContents = true;  // false when what the store holds is not a save we can read
  // The record under "GameData" as last read or written, so a load does not parse it again.
  std::optional<SaveData> record;
};

namespace {

// Whether the store holds a save this game can read: each of the three keys is either absent or
// of its type, the record passes the schema and the currencies fit an int. `why` says what not.
bool IsReadable(const Ember::SaveFileStore& store, std::string& why,
                std::optional<SaveManager::SaveData>* parsed = nullptr) {
  for (const char* key : {SaveManager::kGoldCoinKey, SaveManager::kDevelopPointKey}) {
    if (!store.Exists(key)) continue;
    if (store.TypeOf(key) != Ember::SaveValueType::Int) {
      why = fmt::format("key '{}' is not an int", key);
      return false;
    }
    const std::int64_t value = *store.LoadInt(key);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
      why = fmt::format("key '{}' holds {}, outside the int range", key, value);
      return false;
    }
  }
  if (store.Exists(SaveManager::kGameDataKey)) {
    if (store.TypeOf(SaveManager::kGameDataKey) != Ember::SaveValueType::Json) {
      why = fmt::format("key '{}' is not a record", SaveManager::kGameDataKey);
      return false;
    }
    std::string recordWhy;
    std::optional<SaveManager::SaveData> record =
        SaveDataFromJson(*store.LoadJson(SaveManager::kGameDataKey), recordWhy);
    if (!record) {
      why = fmt::format("key '{}': {}", SaveManager::kGameDataKey, recordWhy);
      return false;
    }
    if (parsed) *parsed = std::move(record);
  }
  return true;
}

// `<path>.unreadable`, or with "-2", "-3"... the first name free for both the main file and
// its backup, so a pair moved aside together keeps one suffix and nothing earlier is replaced.
std::optional<std::string> FreeSuffix(Ember::FileSystem& fs, const std::filesystem::path& main) {
  const std::filesystem::path backup = Ember::AtomicBackupPath(main);
  for (int n = 1; n <= 1000; ++n) {
    std::string suffix =
        n == 1 ? std::string(SaveManager::kUnreadableSuffix) : fmt::format("{}-{}", SaveManager::kUnreadableSuffix, n);
    std::filesystem::path mainTarget = main;
    mainTarget += "." + suffix;
    std::filesystem::path backupTarget = backup;
    backupTarget += "." + suffix;
    if (!fs.Exists(mainTarget) && !fs.Exists(backupTarget)) return suffix;
  }
  return std::nullopt;
}

// Renames each of `paths` that exists to `<path>.<suffix>`. Returns where the first one that
// existed went (empty when none did), or none (logged) when a rename fails.
std::optional<std::filesystem::path> MoveAside(Ember::FileSystem& fs, const std::filesystem::path& main,
                                               const std::vector<std::filesystem::path>& paths) {
  std::optional<std::string> suffix = FreeSuffix(fs, main);
  if (!suffix) {
    Ember::Log::Errorf("save file {}: no free name to keep the unreadable file under", main.string());
    return std::nullopt;
  }
  std::filesystem::path firstMoved;
  for (const auto& path : paths) {
    if (!fs.Exists(path)) continue;
    std::filesystem::path target = path;
    target += "." + *suffix;
    if (Ember::FsResult moved = fs.Rename(path, target); !moved.Ok()) {
      Ember::Log::Errorf("save file {}: cannot move {} aside to {}: {}", main.string(), path.string(), target.string(),
                         moved.error);
      return std::nullopt;
    }
    if (firstMoved.empty()) firstMoved = target;
  }
  return firstMoved;
}

}  // namespace

std::unique_ptr<SaveManager::Session>& SaveManager::Current() {
  static std::unique_ptr<Session> session;
  return session;
}

SaveManager::OpenResult SaveManager::Open(Ember::FileSystem& fs, const std::filesystem::path& folder) {
  auto& session = Current();
  session = std::make_unique<Session>(fs, folder);
  Ember::SaveFileStore& store = session->store;
  const std::filesystem::path main = store.MainPath();
  const std::filesystem::path backup = store.BackupPath();
  OpenResult result;

  using Status = Ember::SaveFileStore::Status;
  Status status = store.Open();
  std::string why;

  if (status == Status::Fresh) return result;

  if (status == Status::Unreadable) {
    // Neither file parses; the store refuses writes until we decide. Keep both and start over.
    std::optional<std::filesystem::path> kept = store.PreserveUnreadable(kUnreadableSuffix);
    result.outcome = OpenOutcome::StartedOver;
    result.keptAs = kept;
    result.writable = kept.has_value();
    session->writable = result.writable;
    if (kept) {
      Ember::Log::Errorf(
          "save file {} cannot be read, nor its backup: starting as a new player; the unreadable file "
          "is kept as {}",
          main.string(), kept->string());
    } else {
      Ember::Log::Errorf(
          "save file {} cannot be read, nor its backup, nor moved aside: starting as a new player and "
          "saving nothing this run",
          main.string());
    }
    return result;
  }

  if (IsReadable(store, why, &session->record)) {
    if (status == Status::Loaded) {
      result.outcome = OpenOutcome::Loaded;
      return result;
    }
    // The store read the backup because the main file is broken or missing. A broken one is
    // kept aside before the next save would replace it.
    result.outcome = OpenOutcome::RecoveredFromBackup;
    if (fs.Exists(main)) {
      if (std::optional<std::filesystem::path> moved = MoveAside(fs, main, {main})) {
        result.keptAs = *moved;
        Ember::Log::Warningf("save file {} cannot be read: its backup is used; the unreadable file is kept as {}",
                             main.string(), moved->string());
      } else {
        result.writable = session->writable = false;
        Ember::Log::Errorf(
            "save file {} cannot be read nor moved aside: its backup is used and nothing is saved "
            "this run",
            main.string());
      }
    }
    return result;
  }

  // The file parses but is not a save of ours (wrong types, a broken record). When what the
  // store read was the main file, its backup may still be good.
  std::string backupWhy = "it is what was read";
  if (status == Status::Loaded) {
    Ember::SaveFileStore backupStore(fs, folder, backup.filename().string());
    const Status backupStatus = backupStore.Open();
    backupWhy = backupStatus == Status::Fresh ? "missing" : "not a readable save";
    if ((backupStatus == Status::Loaded) && IsReadable(backupStore, backupWhy, &session->record)) {
      std::optional<std::filesystem::path> moved = MoveAside(fs, main, {main});
      if (!moved) {
        // Nothing read can be trusted and nothing may be written over the file: a new player
        // who saves nothing this run.
        session->useContents = false;
        result.outcome = OpenOutcome::StartedOver;
        result.writable = session->writable = false;
        Ember::Log::Errorf(
            "save file {} cannot be read ({}) nor moved aside: starting as a new player and saving nothing this "
            "run",
            main.string(), why);
        return result;
      }
      store.Open();  // the main name is free now: the store reads the backup
      result.outcome = OpenOutcome::RecoveredFromBackup;
      result.keptAs = *moved;
      Ember::Log::Warningf("save file {} cannot be read ({}): its backup is used; the unreadable file is kept as {}",
                           main.string(), why, moved->string());
      return result;
    }
  }

  result.outcome = OpenOutcome::StartedOver;
  std::optional<std::filesystem::path> moved = MoveAside(fs, main, {main, backup});
  if (!moved) {
    result.writable = session->writable = false;
    session->useContents = false;
    Ember::Log::Errorf(
        "save file {} cannot be read ({}) nor moved aside: starting as a new player and saving "
        "nothing this run",
        main.string(), why);
    return result;
  }
  store.Open();
  result.keptAs = *moved;
  Ember::Log::Errorf(
      "save file {} cannot be read ({}; backup: {}): starting as a new player; the unreadable file is "
      "kept as {}",
      main.string(), why, backupWhy, moved->string());
  return result;
}

void SaveManager::Close() { Current().reset(); }

bool SaveManager::IsOpen() { return Current() != nullptr; }

std::filesystem::path SaveManager::FilePath() {
  return Current() ? Current()->store.MainPath() : std::filesystem::path();
}

Ember::SaveFileStore* SaveManager::WritableStore(std::string_view what) {
  auto& session = Current();
  if (!session) {
    Ember::Log::Errorf("{} refused: no save file is open", what);
    return nullptr;
  }
  if (!session->writable) {
    Ember::Log::Errorf("save file {}: {} refused, the unreadable save could not be moved aside",
                       session->store.MainPath().string(), what);
    return nullptr;
  }
  return &session->store;
}

void SaveManager::RememberRecord(bool saved, const SaveData& record) {
  auto& session = Current();
  if (saved) {
    session->record = record;
    return;
  }
  // A failed write may still have replaced the file (only its folder flush failed): the store
  // knows which record it holds.
  session->record.reset();
  if (std::optional<nlohmann::json> held = session->store.LoadJson(kGameDataKey)) {
    std::string ignored;
    session->record = SaveDataFromJson(*held, ignored);
  }
}

bool SaveManager::SaveGameData(const SaveData& record) {
  Ember::SaveFileStore* store = WritableStore("saving the game data");
  if (!store) return false;
  const bool saved = store->Save(kGameDataKey, Ember::SaveValue::Json(SaveDataToJson(record)));
  RememberRecord(saved, record);
  return saved;
}

bool SaveManager::SaveCurrency(int coin, int develop) {
  Ember::SaveFileStore* store = WritableStore("saving the currencies");
  return store && store->SaveMany({{kGoldCoinKey, coin}, {kDevelopPointKey, develop}});
}

bool SaveManager::SaveAll(const SaveData& record, int coin, int develop) {
  Ember::SaveFileStore* store = WritableStore("saving the game");
  if (!store) return false;
  const bool saved = store->SaveMany({{kGoldCoinKey, coin},
                                      {kDevelopPointKey, develop},
                                      {kGameDataKey, Ember::SaveValue::Json(SaveDataToJson(record))}});
  RememberRecord(saved, record);
  return saved;
}

bool SaveManager::DeleteGameData() {
  auto& session = Current();
  if (!session) {
    Ember::Log::Errorf("deleting the save refused: no save file is open");
    return false;
  }
  if (!session->store.DeleteFile()) return false;
  // The player chose to drop whatever was there, unreadable files included.
  session->writable = true;
  session->useContents = true;
  session->record.reset();
  return true;
}

std::optional<SaveManager::SaveData> SaveManager::LoadGameData() {
  auto& session = Current();
  if (!session || !session->useContents) return std::nullopt;
  return session->record;
}

namespace {

int LoadCurrency(const Ember::SaveFileStore& store, const char* key) {
  std::optional<std::int64_t> value = store.LoadInt(key);
  if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(*value);
}

}  // namespace

int SaveManager::LoadGoldCoin() {
  auto& session = Current();
  return session && session->useContents ? LoadCurrency(session->store, kGoldCoinKey) : 0;
}

int SaveManager::LoadDevelopPoint() {
  auto& session = Current();
  return session && session->useContents ? LoadCurrency(session->store, kDevelopPointKey) : 0;
}

}  // namespace Vesmark
