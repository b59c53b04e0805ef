/*
 * Fills a registry with the engine's authored component types, ObjectPool directly and the rest
 * through one function per module; it has to run before parsing documents that use these types,
 * since the parser rejects component names the registry cannot find.
 */
#include "engine/content/EngineComponents.h"

#include "engine/audio/AudioComponents.h"
#include "engine/console/DeveloperConsole.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/PresentationComponents.h"
#include "engine/ui/UiComponents.h"

namespace Ember {

void RegisterEngineComponents(ComponentRegistry& registry) {
  // Engine components that content documents may name: each module lists its own.
  registry.Register<ObjectPool>();
  RegisterPhysicsComponents(registry);
  RegisterNavigationComponents(registry);
  RegisterPresentationComponents(registry);
  RegisterAudioComponents(registry);
  RegisterUiComponents(registry);
  RegisterConsoleComponents(registry);
}

}  // namespace Ember
