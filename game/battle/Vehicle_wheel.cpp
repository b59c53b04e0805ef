/*
 * Turns a wheel each frame by its speed times the frame's delta time, so the spin rate doesn't
 * depend on the frame rate.
 */
#include "game/battle/Vehicle_wheel.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/runtime/Engine.h"

namespace Vesmark {

void Vehicle_wheel::Fields(Ember::FieldList<Vehicle_wheel>& f) {
  f.Add("speed", &Vehicle_wheel::speed).Add("isRotate", &Vehicle_wheel::isRotate);
}

void Vehicle_wheel::Update() {
  if (!isRotate) return;
  GetTransform().Rotate({speed * GetEngine().GetTime().DeltaTime(), 0, 0});
}

}  // namespace Vesmark
