/*
 * Hands the device component types to the given registry, one Register call each. The component
 * headers are included here, so callers need no more than the forward-declared registry.
 */
#include "game/foundation/device/DeviceComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/foundation/device/CameraManager.h"
#include "game/foundation/device/HapticManager.h"
#include "game/foundation/device/InputManager.h"
#include "game/foundation/device/PostProcessVolume.h"
#include "game/foundation/device/TimeManager.h"

namespace Vesmark {

void RegisterDeviceComponents(Ember::ComponentRegistry& registry) {
  registry.Register<HapticManager>();
  registry.Register<InputManager>();
  registry.Register<CameraManager>();
  registry.Register<TimeManager>();
  registry.Register<PostProcessVolume>();
}

}  // namespace Vesmark
