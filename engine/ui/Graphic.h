#pragma once
// Something a canvas draws: a colour, a material, whether it takes pointer hits. The colour the
// renderer uses is `color`, times the tint of a selectable's transition, with the alpha of the
// canvas groups above multiplied in (FinalColor).
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/ui/UiTypes.h"

namespace Ember {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  // The authored fields every graphic has; a derived type's Fields calls this first.
  template <typename T>
  static void AddGraphicFields(FieldList<T>& f) {
    f.Add("color", &Graphic::color);
    f.Add("raycastTarget", &Graphic::raycastTarget);
    f.Add("material", &Graphic::material);
  }

  Color color = Color::White();
  bool raycastTarget = true;
  std::string material;  // by name; empty is the default UI material

  // Set by selectables (pressed, disabled ...) and toggles (the check mark shown or not).
  Color Tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }
  // color times the tint, alpha times the canvas groups' alpha.
  Color FinalColor() const;

  RectTransform* GetRectTransform() const;
  // The nearest canvas at or above this object.
  Canvas* GetCanvas() const;
  // For a point inside the box: whether it hits this graphic. Shapes that are not their box
  // override it.
  virtual bool IsRaycastLocationValid(Vec2 screenPoint) const;

  void Awake() override;
  // A graphic's sizes feed layouts (labels by their text, images by their sprite): enabling or
  // disabling one marks its box.
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Marks the box for the next layout, after a change of what the graphic's sizes depend on.
  void MarkLayout() const;

 private:
  Color tint_ = Color::White();
};

}  // namespace Ember
