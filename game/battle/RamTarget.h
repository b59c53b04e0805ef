#pragma once
// What the player's vehicle does to what it drives into: a building fragment loses its hit points,
// a soldier is thrown about by physics, an enemy target takes the vehicle's speed as damage. Each
// of those units implements its own answer; the vehicle finds it on the object it touched.
#include "engine/core/Math.h"

namespace Vesmark {

class IRamTarget {
 public:
  virtual ~IRamTarget() = default;
  // `damage` is the vehicle's track speed as a whole number; `point` the first contact.
  virtual void OnRammedByPlayer(int damage, Ember::Vec3 point) = 0;
};

// An enemy shell the vehicle touched: a missile explodes at once, other shells do nothing.
class IRamExplodes {
 public:
  virtual ~IRamExplodes() = default;
  virtual void ExplodeOnVehicle() = 0;
};

}  // namespace Vesmark
