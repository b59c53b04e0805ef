#pragma once
// A light: directional (sun-like, along the object's forward) or a point light with a range.
//
// Content fields: type (0 directional, 1 point), color, intensity, range.
#include "engine/core/Math.h"
#include "engine/object/Component.h"

namespace Ember {

template <typename T>
class FieldList;

enum class LightType { Directional = 0, Point = 1 };

class Light : public Component {
  EMBER_COMPONENT(Light)

 public:
  static void Fields(FieldList<Light>& f);

  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1;
  float range = 10;

  // Where a directional light shines, in world space.
  Vec3 Direction() const;
  // Whether a point light reaches a world point (a directional light reaches everything).
  bool Reaches(Vec3 worldPoint) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Ember
