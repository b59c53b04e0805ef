#pragma once
// The engine's graphics quality level, an index the game's quality asset chooses. The game sets
// it without the expensive changes (no resources are rebuilt when it changes); a renderer reads it
// when it next builds its frame resources.
#include "engine/runtime/Engine.h"

namespace Ember {

class QualitySettings : public EngineModule {
 public:
  explicit QualitySettings(Engine&) {}

  int Level() const { return level_; }
  void SetLevel(int level) { level_ = level; }

 private:
  int level_ = 0;
};

}  // namespace Ember
