#pragma once
// Registration of the hub's component (GameManager) with the content loader. The log-in applies its
// settings to the audio and haptics services, whose components their own modules register.
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterHubComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
