#pragma once
// The handful of file operations the stores are built from. The stores never touch the disk
// directly, so tests can wrap this interface and make any single step fail.
#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace Ember {

enum class FileReadStatus { Ok, Missing, Error };

struct FileReadResult {
  FileReadStatus status = FileReadStatus::Error;
  std::string bytes;      // the whole file when status is Ok
  std::string error;      // why it failed, when status is Error
  bool tooLarge = false;  // an Error: the file holds more than the reader's limit

  bool Ok() const { return status == FileReadStatus::Ok; }
};

// Outcome of one operation that changes the disk.
struct FsResult {
  std::string error;  // empty on success
  // The file system cannot do this at all (hard links on some volumes, folder flushes on a few),
  // as opposed to having tried and failed; callers may then take another route.
  bool unsupported = false;

  bool Ok() const { return error.empty(); }
  static FsResult Success() { return {}; }
  static FsResult Failure(std::string why, bool isUnsupported = false) {
    if (why.empty()) why = "unknown error";
    return {std::move(why), isUnsupported};
  }
};

inline constexpr std::size_t kNoReadLimit = std::numeric_limits<std::size_t>::max();

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The whole file, or an Error with `tooLarge` once it holds more than `maxBytes` (read no
  // further, so a huge or endless file costs no more than the limit). Overrides repeat the default.
  virtual FileReadResult ReadFile(const std::filesystem::path& path, std::size_t maxBytes = kNoReadLimit) = 0;
  // Creates or truncates the file, then writes every byte. On failure the file may hold a prefix.
  virtual FsResult WriteFile(const std::filesystem::path& path, std::string_view bytes) = 0;
  // Forces the file's contents to the disk (fsync).
  virtual FsResult SyncFile(const std::filesystem::path& path) = 0;
  // Atomically replaces `to` with `from`; both in the same folder.
  virtual FsResult Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // A second name for an existing file. Fails when `to` exists; `unsupported` when the volume has
  // no hard links.
  virtual FsResult Link(const std::filesystem::path& existing, const std::filesystem::path& to) = 0;
  // Creates or truncates `to` with the bytes of `from` (not flushed).
  virtual FsResult Copy(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Removes a file; removing a file that is not there succeeds.
  virtual FsResult Remove(const std::filesystem::path& path) = 0;
  virtual bool Exists(const std::filesystem::path& path) = 0;
  virtual FsResult CreateDirectories(const std::filesystem::path& path) = 0;
  // Forces the folder's entries (new names, renames) to the disk.
  virtual FsResult SyncDirectory(const std::filesystem::path& path) = 0;
};

// The operating system's file system through POSIX calls.
class RealFileSystem final : public FileSystem {
 public:
  FileReadResult ReadFile(const std::filesystem::path& path, std::size_t maxBytes = kNoReadLimit) override;
  FsResult WriteFile(const std::filesystem::path& path, std::string_view bytes) override;
  FsResult SyncFile(const std::filesystem::path& path) override;
  FsResult Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  FsResult Link(const std::filesystem::path& existing, const std::filesystem::path& to) override;
  FsResult Copy(const std::filesystem::path& from, const std::filesystem::path& to) override;
  FsResult Remove(const std::filesystem::path& path) override;
  bool Exists(const std::filesystem::path& path) override;
  FsResult CreateDirectories(const std::filesystem::path& path) override;
  FsResult SyncDirectory(const std::filesystem::path& path) override;
};

}  // namespace Ember
