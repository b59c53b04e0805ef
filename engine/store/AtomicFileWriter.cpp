#include "engine/store/AtomicFileWriter.h"

#include "engine/core/Log.h"

namespace Ember {

namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path out = path;
  out += std::string(suffix);
  return out;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

AtomicWriteResult Failed(FileSystem& fs, const std::filesystem::path& temp, std::string why) {
  // Best effort: a temporary file left behind is harmless to readers (they never look at it)
  // and the next write truncates it, so a failed removal does not change the outcome.
  fs.Remove(temp);
  return {std::move(why), false};
}

// Makes the current main file the backup. The new name is made beside the backup and renamed
// over it, so the old backup stays whole until the new one is complete.
FsResult RefreshBackup(FileSystem& fs, const std::filesystem::path& path) {
  const std::filesystem::path backup = AtomicBackupPath(path);
  const std::filesystem::path staging = WithSuffix(backup, ".tmp");
  // A crash may have left a stale staging name; a link cannot be made over it.
  if (FsResult removed = fs.Remove(staging); !removed.Ok()) return removed;

  FsResult made = fs.Link(path, staging);
  if (!made.Ok() && made.unsupported) {
    // The linked name needs no flush (it is the main file's own data); a copy does.
    made = fs.Copy(path, staging);
    if (made.Ok()) made = fs.SyncFile(staging);
  }
  if (made.Ok()) made = fs.Rename(staging, backup);
  if (!made.Ok()) fs.Remove(staging);
  return made;
}

}  // namespace

std::filesystem::path AtomicTempPath(const std::filesystem::path& path) { return WithSuffix(path, ".tmp"); }

std::filesystem::path AtomicBackupPath(const std::filesystem::path& path) { return WithSuffix(path, ".bak"); }

AtomicWriteResult WriteFileAtomically(FileSystem& fs, const std::filesystem::path& path, std::string_view bytes,
                                      const AtomicWriteOptions& options) {
  const std::filesystem::path temp = AtomicTempPath(path);

  // A fresh file, not a truncation of whatever has the temporary name.
  if (FsResult r = fs.Remove(temp); !r.Ok()) return Failed(fs, temp, r.error);
  if (FsResult r = fs.WriteFile(temp, bytes); !r.Ok()) return Failed(fs, temp, r.error);
  // Without this flush a power cut after the rename could leave the main name on an empty file.
  if (FsResult r = fs.SyncFile(temp); !r.Ok()) return Failed(fs, temp, r.error);

  if (options.keepBackup && fs.Exists(path)) {
    bool good = options.currentKnownGood;
    if (!good) {
      FileReadResult current = fs.ReadFile(path);
      good = current.Ok() && (!options.isGoodBackup || options.isGoodBackup(current.bytes));
    }
    if (good) {
      if (FsResult r = RefreshBackup(fs, path); !r.Ok()) {
        return Failed(fs, temp, fmt::format("keeping {} as backup: {}", path.string(), r.error));
      }
    } else {
      Log::Warningf("{} is not a readable file; replacing it and leaving the backup {} as it was", path.string(),
                    AtomicBackupPath(path).string());
    }
  }

  if (FsResult r = fs.Rename(temp, path); !r.Ok()) return Failed(fs, temp, r.error);

  FsResult flushed = fs.SyncDirectory(FolderOf(path));
  if (!flushed.Ok() && !flushed.unsupported) return {flushed.error, true};
  return {{}, true};
}

AtomicWriteResult WriteFileAtomically(FileSystem& fs, const std::filesystem::path& path, std::string_view bytes,
                                      bool keepBackup) {
  AtomicWriteOptions options;
  options.keepBackup = keepBackup;
  return WriteFileAtomically(fs, path, bytes, options);
}

}  // namespace Ember
