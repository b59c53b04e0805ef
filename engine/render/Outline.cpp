/*
 * Publishes the outline's colour and width as content fields and keeps the component in the
 * RenderWorld's outline list while it is enabled.
 */
#include "engine/render/Outline.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Engine.h"

namespace Ember {

void Outline::Fields(FieldList<Outline>& f) {
  f.Add("color", &Outline::color);
  f.Add("width", &Outline::width);
}

void Outline::OnEnable() { GetEngine().GetModule<RenderWorld>().Outlines().Add(*this); }
void Outline::OnDisable() { GetEngine().GetModule<RenderWorld>().Outlines().Remove(*this); }

}  // namespace Ember
