#pragma once
// Registration of this module's component with the content loader: DataManager, the data service
// that the resource "SYS Data Manager" carries.
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterSaveComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
