#pragma once
// Registration of the device services' components (HapticManager, InputManager, CameraManager,
// TimeManager) and of the post-processing volume the camera manager holds, for content documents.
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterDeviceComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
