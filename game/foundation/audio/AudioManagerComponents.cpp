/*
 * Makes both audio component types known to the registry; the manager's template and its unit
 * template depend on them.
 */
#include "game/foundation/audio/AudioManagerComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/foundation/audio/AudioManager.h"
#include "game/foundation/audio/AudioUnit.h"

namespace Vesmark {

void RegisterAudioManagerComponents(Ember::ComponentRegistry& registry) {
  registry.Register<AudioManager>();
  registry.Register<AudioUnit>();
}

}  // namespace Vesmark
