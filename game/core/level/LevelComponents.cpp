#include "game/core/level/LevelComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/core/level/DailyTaskPage.h"

namespace Vesmark {

void RegisterLevelComponents(Ember::ComponentRegistry& registry) { registry.Register<DailyTaskPage>(); }

}  // namespace Vesmark
