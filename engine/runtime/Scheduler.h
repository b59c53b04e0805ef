#pragma once
// Delayed calls by name and routines, both owned by components and run by the engine at fixed
// points of the frame (see Engine::Tick).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/runtime/Routine.h"

namespace Ember {

class Component;
class Time;

struct RoutineState {
  Routine::Handle handle;
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> ownerToken;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  Scheduler* scheduler = nullptr;
  RoutineState* parent = nullptr;  // set while this routine runs as another one's child
  RoutineWait wait;
  bool running = false;  // inside resume(): must not be freed now
  bool finished = false;
  bool stopped = false;
};

class Scheduler {
 public:
  // Loops past these counts in one frame stop and log an error: something is scheduling itself
  // without end.
  static constexpr int kMaxInvokesPerFrame = 100000;
  static constexpr int kMaxRoutineResumesPerFrame = 100000;

  explicit Scheduler(const Time& time);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Delayed calls.
  void Invoke(Component& owner, std::string name, double delay, double repeat, std::function<void()> fn);
  void CancelInvoke(const Component& owner, std::string_view name);
  void CancelAllInvokes(const Component& owner);
  bool IsInvoking(const Component& owner, std::string_view name) const;
  bool IsInvoking(const Component& owner) const;
  void RunInvokes();

  // Routines.
  RoutineHandle Start(Component& owner, Routine routine);
  // Starts `child` as a child of the routine whose frame is `parent`; false when it finished at once.
  bool StartChild(Routine::Handle parent, Routine child);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Component& owner);
  void RunRoutines();
  void RunEndOfFrameRoutines();

  // The awaitables record their waits through this.
  void BeginWait(RoutineState& state, RoutineWait wait);
  const Time& GetTime() const { return time_; }

  int RoutineCount() const;
  int InvokeCount() const;

  // Stops everything owned by a component that is going away.
  void ForgetOwner(const Component& owner);

 private:
  struct InvokeEntry {
    Component* owner = nullptr;
    std::shared_ptr<LifeToken> ownerToken;
    std::string name;
    double due = 0;
    double repeat = -1;  // < 0: once
    std::uint64_t order = 0;
    long long lastFiredFrame = -1;
    std::function<void()> fn;
    bool cancelled = false;
  };

  bool Ready(const RoutineState& s, bool endOfFrame) const;
  void Resume(RoutineState& s);
  void MarkStopped(RoutineState& s);
  void Compact();

  const Time& time_;
  std::vector<std::unique_ptr<RoutineState>> routines_;
  std::vector<std::unique_ptr<InvokeEntry>> invokes_;  // stable addresses: a call may schedule more
  std::vector<std::unique_ptr<RoutineState>> deadScratch_;
  std::vector<std::size_t> dueScratch_;  // reused every frame: no allocation in a steady frame
  std::uint64_t nextOrder_ = 0;
  int resumesThisFrame_ = 0;
  bool walking_ = false;
};

}  // namespace Ember
