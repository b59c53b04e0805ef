/*
 * Passes file operations on to an inner file system, failing those that an armed fault picks out.
 * Each operation first goes through Intercept, which tells the observer, advances the counters of
 * the matching faults and logs the call. A null result lets the operation through; otherwise the
 * method builds a failure from the returned fault. Faults, their counters and the call log are
 * kept between operations, so the order of calls decides which one fails.
 */
#include "tests/support/FaultyFileSystem.h"

#include <fmt/format.h>

#include <algorithm>

namespace Ember::Testing {

namespace {

// Compares plain text, not path parts: "save.json" also matches "oldsave.json". An empty path
// never matches, which keeps the unused second path of one-path operations out of it.
bool EndsWith(const std::filesystem::path& path, const std::string& ending) {
  return !path.empty() && path.string().ends_with(ending);
}

}  // namespace

const char* FsOpName(FsOp op) {
  switch (op) {
    case FsOp::Read:
      return "read";
    case FsOp::Write:
      return "write";
    case FsOp::SyncFile:
      return "sync-file";
    case FsOp::Rename:
      return "rename";
    case FsOp::Link:
      return "link";
    case FsOp::Copy:
      return "copy";
    case FsOp::Remove:
      return "remove";
    case FsOp::Exists:
      return "exists";
    case FsOp::CreateDirectories:
      return "create-directories";
    case FsOp::SyncDirectory:
      return "sync-directory";
  }
  // Reached only by a value that is none of the enumerators.
  return "?";
}

// Counts failed calls as well as those let through, back to the last ClearCalls.
int FaultyFileSystem::CountCalls(FsOp op) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [op](const FsCall& c) { return c.op == op; }));
}

// The pointer returned points into faults_, so it holds only until faults are added or cleared;
// callers use it at once.
const FsFault* FaultyFileSystem::Intercept(FsOp op, const std::filesystem::path& path,
                                           const std::filesystem::path& second) {
  FsCall call{op, path, second, false};
  // Runs before the faults are looked at, so one injected by the observer can already hit this
  // call. The observer sees `failed` as still false.
  if (observer_) observer_(call);
  const FsFault* firing = nullptr;
  for (Armed& armed : faults_) {
    const FsFault& f = armed.fault;
    if (f.op != op) continue;
    if (!f.pathEnding.empty() && !EndsWith(path, f.pathEnding) && !EndsWith(second, f.pathEnding)) continue;
    // Counted even when an earlier fault already fires, so overlapping faults advance together and
    // the first one injected wins. With skip 1 and times 2, index 0 passes, 1 and 2 fail, and 3
    // passes again.
    int index = armed.seen++;
    bool fires = index >= f.skip && (f.times < 0 || index < f.skip + f.times);
    if (fires && !firing) firing = &f;
  }
  call.failed = firing != nullptr;
  // Goes up once per call, however many faults match it.
  if (firing) ++fired_;
  calls_.push_back(call);
  return firing;
}

// For operations with two paths the message names only the first, as in "injected rename fault on
// a.tmp".
FsResult FaultyFileSystem::Injected(FsOp op, const std::filesystem::path& path, const FsFault& fault) const {
  return FsResult::Failure(fmt::format("injected {} fault on {}", FsOpName(op), path.string()), fault.unsupported);
}

FileReadResult FaultyFileSystem::ReadFile(const std::filesystem::path& path, std::size_t maxBytes) {
  if (const FsFault* f = Intercept(FsOp::Read, path)) {
    // A read has its own result type, so only the message is taken over; the `unsupported` flag is
    // not.
    FileReadResult out;
    out.status = FileReadStatus::Error;
    out.error = Injected(FsOp::Read, path, *f).error;
    return out;
  }
  return inner_.ReadFile(path, maxBytes);
}

FsResult FaultyFileSystem::WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  if (const FsFault* f = Intercept(FsOp::Write, path)) {
    // Like a full disk: part of the data lands, then the call fails.
    FsResult partial = inner_.WriteFile(path, bytes.substr(0, std::min(f->writeBytes, bytes.size())));
    // A real failure of the inner write is reported as it is, ahead of the injected one. With
    // writeBytes 4 and 10 bytes given, the inner write gets the first 4; with the default 0 it is
    // still called, with no bytes.
    if (!partial.Ok()) return partial;
    return Injected(FsOp::Write, path, *f);
  }
  return inner_.WriteFile(path, bytes);
}

FsResult FaultyFileSystem::SyncFile(const std::filesystem::path& path) {
  if (const FsFault* f = Intercept(FsOp::SyncFile, path)) return Injected(FsOp::SyncFile, path, *f);
  return inner_.SyncFile(path);
}

FsResult FaultyFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Both paths are handed over, so a fault can be aimed at the source or the target; Link and Copy
  // do the same.
  if (const FsFault* f = Intercept(FsOp::Rename, from, to)) return Injected(FsOp::Rename, from, *f);
  return inner_.Rename(from, to);
}

FsResult FaultyFileSystem::Link(const std::filesystem::path& existing, const std::filesystem::path& to) {
  if (const FsFault* f = Intercept(FsOp::Link, existing, to)) return Injected(FsOp::Link, existing, *f);
  return inner_.Link(existing, to);
}

FsResult FaultyFileSystem::Copy(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (const FsFault* f = Intercept(FsOp::Copy, from, to)) return Injected(FsOp::Copy, from, *f);
  return inner_.Copy(from, to);
}

FsResult FaultyFileSystem::Remove(const std::filesystem::path& path) {
  if (const FsFault* f = Intercept(FsOp::Remove, path)) return Injected(FsOp::Remove, path, *f);
  return inner_.Remove(path);
}

bool FaultyFileSystem::Exists(const std::filesystem::path& path) {
  // Recorded but never failed: there is no error to report from a yes/no question.
  Intercept(FsOp::Exists, path);
  return inner_.Exists(path);
}

FsResult FaultyFileSystem::CreateDirectories(const std::filesystem::path& path) {
  if (const FsFault* f = Intercept(FsOp::CreateDirectories, path)) return Injected(FsOp::CreateDirectories, path, *f);
  return inner_.CreateDirectories(path);
}

FsResult FaultyFileSystem::SyncDirectory(const std::filesystem::path& path) {
  if (const FsFault* f = Intercept(FsOp::SyncDirectory, path)) return Injected(FsOp::SyncDirectory, path, *f);
  return inner_.SyncDirectory(path);
}

}  // namespace Ember::Testing
