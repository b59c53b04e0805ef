#pragma once
// Hands work from any thread to the main loop. Platform services call back on their own threads,
// as a phone's services do; whatever touches game state is posted here and runs at the start of
// the next frame, before anything reads input.
#include <functional>
#include <mutex>
#include <vector>

#include "engine/runtime/Engine.h"

namespace Ember {

class MainLoopQueue : public EngineModule {
 public:
  // More than this many posted actions in one frame wait for the next one (and say so).
  static constexpr int kMaxActionsPerFrame = 10000;

  explicit MainLoopQueue(Engine& engine);

  // Thread-safe.
  void Post(std::function<void()> action);
  // Runs what was posted before this call, in posting order; actions posted meanwhile wait for
  // the next frame. Called by the engine in the input stage; tests may call it directly.
  void RunPending();
  std::size_t PendingCount() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  std::vector<std::function<void()>> running_;
};

}  // namespace Ember
