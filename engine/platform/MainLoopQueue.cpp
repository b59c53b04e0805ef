/*
 * Passes actions between threads through two vectors: Post appends to pending_ under the mutex,
 * and RunPending swaps that batch into running_ and works through it in order.
 */
#include "engine/platform/MainLoopQueue.h"

#include "engine/core/Log.h"

namespace Ember {

MainLoopQueue::MainLoopQueue(Engine& engine) {
  engine.AddSystem(FrameStage::Input, "main loop queue", [this] { RunPending(); });
}

void MainLoopQueue::Post(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(action));
}

void MainLoopQueue::RunPending() {
  {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) return;
    running_.swap(pending_);
  }
  std::size_t count = running_.size();
  if (count > static_cast<std::size_t>(kMaxActionsPerFrame)) {
    Log::Errorf("main loop queue: {} actions posted in one frame; {} wait for the next frame", count,
                count - kMaxActionsPerFrame);
    std::lock_guard lock(mutex_);
    // Leftovers go in front of anything posted since the swap, which keeps posting order: of
    // 10,003 actions, the last 3 go back.
    pending_.insert(pending_.begin(), std::make_move_iterator(running_.begin() + kMaxActionsPerFrame),
                    std::make_move_iterator(running_.end()));
    running_.resize(kMaxActionsPerFrame);
  }
  // The mutex is free here, so an action can call Post without deadlock.
  for (auto& action : running_) action();
  running_.clear();
}

std::size_t MainLoopQueue::PendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

}  // namespace Ember
