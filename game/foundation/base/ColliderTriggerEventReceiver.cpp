/*
 * Passes trigger enter and exit callbacks on to listeners when the other collider's layer is in
 * the mask.
 */
#include "game/foundation/base/ColliderTriggerEventReceiver.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "game/foundation/base/LayerMaskUtils.h"

namespace Vesmark {

void ColliderTriggerEventReceiver::Fields(Ember::FieldList<ColliderTriggerEventReceiver>& f) {
  f.Add("layerMask", &ColliderTriggerEventReceiver::layerMask);
}

void ColliderTriggerEventReceiver::OnTriggerEnter(Ember::Collider& other) {
  // The other collider's layer is tested, not this object's: a mask of 8 (bit 3) passes layer 3
  // alone.
  if (LayerMaskUtils::Includes(layerMask, other.Layer())) onTriggerEnter.Invoke(other);
}

void ColliderTriggerEventReceiver::OnTriggerExit(Ember::Collider& other) {
  if (LayerMaskUtils::Includes(layerMask, other.Layer())) onTriggerExit.Invoke(other);
}

}  // namespace Vesmark
