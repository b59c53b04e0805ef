#pragma once
// Registration of the campaign's components with the content loader: so far the battle tab's empty
// daily-task holder (DailyTaskPage) and the settings page's controls set from the save (UIOptions).
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterLevelComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
