/*
 * Registers the effect components with the given registry. Of the curve family just the four
 * concrete types are listed, not their shared base FXCurveBase, which carries no EMBER_COMPONENT
 * mark.
 */
#include "game/foundation/fx/FXComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/foundation/fx/FXCurves.h"
#include "game/foundation/fx/FXLineRendererCircle.h"
#include "game/foundation/fx/FXMoveTo.h"
#include "game/foundation/fx/FXUtils.h"

namespace Vesmark {

void RegisterFXComponents(Ember::ComponentRegistry& registry) {
  registry.Register<FXUtils>();
  registry.Register<FXAlphaCurve>();
  registry.Register<FXIntensityCurve>();
  registry.Register<FXRotationCurve>();
  registry.Register<FXScaleCurve>();
  registry.Register<FXLineRendererCircle>();
  registry.Register<FXMoveTo>();
}

}  // namespace Vesmark
