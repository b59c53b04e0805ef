#pragma once
// Registration of the UI kit's components (pages, buttons, switches, pager, tips, popups and the
// small widgets) with the content loader.
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterUIKitComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
