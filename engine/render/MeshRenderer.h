#pragma once
// Draws a primitive or convex mesh with a named material (see Material.h). A per-renderer colour
// and alpha (the property block) override the material's without touching the shared material:
// a hit flash or a fade-out changes this renderer only. The property block belongs to the
// renderer, not to the material: it stays when SetMaterial changes the material, so code that
// swaps materials to show a state (hidden, hit, normal) clears it when the new state should look
// exactly as its material says. Switch drawing with the component's enabled flag.
//
// Content fields: mesh (0 box, 1 sphere, 2 capsule, 3 cylinder, 4 plane, 5 convex), vertices
// (local points of a convex piece), material (name), overrideColor and color, alpha.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/render/Mesh.h"

namespace Ember {

template <typename T>
class FieldList;
struct Material;

class MeshRenderer : public Component {
  EMBER_COMPONENT(MeshRenderer)

 public:
  static void Fields(FieldList<MeshRenderer>& f);

  PrimitiveMesh mesh = PrimitiveMesh::Box;
  std::vector<Vec3> vertices;

  void SetMesh(PrimitiveMesh m) { mesh = m; }
  // A convex piece through these local vertices.
  void SetConvex(std::vector<Vec3> localVertices);

  const std::string& MaterialName() const { return materialName_; }
  void SetMaterial(std::string_view name);
  // The resolved material (the default one when the name does not resolve).
  const Material& GetMaterial() const;

  // The property block.
  void SetColor(Color c);
  void ClearColor() { overrideColor_ = false; }
  bool HasColorOverride() const { return overrideColor_; }
  // Multiplies the alpha of whichever colour applies; 1 leaves it.
  void SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }
  float Alpha() const { return alpha_; }
  void ClearPropertyBlock() {
    overrideColor_ = false;
    alpha_ = 1;
  }
  // The colour to draw with: the override or the material's, alpha multiplied in.
  Color EffectiveColor() const;
  bool IsTransparent() const;

  Bounds LocalBounds() const { return LocalMeshBounds(mesh, vertices); }
  Bounds WorldBounds() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string materialName_;
  // Resolved on first use (the library owns it); authored names arrive by field, behind
  // SetMaterial's back, so the name it was resolved for is kept to compare.
  mutable const Material* material_ = nullptr;
  mutable std::string resolvedName_;
  bool overrideColor_ = false;
  Color color_ = Color::White();
  float alpha_ = 1;
};

}  // namespace Ember
