/*
 * Fills the registry it is given by passing it to ten module functions in turn, and keeps no type
 * list or state of its own. A new component type in one of these modules goes into that module's
 * function; only a new module needs an include and a call here.
 */
#include "engine/EngineComponents.h"

#include "engine/animation/AnimationComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/camera/CameraComponents.h"
#include "engine/console/ConsoleComponents.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/pool/PoolComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/track/TrackComponents.h"
#include "engine/ui/UiComponents.h"

namespace Ember {

// Bottom layer first; the order has no other meaning, since each type belongs to one module.
void RegisterEngineComponents(ComponentRegistry& registry) {
  RegisterPoolComponents(registry);
  RegisterConsoleComponents(registry);
  RegisterPhysicsComponents(registry);
  RegisterTrackComponents(registry);
  RegisterNavigationComponents(registry);
  RegisterCameraComponents(registry);
  RegisterAnimationComponents(registry);
  RegisterRenderComponents(registry);
  RegisterUiComponents(registry);
  RegisterAudioComponents(registry);
}

}  // namespace Ember
