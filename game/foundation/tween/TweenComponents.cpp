/*
 * Makes the tween components known to a component registry, one Register call per concrete type.
 * The caller supplies the registry, and nothing is kept here between calls.
 */
#include "game/foundation/tween/TweenComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/foundation/tween/TweenActive.h"
#include "game/foundation/tween/TweenAlpha.h"
#include "game/foundation/tween/TweenAudio.h"
#include "game/foundation/tween/TweenColor.h"
#include "game/foundation/tween/TweenIntensity.h"
#include "game/foundation/tween/TweenMPB.h"
#include "game/foundation/tween/TweenMaterial.h"
#include "game/foundation/tween/TweenOutlineWidth.h"
#include "game/foundation/tween/TweenParticleEmission.h"
#include "game/foundation/tween/TweenPosition.h"
#include "game/foundation/tween/TweenRotation.h"
#include "game/foundation/tween/TweenScale.h"
#include "game/foundation/tween/TweenSize.h"
#include "game/foundation/tween/TweenVolumeWeight.h"

namespace Vesmark {

// TweenAudioValue is left out because it is abstract: Property is pure virtual, so its pitch and
// volume classes are registered instead. A new tween component needs its include above and a line
// here, since declaring the class with EMBER_COMPONENT does not add it to this list.
void RegisterTweenComponents(Ember::ComponentRegistry& registry) {
  registry.Register<TweenActive>();
  registry.Register<TweenAlpha>();
  registry.Register<TweenAudioPitch>();
  registry.Register<TweenAudioVolume>();
  registry.Register<TweenColor>();
  registry.Register<TweenIntensity>();
  registry.Register<TweenMaterial>();
  registry.Register<TweenMPB>();
  registry.Register<TweenOutlineWidth>();
  registry.Register<TweenParticleEmission>();
  registry.Register<TweenPosition>();
  registry.Register<TweenRotation>();
  registry.Register<TweenScale>();
  registry.Register<TweenSize>();
  registry.Register<TweenVolumeWeight>();
}

}  // namespace Vesmark
