/*
 * Makes one Register call per component type; a new camera component needs its own line here to
 * join them.
 */
#include "engine/camera/CameraComponents.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Impulse.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/ComponentRegistry.h"

namespace Ember {

void RegisterCameraComponents(ComponentRegistry& registry) {
  registry.Register<Camera>();
  registry.Register<VirtualCamera>();
  registry.Register<ImpulseSource>();
  registry.Register<ImpulseListener>();
}

}  // namespace Ember
