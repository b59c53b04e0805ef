/*
 * Adds just the render component types to the caller's registry, a subset of what
 * RegisterPresentationComponents adds, for a registry that needs no tracks, cameras or animation.
 */
#include "engine/render/RenderComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"

namespace Ember {

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Register<MeshRenderer>();
  registry.Register<LineRenderer>();
  registry.Register<ParticleSystem>();
  registry.Register<Light>();
  registry.Register<Outline>();
}

}  // namespace Ember
