#pragma once
// A wheel of the player's vehicle: while it turns, it spins about its local x axis at `speed`
// degrees per second of scaled time. The vehicle sets the speed from its own and switches it.
//
// Content fields: speed, isRotate.
#include "engine/object/Component.h"

namespace Ember {
template <typename T>
class FieldList;
}

namespace Vesmark {

class Vehicle_wheel : public Ember::Component {
  EMBER_COMPONENT(Vehicle_wheel)

 public:
  static void Fields(Ember::FieldList<Vehicle_wheel>& f);

  float speed = 1.5f;
  bool isRotate = true;

  void Update() override;
};

}  // namespace Vesmark
