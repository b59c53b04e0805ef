#pragma once
// Registration of the campaign's components with the content loader: so far the battle tab's empty
// daily-task holder (DailyTaskPage).
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterLevelComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
