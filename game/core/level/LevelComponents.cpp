/*
 * Makes the campaign's component types known to the content registry through one function, which
 * has to be called with that registry before content naming them is loaded; a new type needs an
 * include and a line here.
 */
#include "game/core/level/LevelComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/core/level/BattlePage.h"
#include "game/core/level/DailyTaskPage.h"
#include "game/core/level/LevelManager.h"
#include "game/core/level/SettingPage.h"
#include "game/core/level/TestSelectLvPage.h"
#include "game/core/level/UIOptions.h"

namespace Vesmark {

void RegisterLevelComponents(Ember::ComponentRegistry& registry) {
  registry.Register<BattlePage>();
  registry.Register<DailyTaskPage>();
  registry.Register<LevelManager>();
  registry.Register<SettingPage>();
  registry.Register<TestSelectLvPage>();
  registry.Register<UIChapterScroll>();
  registry.Register<UIOptions>();
}

}  // namespace Vesmark
