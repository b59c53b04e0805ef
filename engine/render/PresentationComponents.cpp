/*
 * Adds the component types for tracks, cameras, animation and rendering to the caller's registry,
 * one Register call per type, and keeps no state of its own.
 */
#include "engine/render/PresentationComponents.h"

#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Impulse.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/track/SplineFollower.h"
#include "engine/track/SplinePath.h"

namespace Ember {

void RegisterPresentationComponents(ComponentRegistry& registry) {
  registry.Register<SplinePath>();
  registry.Register<SplineFollower>();
  registry.Register<Camera>();
  registry.Register<VirtualCamera>();
  registry.Register<ImpulseSource>();
  registry.Register<ImpulseListener>();
  registry.Register<Animator>();
  // These last five types are the same ones RegisterRenderComponents adds, so a new render
  // component belongs in both lists if either entry point is to cover it.
  registry.Register<MeshRenderer>();
  registry.Register<LineRenderer>();
  registry.Register<ParticleSystem>();
  registry.Register<Light>();
  registry.Register<Outline>();
}

}  // namespace Ember
