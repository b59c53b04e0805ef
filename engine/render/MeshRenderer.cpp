/*
 * Works out what a renderer draws: its material, final colour, transparency and world box. The
 * material is looked up through MaterialLibrary on first need and cached with the name it was
 * resolved for; the colour and transparency queries go through that cache. While enabled, the
 * component sits in the RenderWorld's list of mesh renderers.
 */
#include "engine/render/MeshRenderer.h"

#include <fmt/format.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Matrix.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBounds.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Engine.h"

namespace Ember {

void MeshRenderer::Fields(FieldList<MeshRenderer>& f) {
  f.Add("mesh", &MeshRenderer::mesh);
  f.Add("vertices", &MeshRenderer::vertices);
  f.Add("material", &MeshRenderer::materialName_);
  f.Add("overrideColor", &MeshRenderer::overrideColor_);
  f.Add("color", &MeshRenderer::color_);
  f.Add("alpha", &MeshRenderer::alpha_);
}

void MeshRenderer::SetConvex(std::vector<Vec3> localVertices) {
  mesh = PrimitiveMesh::Convex;
  vertices = std::move(localVertices);
}

void MeshRenderer::SetMaterial(std::string_view name) { materialName_ = std::string(name); }

const Material& MeshRenderer::GetMaterial() const {
  // An empty name equals the initial resolvedName_, so the null test is what triggers its first
  // lookup.
  if (!material_ || resolvedName_ != materialName_) {
    const std::string requester = fmt::format("\"{}\" MeshRenderer field \"material\"", GetGameObject().Path());
    material_ = &GetEngine().GetModule<MaterialLibrary>().Get(materialName_, requester);
    resolvedName_ = materialName_;
  }
  return *material_;
}

void MeshRenderer::SetColor(Color c) {
  overrideColor_ = true;
  color_ = c;
}

Color MeshRenderer::EffectiveColor() const {
  Color c = overrideColor_ ? color_ : GetMaterial().color;
  // Content can fill alpha_ without SetAlpha, hence the clamp here. A colour alpha of 0.5 with
  // alpha_ at 0.5 gives 0.25.
  c.a *= Clamp01(alpha_);
  return c;
}

// A material marked transparent stays so even under an opaque override colour.
bool MeshRenderer::IsTransparent() const { return GetMaterial().transparent || EffectiveColor().a < 1; }

Bounds MeshRenderer::WorldBounds() const {
  const Transform& t = GetTransform();
  const Matrix4 toWorld = Matrix4::Trs(t.Position(), t.Rotation(), t.LossyScale());
  if (mesh == PrimitiveMesh::Convex && !vertices.empty()) {
    // The vertices themselves give a tighter box than the corners of the local one.
    Bounds b = PointBounds(toWorld.MultiplyPoint3x4(vertices.front()));
    for (Vec3 v : vertices) b.Encapsulate(toWorld.MultiplyPoint3x4(v));
    return b;
  }
  // A convex piece without vertices also comes here, with a point at the origin as its local box.
  return TransformBounds(LocalBounds(), toWorld);
}

void MeshRenderer::OnEnable() { GetEngine().GetModule<RenderWorld>().MeshRenderers().Add(*this); }
void MeshRenderer::OnDisable() { GetEngine().GetModule<RenderWorld>().MeshRenderers().Remove(*this); }

}  // namespace Ember
