#pragma once
// Dragging an armament card: the card leaves its holder for the page's drag layer, follows the
// finger, lights the vehicle slots that can take it, and on release the drop decides what happens
// (mount from the warehouse, swap two vehicle weapons, unequip onto a "DisassembleArmament"
// target, or a tip saying why not). Whatever happened, the card then snaps back into its own
// holder; the operation that changed the inventory redraws the page. While the card flies it
// lets the pointer through, so the drop sees what lies under the finger, not the card itself.
// The four drag operations of the equipment manager are called from here only.
#include <string_view>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace Ember {
class RectTransform;
}

namespace Vesmark {

class EquipmentManager;
class EquipPage;
class SlotHolder;

inline constexpr std::string_view kDisassembleTag = "DisassembleArmament";

class DragItem : public Ember::Component,
                 public Ember::IBeginDragHandler,
                 public Ember::IDragHandler,
                 public Ember::IEndDragHandler {
  EMBER_COMPONENT(DragItem)
 public:
  static void Fields(Ember::FieldList<DragItem>& f) { f.Add("isInteract", &DragItem::isInteract); }

  bool isInteract = true;  // the tutorial's lock
  Ember::Ref<SlotHolder> currentSlot;
  Ember::Ref<SlotHolder> targetSlot;
  Ember::Vec2 rectOffMax;
  Ember::Vec2 rectOffMin;
  Ember::Ref<Ember::RectTransform> rectTransform;

  void Awake() override;
  void OnBeginDrag(Ember::PointerEventData& e) override;
  void OnDrag(Ember::PointerEventData& e) override;
  void OnEndDrag(Ember::PointerEventData& e) override;

  // The drop at screen point `point` onto `under` (the object under the finger, none for empty
  // space): what the release decides, without the snap back.
  void Drop(Ember::Vec2 point, Ember::GameObject* under);

 private:
  void DropOnSlot(EquipmentManager& manager, SlotHolder& target);
  void SnapBack();
  void SetBlocksPointer(bool blocks);
  EquipPage* Page() const;
  Ember::Ref<Ember::GameObject> originalParent_;
  bool dragging_ = false;
};

}  // namespace Vesmark
