#pragma once
// Wraps a file system and makes chosen operations fail, so tests can stop a write at any step.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/store/FileSystem.h"

namespace Ember::Testing {

enum class FsOp { Read, Write, SyncFile, Rename, Link, Copy, Remove, Exists, CreateDirectories, SyncDirectory };

const char* FsOpName(FsOp op);

struct FsFault {
  FsOp op = FsOp::Write;
  // The call matches when one of its paths ends with this text; empty matches every call.
  std::string pathEnding{};
  // Matching calls let through before the fault fires (0: the next one fails).
  int skip = 0;
  // How many matching calls fail once it fires; -1 for all of them.
  int times = 1;
  // For a write: how many bytes reach the file before it fails.
  std::size_t writeBytes = 0;
  // Report "not supported" rather than "failed" (links on a volume without them).
  bool unsupported = false;
};

struct FsCall {
  FsOp op;
  std::filesystem::path path;
  std::filesystem::path second;  // rename, link and copy targets
  bool failed = false;
};

class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  void Inject(FsFault fault) { faults_.push_back({std::move(fault), 0}); }
  void ClearFaults() {
    faults_.clear();
    fired_ = 0;
  }
  // Runs before every call reaches the inner file system (or is failed).
  void SetObserver(std::function<void(const FsCall&)> observer) { observer_ = std::move(observer); }
  const std::vector<FsCall>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  int CountCalls(FsOp op) const;
  int FaultsFired() const { return fired_; }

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

 private:
  struct Armed {
    FsFault fault;
    int seen = 0;  // matching calls so far
  };

  // Records the call and returns the fault that fails it, if any.
  const FsFault* Intercept(FsOp op, const std::filesystem::path& path, const std::filesystem::path& second = {});
  FsResult Injected(FsOp op, const std::filesystem::path& path, const FsFault& fault) const;

  FileSystem& inner_;
  std::vector<Armed> faults_;
  std::vector<FsCall> calls_;
  std::function<void(const FsCall&)> observer_;
  int fired_ = 0;
};

}  // namespace Ember::Testing
