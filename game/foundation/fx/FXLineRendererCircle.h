#pragma once
// A ring drawn by the object's line renderer: `vertexCount` points on a circle of `radius` in the
// object's horizontal plane, closed, in the object's local space, `lineWidth` wide. Built when
// the component is enabled and again whenever one of its three values is written.
//
// Content fields: vertexCount, lineWidth, radius.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Ember {
template <typename T>
class FieldList;
class LineRenderer;
}  // namespace Ember

namespace Vesmark {

class FXLineRendererCircle : public Ember::Component {
  EMBER_COMPONENT(FXLineRendererCircle)
 public:
  static void Fields(Ember::FieldList<FXLineRendererCircle>& f);

  int vertexCount = 40;
  float lineWidth = 0.2f;
  float radius = 2;
  Ember::Ref<Ember::LineRenderer> lineRenderer;  // found on the object when first needed

  int VertexCount() const { return vertexCount; }
  void SetVertexCount(int count);
  float LineWitdh() const { return lineWidth; }
  void SetLineWitdh(float width);
  float Radius() const { return radius; }
  void SetRadius(float r);

  // Rewrites the line renderer's width and points; nothing without a line renderer.
  void Rebuild();

  void OnEnable() override;

 private:
  Ember::LineRenderer* Line();
};

}  // namespace Vesmark
