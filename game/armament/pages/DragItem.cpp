/*
 * Moves an armament card with the pointer and turns its release into an inventory operation or a
 * tip. Starting a drag saves the card's place and hands the card to the page's drag layer; the
 * release settles the drop first and then restores the card. dragging_ is set only once the
 * starting checks pass, and the move and release handlers do nothing without it. EquipmentManager
 * changes the inventory, while EquipPage shows the highlights and the unequip area.
 */
#include "game/armament/pages/DragItem.h"

#include "engine/object/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/armament/EquipmentManager.h"
#include "game/armament/pages/ArmamentCards.h"
#include "game/armament/pages/EquipPage.h"
#include "game/core/save/DataManager.h"
#include "game/core/ui-root/UIGame.h"

namespace Vesmark {

namespace {

void Tip(const std::string& text) {
  if (UIGame* root = UIGame::Instance()) root->PopInfoTip(text);
}

}  // namespace

void DragItem::Awake() {
  currentSlot = SlotHolder::Of(&GetGameObject());
  rectTransform = GetGameObject().GetComponent<Ember::RectTransform>();
}

// Looked up anew on each call because the card changes parents during a drag; its holder and the
// drag layer must both lie under the page.
EquipPage* DragItem::Page() const { return EquipPage::Of(GetGameObject().Parent()); }

void DragItem::SetBlocksPointer(bool blocks) {
  auto* group = GetGameObject().GetComponent<Ember::CanvasGroup>();
  // A card with no group already catches the pointer, so a group is added only when the card first
  // has to let it through.
  if (!group && blocks) return;
  if (!group) group = GetGameObject().AddComponent<Ember::CanvasGroup>();
  group->blocksRaycasts = blocks;
}

void DragItem::OnBeginDrag(Ember::PointerEventData&) {
  if (!isInteract) return;
  EquipPage* page = Page();
  Ember::RectTransform* rect = rectTransform.Get();
  SlotHolder* holder = currentSlot.Get();
  if (!page || !rect || !holder) return;
  dragging_ = true;
  page->ToggleDisassembleArea(true);
  // Saved before the reparenting below, since offsets are relative to the parent the card is about
  // to leave.
  rectOffMax = rect->OffsetMax();
  rectOffMin = rect->OffsetMin();
  originalParent_ = GetGameObject().Parent();
  if (EquipmentManager* manager = FindEquipmentManager()) {
    manager->currentDragData.originalHolder = holder;
    manager->currentDragData.originalParent = originalParent_;
  }
  if (Ember::RectTransform* layer = page->dragPage.Get())
    GetGameObject().GetTransform().SetParent(&layer->GetGameObject().GetTransform(), true);
  SetBlocksPointer(false);
  if (holder->isWeapon) {
    const UIWeaponItem* card = GetGameObject().GetComponent<UIWeaponItem>();
    page->ShowCanEquipWeaponSlot(holder->inventoryType, card ? card->slotType : holder->slotType, holder->slotType);
  } else {
    page->ShowCanEquipEquipSlot(holder->slotType);
  }
}

void DragItem::OnDrag(Ember::PointerEventData& e) {
  if (!isInteract || !dragging_) return;
  EquipPage* page = Page();
  Ember::RectTransform* layer = page ? page->dragPage.Get() : nullptr;
  Ember::RectTransform* rect = rectTransform.Get();
  if (!layer || !rect) return;
  UIGame* root = UIGame::Instance();
  Ember::Vec2 local;
  if (root) {
    local = root->ScreenToUiCameraLocalPos(e.position, *layer);
  } else {
    Ember::RectTransformUtility::ScreenPointToLocalPointInRectangle(*layer, e.position, local);
  }
  rect->SetAnchoredPosition(local);
}

void DragItem::OnEndDrag(Ember::PointerEventData& e) {
  if (!isInteract || !dragging_) return;
  Drop(e.position, e.pointerCurrentRaycast.gameObject.Get());
  SnapBack();
}

void DragItem::Drop(Ember::Vec2 point, Ember::GameObject* under) {
  EquipPage* page = Page();
  SlotHolder* origin = currentSlot.Get();
  EquipmentManager* manager = FindEquipmentManager();
  if (!page || !origin || !manager) return;
  // The rectangles only tell that the point is over some vehicle slot; which one comes from the
  // object under the finger. With no holder there, or the card's own, control goes on to the
  // unequip check.
  if (page->CheckInWeaponSlotUI(point) || page->CheckInEquipSlotUI(point)) {
    targetSlot = SlotHolder::Of(under);
    SlotHolder* target = targetSlot.Get();
    if (target && target != origin) {
      DropOnSlot(*manager, *target);
      return;
    }
  }
  if (origin->inventoryType == InventoryType::载具 && under && under->CompareTag(kDisassembleTag))
    manager->DisassembleDragArmament(origin->isWeapon, origin->slotID);
}

void DragItem::DropOnSlot(EquipmentManager& manager, SlotHolder& target) {
  SlotHolder& origin = *currentSlot.Get();
  const PrefabCategory& texts = DataManager::PrefabCategory();
  const bool fromVehicle = origin.inventoryType == InventoryType::载具;
  if (target.inventoryType != origin.inventoryType) {
    // The lock is tested before kind, type and size, so a locked slot gives the lock tip even when
    // the card would not fit it either.
    if (!target.isUnlock || !origin.isUnlock) return Tip(texts.slotLockTip);
    if (target.isWeapon != origin.isWeapon) return Tip(texts.slotNoMatchTip);
    if (!origin.isWeapon) {
      if (target.slotType != origin.slotType) return Tip(texts.equipSlotNoMatchTip);
      const UIEquipItem* targetCard = target.equipItemUI.Get();
      const UIEquipItem* dragged = GetGameObject().GetComponent<UIEquipItem>();
      if (fromVehicle) {
        if (targetCard) manager.SwapEquip(targetCard->index, origin.slotID);
      } else if (dragged) {
        manager.SwapEquip(dragged->index, target.slotID);
      }
      return;
    }
    if (fromVehicle) return;  // a vehicle weapon dropped on a warehouse card
    const UIWeaponItem* dragged = GetGameObject().GetComponent<UIWeaponItem>();
    if (!dragged) return;
    // A weapon fits a slot of its own size or larger: size value 2 mounts in slot 2 or 3, while
    // slot 1 gives the tip.
    if (ToInt(target.slotType) >= ToInt(dragged->slotType)) {
      manager.SwapWeapon(dragged->index, target.slotID);
    } else {
      Tip(texts.weaponSlotNoMatchTip);
    }
    return;
  }
  // Both holders are in the same inventory here. Two warehouse cards change nothing; on the
  // vehicle only weapons trade places, so equipment dropped on equipment gets the no-match tip.
  if (origin.inventoryType == InventoryType::载具) {
    if (!target.isUnlock || !origin.isUnlock) return Tip(texts.slotLockTip);
    if (!target.isWeapon || !origin.isWeapon) return Tip(texts.slotNoMatchTip);
    manager.SwapWeaponInVehicle(origin.slotID, target.slotID);
  }
}

void DragItem::SnapBack() {
  dragging_ = false;
  // The parent comes back first, so the saved offsets are applied against the parent they were
  // read from.
  if (Ember::GameObject* parent = originalParent_.Get())
    GetGameObject().GetTransform().SetParent(&parent->GetTransform(), true);
  if (Ember::RectTransform* rect = rectTransform.Get()) {
    rect->SetOffsetMax(rectOffMax);
    rect->SetOffsetMin(rectOffMin);
  }
  SetBlocksPointer(true);
  if (EquipPage* page = Page()) {
    page->ToggleDisassembleArea(false);
    page->CloseAllSlotHighlight();
  }
}

}  // namespace Vesmark
