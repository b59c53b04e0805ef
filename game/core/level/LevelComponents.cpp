#include "game/core/level/LevelComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/core/level/DailyTaskPage.h"
#include "game/core/level/UIOptions.h"

namespace Vesmark {

void RegisterLevelComponents(Ember::ComponentRegistry& registry) {
  registry.Register<DailyTaskPage>();
  registry.Register<UIOptions>();
}

}  // namespace Vesmark
