#pragma once
// Turns the trigger callbacks of its object's colliders into listener lists, filtered by the
// layer of the collider that enters or leaves. Placed in scenes; whoever owns the reaction adds
// its listener in code.
//
// Content fields: layerMask (bit n for layer n; 0 lets nothing through).
#include <cstdint>

#include "engine/object/Component.h"
#include "engine/ui/UiEvent.h"

namespace Ember {
class Collider;
template <typename T>
class FieldList;
}  // namespace Ember

namespace Vesmark {

class ColliderTriggerEventReceiver : public Ember::Component {
  EMBER_COMPONENT(ColliderTriggerEventReceiver)
 public:
  static void Fields(Ember::FieldList<ColliderTriggerEventReceiver>& f);

  std::uint32_t layerMask = 0;
  // Each receives the other collider.
  Ember::UiEvent<Ember::Collider&> onTriggerEnter;
  Ember::UiEvent<Ember::Collider&> onTriggerExit;

  void OnTriggerEnter(Ember::Collider& other) override;
  void OnTriggerExit(Ember::Collider& other) override;
};

}  // namespace Vesmark
