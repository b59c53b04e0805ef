#pragma once
// Registers the camera components (Camera, VirtualCamera, the impulse source and listener) for
// content documents.
namespace Ember {

class ComponentRegistry;

void RegisterCameraComponents(ComponentRegistry& registry);

}  // namespace Ember
