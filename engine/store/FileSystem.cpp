/*
 * Implements file operations on POSIX calls and turns errno into results with readable text,
 * without throwing for failed system calls. Opening, reading, writing and flushing repeat when a
 * signal interrupts them. Writing and flushing are separate steps: a caller that needs the bytes
 * to survive a power cut calls SyncFile after WriteFile, and SyncDirectory after a rename. Some
 * failures are marked unsupported, so that callers can choose another way or carry on.
 */
#include "engine/store/FileSystem.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace Ember {

namespace {

std::string ErrnoText(std::string_view what, const std::filesystem::path& path, int err) {
  return fmt::format("{} {}: {}", what, path.string(), std::strerror(err));
}

// Closes on every path out; a close error after writing is reported separately (it can mean the
// data never reached the disk, e.g. on network volumes).
class FileDescriptor {
 public:
  // Takes ownership of the descriptor; a negative one from a failed open is accepted and never
  // closed.
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Returns errno of a failed close, 0 on success.
  int Close() {
    int result = ::close(fd_);
    // Forgotten even when close fails, so the destructor cannot close a number that another open
    // may have received by then. For the same reason a failed close is not retried.
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd = -1;
  do {
    // O_CLOEXEC keeps the descriptor from leaking into programs started by this process.
    fd = ::open(path, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Flushes through a new read-only descriptor; fsync covers the file's data whichever descriptor
// wrote it. O_DIRECTORY in extraFlags makes the open fail on anything but a folder.
FsResult SyncPath(const std::filesystem::path& path, int extraFlags, std::string_view what) {
  FileDescriptor fd(OpenRetrying(path.c_str(), O_RDONLY | extraFlags));
  if (!fd.Valid()) return FsResult::Failure(ErrnoText(fmt::format("opening {} to flush", what), path, errno));
  int result = 0;
  do {
    result = ::fsync(fd.Get());
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // Saved at once, because the formatting below may change errno.
    int err = errno;
    // A few file systems cannot flush a folder at all; that is not a failed flush.
    bool unsupported = (extraFlags & O_DIRECTORY) != 0 && (err == EINVAL || err == ENOTSUP);
    return FsResult::Failure(ErrnoText(fmt::format("flushing {}", what), path, err), unsupported);
  }
  return FsResult::Success();
}

}  // namespace

FileReadResult RealFileSystem::ReadFile(const std::filesystem::path& path, std::size_t maxBytes) {
  FileReadResult out;
  FileDescriptor fd(OpenRetrying(path.c_str(), O_RDONLY));
  if (!fd.Valid()) {
    int err = errno;
    // A missing file has its own status and no error text, so callers can tell it from a file that
    // exists but cannot be read.
    if (err == ENOENT) {
      out.status = FileReadStatus::Missing;
    } else {
      out.status = FileReadStatus::Error;
      out.error = ErrnoText("opening", path, err);
    }
    return out;
  }
  char buffer[16384];
  for (;;) {
    ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      out.status = FileReadStatus::Error;
      out.error = ErrnoText("reading", path, errno);
      // Bytes read before the failure are dropped, so a partial file is never handed out.
      out.bytes.clear();
      return out;
    }
    // End of file. An empty file arrives here at once and gives Ok with no bytes.
    if (got == 0) break;
    out.bytes.append(buffer, static_cast<size_t>(got));
    // Checked as data arrives, so a growing file is bounded too. Exactly maxBytes is accepted.
    // With a limit of 20000, a first full read of 16384 passes and a second one, making 32768,
    // fails; at most one buffer beyond the limit is ever held.
    if (out.bytes.size() > maxBytes) {
      out.status = FileReadStatus::Error;
      out.tooLarge = true;
      out.error = fmt::format("reading {}: larger than {} bytes", path.string(), maxBytes);
      out.bytes.clear();
      return out;
    }
  }
  out.status = FileReadStatus::Ok;
  return out;
}

FsResult RealFileSystem::WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  // Truncates existing content at once, so a failure later on leaves a partial file under this
  // name. The mode applies to new files only and is narrowed by the process umask.
  FileDescriptor fd(OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
  if (!fd.Valid()) return FsResult::Failure(ErrnoText("creating", path, errno));
  size_t done = 0;
  // write may accept less than it was offered: if 4096 of 10000 bytes are taken, the next round
  // offers the remaining 5904. Empty input skips the loop and leaves an empty file.
  while (done < bytes.size()) {
    ssize_t wrote = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return FsResult::Failure(ErrnoText("writing", path, errno));
    }
    done += static_cast<size_t>(wrote);
  }
  // Closed explicitly because the destructor would swallow the error.
  if (int err = fd.Close(); err != 0) return FsResult::Failure(ErrnoText("closing", path, err));
  return FsResult::Success();
}

FsResult RealFileSystem::SyncFile(const std::filesystem::path& path) { return SyncPath(path, 0, "file"); }

FsResult RealFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  // An existing target is replaced in one step, so readers find either the old file or the new
  // one. Both names must be on the same file system.
  if (::rename(from.c_str(), to.c_str()) != 0) {
    return FsResult::Failure(fmt::format("renaming {} to {}: {}", from.string(), to.string(), std::strerror(errno)));
  }
  return FsResult::Success();
}

FsResult RealFileSystem::Link(const std::filesystem::path& existing, const std::filesystem::path& to) {
  // Unlike rename, link fails when the target name exists, so callers must clear it first.
  if (::link(existing.c_str(), to.c_str()) != 0) {
    int err = errno;
    // FAT-style volumes answer EPERM; some network and FUSE ones ENOTSUP or ENOSYS.
    bool unsupported = err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == ENOSYS || err == EMLINK;
    // EMLINK, too many links to one file, also counts as unsupported, since a copy can still
    // succeed.
    return FsResult::Failure(fmt::format("linking {} to {}: {}", existing.string(), to.string(), std::strerror(err)),
                             unsupported);
  }
  return FsResult::Success();
}

// Holds the whole file in memory and does not flush the copy.
FsResult RealFileSystem::Copy(const std::filesystem::path& from, const std::filesystem::path& to) {
  FileReadResult source = ReadFile(from);
  // Needs its own text because ReadFile leaves the error empty for a missing file.
  if (source.status == FileReadStatus::Missing) {
    return FsResult::Failure(fmt::format("copying {}: no such file", from.string()));
  }
  if (!source.Ok()) return FsResult::Failure(source.error);
  return WriteFile(to, source.bytes);
}

FsResult RealFileSystem::Remove(const std::filesystem::path& path) {
  // A name that is already gone counts as removed, so cleanup can be repeated freely.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return FsResult::Failure(ErrnoText("removing", path, errno));
  return FsResult::Success();
}

bool RealFileSystem::Exists(const std::filesystem::path& path) {
  struct stat info {};
  // Follows symbolic links, so a dangling one reads as absent. Any other stat failure, such as a
  // denied folder, also gives false.
  return ::stat(path.c_str(), &info) == 0;
}

FsResult RealFileSystem::CreateDirectories(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) return FsResult::Failure(fmt::format("creating folder {}: {}", path.string(), ec.message()));
  // Asked separately so that success means a folder really stands at this path.
  if (!std::filesystem::is_directory(path, ec)) {
    return FsResult::Failure(fmt::format("creating folder {}: a file of that name is in the way", path.string()));
  }
  return FsResult::Success();
}

FsResult RealFileSystem::SyncDirectory(const std::filesystem::path& path) {
  // The parent path of a bare file name is empty, which here means the current folder.
  return SyncPath(path.empty() ? std::filesystem::path(".") : path, O_DIRECTORY, "folder");
}

}  // namespace Ember
