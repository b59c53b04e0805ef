#pragma once
// Registration of the device services' components (HapticManager, InputManager, CameraManager,
// TimeManager) for content documents; the app calls it at start-up with the other registrations.
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterDeviceComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
