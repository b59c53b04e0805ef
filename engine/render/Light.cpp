/*
 * Binds a light's content fields, answers direction and reach queries from its transform, and
 * keeps it in the render world's light list from OnEnable to OnDisable.
 */
#include "engine/render/Light.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Engine.h"

namespace Ember {

void Light::Fields(FieldList<Light>& f) {
  f.Add("type", &Light::type);
  f.Add("color", &Light::color);
  f.Add("intensity", &Light::intensity);
  f.Add("range", &Light::range);
}

Vec3 Light::Direction() const { return GetTransform().Forward(); }

bool Light::Reaches(Vec3 worldPoint) const {
  if (type == LightType::Directional) return true;
  // Squared lengths avoid a root; the edge counts as reached: range 10 accepts 100 <= 100.
  return (worldPoint - GetTransform().Position()).SqrLength() <= range * range;
}

void Light::OnEnable() { GetEngine().GetModule<RenderWorld>().Lights().Add(*this); }
void Light::OnDisable() { GetEngine().GetModule<RenderWorld>().Lights().Remove(*this); }

}  // namespace Ember
