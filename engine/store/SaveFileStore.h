#pragma once
// The player's progress: typed values under text keys in one JSON file,
//   { "gold": {"type": "int", "value": 120}, "record": {"type": "json", "value": {...}} }
// Every change rewrites the whole file atomically and keeps the previous good file as
// `<name>.bak`. Reading falls back to the backup when the main file is broken. A file is read
// within kSaveJsonLimits (JsonLimits.h: 4 MB, 256 levels, no key twice in one object); past them
// it is broken, and error lines show values as short excerpts only.
//
// A file that cannot be read is never deleted or overwritten by the store on its own: Open()
// reports Unreadable and every write is REFUSED (logged, returns the reason) until the caller either
// calls PreserveUnreadable() to move the broken files aside, or DeleteFile() to drop them. We
// refuse rather than preserve automatically so that the game decides what to tell the player,
// and a bug that forgets to check can only lose the new session, never the old progress.
//
// Not thread-safe: one owner calls it, on one thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/store/FileSystem.h"
#include "engine/store/SaveValue.h"

namespace Ember {

struct SaveEntry {
  std::string key;
  SaveValue value;
};

class SaveFileStore {
 public:
  enum class Status {
    NotOpened,         // Open() not called yet: reads find nothing, writes are refused
    Fresh,             // no save on disk (or it was deleted or moved aside): start a new game
    Loaded,            // the main file was read (also after any committed write)
    LoadedFromBackup,  // the main file was broken or missing; the backup was read (logged)
    Unreadable,        // a save exists but neither file can be read; writes are refused
  };

  // The folder is created at Open() when missing. The store keeps a reference to `fs`.
  SaveFileStore(FileSystem& fs, std::filesystem::path folder, std::string fileName = "save.json");

  // Reads the file, replacing whatever the store held. May be called again to reload.
  Status Open();
  Status GetStatus() const { return status_; }
  const std::filesystem::path& MainPath() const { return mainPath_; }
  std::filesystem::path BackupPath() const;

  bool Exists(std::string_view key) const;
  std::optional<SaveValueType> TypeOf(std::string_view key) const;
  std::vector<std::string> Keys() const;

  // Absent keys give nullopt quietly; a key holding another type gives nullopt and a log line
  // naming the file, the key, the expected and the found type.
  std::optional<std::int64_t> LoadInt(std::string_view key) const;
  std::optional<double> LoadFloat(std::string_view key) const;
  std::optional<bool> LoadBool(std::string_view key) const;
  std::optional<std::string> LoadString(std::string_view key) const;
  std::optional<nlohmann::json> LoadJson(std::string_view key) const;
  // The value under the key as the store holds it, or null; valid until the next Open or write.
  // Reading a large document through it costs no copy.
  const SaveValue* Value(std::string_view key) const;

  // Each write replaces the whole file in one atomic step; it succeeds when the file is on disk.
  // On failure (logged, and the line is the error) the store keeps the values the file holds,
  // so memory and disk agree. Refused: before Open(), after an Unreadable open, a non-finite
  // float (JSON cannot hold it), text that is not UTF-8.
  Result<void> Save(std::string_view key, const SaveValue& value);
  // All of `entries` in one replacement: after a crash or failure the file has all or none.
  // A key listed twice takes its last value.
  Result<void> SaveMany(std::vector<SaveEntry> entries);
  Result<void> DeleteKey(std::string_view key);

  // Removes the save and its backup (not files moved aside by PreserveUnreadable); the store is
  // then empty and Fresh. Allowed after an Unreadable open: it is the caller's explicit choice.
  Result<void> DeleteFile();

  // After an Unreadable open: moves both files aside with MoveSaveFilesAside, then the store is
  // empty and Fresh and writes are allowed. Returns where the files went (as that function
  // does); an error, logged, when the status is not Unreadable or the move fails (the status
  // then stays Unreadable).
  Result<std::filesystem::path> PreserveUnreadable(std::string_view suffix);

 private:
  using Values = std::map<std::string, SaveValue, std::less<>>;

  const SaveValue* Find(std::string_view key, SaveValueType expected) const;
  Result<void> CanWrite(std::string_view what) const;
  Result<void> Commit(Values candidate, std::string_view what);

  FileSystem& fs_;
  std::filesystem::path folder_;
  std::filesystem::path mainPath_;
  Status status_ = Status::NotOpened;
  Values values_;
  // The main file is the one Open read whole or the last write put there: it may become the
  // backup without being read again.
  bool mainKnownGood_ = false;
};

const char* SaveFileStatusName(SaveFileStore::Status status);

// Which of a save's two files MoveSaveFilesAside moves.
enum class AsideFiles {
  MainAndBackup,
  MainOnly,  // the backup is still good and stays in use
};

// Keeps a save that cannot be used where nothing will overwrite it: renames the main file
// `main` to `<main>.<suffix>` and, with MainAndBackup, its backup to `<main>.bak.<suffix>`,
// adding "-2", "-3"... to the suffix until it is free for both names, so a pair moved together
// keeps one suffix and an earlier kept file is never replaced; then flushes the folder (a failed
// flush is logged; the files are moved). Files that do not exist are skipped. The backup moves
// first, so a failure never leaves the main name empty beside an old backup.
// Returns where the main file went, or the backup when only the backup was there; an error
// when the suffix is not a plain name (it would collide with the writer's own files), no name
// is free, or a rename fails.
Result<std::filesystem::path> MoveSaveFilesAside(FileSystem& fs, const std::filesystem::path& main,
                                                 std::string_view suffix, AsideFiles which);

}  // namespace Ember
