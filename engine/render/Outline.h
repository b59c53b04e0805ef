#pragma once
// An outline drawn around the renderers of its object and its children (selection, a target
// lock). Switch it with the component's enabled flag.
//
// Content fields: color, width (pixels).
#include "engine/core/Math.h"
#include "engine/object/Component.h"

namespace Ember {

template <typename T>
class FieldList;

class Outline : public Component {
  EMBER_COMPONENT(Outline)

 public:
  static void Fields(FieldList<Outline>& f);

  Color color{1, 0.55f, 0, 1};
  float width = 4;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Ember
