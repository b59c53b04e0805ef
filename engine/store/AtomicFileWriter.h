#pragma once
// Replacing a file so that a crash or a failed step at any moment leaves a complete file under
// the main name: either the previous one or the new one, never a mix and never nothing.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/store/FileSystem.h"

namespace Ember {

struct AtomicWriteOptions {
  // Keep the file being replaced as `<name>.bak`, for a reader to fall back on.
  bool keepBackup = false;
  // Whether the current main file may become the backup. A file that fails this (or cannot be
  // read) is replaced without touching the backup, so a good backup is never overwritten by a
  // broken file. Unset: any readable file is good.
  std::function<bool(std::string_view bytes)> isGoodBackup;
  // The caller read the current main file whole or wrote it, and knows it good: it becomes the
  // backup without being read (isGoodBackup is not asked).
  bool currentKnownGood = false;
};

struct AtomicWriteResult {
  std::string error;  // empty when the new bytes are in place and flushed
  // The main file holds the new bytes. True on success, and also when only the final folder
  // flush failed: the replacement happened but may not survive a power cut.
  bool committed = false;

  bool Ok() const { return error.empty(); }
};

// `<path>.tmp`: where the new bytes are written before they take the main name.
std::filesystem::path AtomicTempPath(const std::filesystem::path& path);
// `<path>.bak`: the previous good file.
std::filesystem::path AtomicBackupPath(const std::filesystem::path& path);

// Steps: write `<name>.tmp`, flush it, (optionally) make the current good file the backup
// through a hard link or, where links are not supported, a flushed copy, each renamed over the
// old backup; rename the temporary over the main file; flush the folder. Any failure removes
// the temporary file and is reported; the main file is never touched before the final rename.
[[nodiscard]] AtomicWriteResult WriteFileAtomically(FileSystem& fs, const std::filesystem::path& path,
                                                    std::string_view bytes, const AtomicWriteOptions& options = {});
[[nodiscard]] AtomicWriteResult WriteFileAtomically(FileSystem& fs, const std::filesystem::path& path,
                                                    std::string_view bytes, bool keepBackup);

}  // namespace Ember
