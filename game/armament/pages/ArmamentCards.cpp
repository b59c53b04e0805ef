/*
 * Draws the armament, fragment and vehicle cards and links a slot's object to the cards it
 * carries. An update hands an armament card its data with an index and an inventory; the card
 * keeps these two, fills the widgets it has and asks the EquipmentManager whether to show the
 * better-item badge. On release after a short press it passes the same index and inventory back to
 * the manager to open the detail popup. Such a card therefore has to be updated again when its
 * list is reordered, or a tap would open another entry.
 */
#include "game/armament/pages/ArmamentCards.h"

#include <fmt/format.h>

#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/armament/EquipmentManager.h"
#include "game/core/config/EquipData.h"
#include "game/core/config/FragmentData.h"
#include "game/core/config/WeaponData.h"
#include "game/core/hub/GameManager.h"
#include "game/core/save/DataManager.h"
#include "game/foundation/ui/UIArmamentStars.h"
#include "game/foundation/ui/UIButton.h"

namespace Vesmark {

// ---- the holder -----------------------------------------------------------------------------------

void SlotHolder::Fields(Ember::FieldList<SlotHolder>& f) {
  f.Add("inventoryType", &SlotHolder::inventoryType)
      .Add("slotID", &SlotHolder::slotID)
      .Add("isWeapon", &SlotHolder::isWeapon)
      .Add("weaponItemUI", &SlotHolder::weaponItemUI)
      .Add("equipItemUI", &SlotHolder::equipItemUI)
      .Add("slotType", &SlotHolder::slotType)
      .Add("isUnlock", &SlotHolder::isUnlock);
}

void SlotHolder::UpdateSlotHolder(ArmamentSlotType type, bool unlock) {
  slotType = type;
  isUnlock = unlock;
}

// The holder passes on its own inventoryType, so the card can later tell the manager which list
// its index belongs to.
void SlotHolder::UpdateWeaponItemUI(const PlayerWeaponData& weapon, int index) {
  if (UIWeaponItem* card = weaponItemUI.Get()) card->UpdateItemUI(weapon, index, inventoryType);
}

void SlotHolder::UpdateEquipItemUI(const PlayerEquipData& equipment, int index) {
  if (UIEquipItem* card = equipItemUI.Get()) card->UpdateItemUI(equipment, index, inventoryType);
}

// Walks up from the object itself, so a hit on some child picture of a slot still finds its
// holder. A null object or a chain without a holder gives nullptr.
SlotHolder* SlotHolder::Of(Ember::GameObject* object) {
  for (Ember::GameObject* o = object; o; o = o->Parent())
    if (auto* holder = o->GetComponent<SlotHolder>()) return holder;
  return nullptr;
}

// ---- the armament cards ---------------------------------------------------------------------------

void ArmamentCard::Start() {
  UIButton* button = showDetailBTN.Get();
  if (!button) return;
  button->PointerLongPress.AddListener(*this, [this] { inLongPress = true; });
  button->PointerUp.AddListener(*this, [this] {
    // A press held into a long press was the start of a drag, not a tap.
    const bool wasLong = inLongPress;
    // Cleared at the release, before the test, so the next press starts as a tap again.
    inLongPress = false;
    if (wasLong) return;
    if (EquipmentManager* manager = FindEquipmentManager()) OpenDetail(*manager);
  });
}

void ArmamentCard::Show(const std::string& picture, const std::string& name, int stars, const std::string& tag,
                        ItemRarity rarity, bool badge) {
  if (Ember::Image* image = itemProfileIMG.Get()) image->SetSprite(picture);
  if (Ember::Label* label = itemNameTMP.Get()) label->SetText(name);
  if (UIArmamentStars* row = starList.Get()) {
    row->InitStar();
    row->StarCount(stars);
  }
  if (Ember::Image* image = itemTypeTagIMG.Get()) image->SetSprite(tag);
  if (Ember::Image* bg = itemSlotBgIMG.Get()) bg->color = GameManager::GetRarityColor(rarity);
  // Set in both directions, because a reused card may still show the badge of its previous item.
  if (Ember::GameObject* tip = highValueTip.Get()) tip->SetActive(badge);
}

void UIWeaponItem::Fields(Ember::FieldList<UIWeaponItem>& f) { AddCardFields(f); }

void UIWeaponItem::UpdateItemUI(const PlayerWeaponData& weapon, int i, InventoryType where) {
  // Stored before the null test, so an empty slot's card also knows its place; its pictures are
  // left as they were.
  index = i;
  inventoryType = where;
  const WeaponData* d = weapon.weaponData;
  if (!d) return;
  slotType = EquipmentManager::GetArmamentSlotType(d->weaponSlotType);
  const EquipmentManager* manager = FindEquipmentManager();
  // Mounted weapons get no badge, since the comparison runs against the weapons on the vehicle
  // itself; without a manager the badge stays off.
  const bool badge =
      where != InventoryType::载具 && manager && manager->GetIsMoreValue(d->weaponSlotType, d->weaponRarity);
  Show(d->imageSprite, d->weaponName, weapon.weaponStarLv,
       EntryOrEmpty(DataManager::PrefabCategory().weaponTypeIconList, ToInt(d->weaponSlotType)), d->weaponRarity,
       badge);
}

void UIWeaponItem::OpenDetail(EquipmentManager& manager) { manager.OnClickShowWeaponDetailPopup(inventoryType, index); }

void UIEquipItem::Fields(Ember::FieldList<UIEquipItem>& f) { AddCardFields(f); }

void UIEquipItem::UpdateItemUI(const PlayerEquipData& equipment, int i, InventoryType where) {
  index = i;
  inventoryType = where;
  const EquipData* d = equipment.equipmentData;
  if (!d) return;
  const EquipmentManager* manager = FindEquipmentManager();
  const bool badge = where != InventoryType::载具 && manager && manager->GetIsMoreValue(d->equipType, d->equipRarity);
  // The star row shows the rarity level here, where a weapon shows the stars derived from its
  // lines.
  Show(d->imageSprite, d->equipName, equipment.rarityUpgradeLv,
       EntryOrEmpty(DataManager::PrefabCategory().equipTypeIconList, ToInt(d->equipType)), d->equipRarity, badge);
}

void UIEquipItem::OpenDetail(EquipmentManager& manager) { manager.OnClickShowEquipDetailPopup(inventoryType, index); }

// ---- fragments and vehicles -----------------------------------------------------------------------

void UIFragmentItem::Fields(Ember::FieldList<UIFragmentItem>& f) {
  f.Add("itemProfileIMG", &UIFragmentItem::itemProfileIMG)
      .Add("itemNameTMP", &UIFragmentItem::itemNameTMP)
      .Add("itemCountTMP", &UIFragmentItem::itemCountTMP)
      .Add("showDetailBTN", &UIFragmentItem::showDetailBTN)
      .Add("detailPopupPos", &UIFragmentItem::detailPopupPos)
      .Add("itemSlotBgIMG", &UIFragmentItem::itemSlotBgIMG);
}

void UIFragmentItem::UpdateItemUI(const PlayerFragmentData& stack) {
  if (Ember::Image* bg = itemSlotBgIMG.Get()) bg->color = GameManager::GetRarityColor(ItemRarity::普通);
  // Without fragment data the picture, name and type keep their earlier values, while the count
  // below is still written, as in "X12".
  if (const FragmentData* d = stack.fragmentData) {
    fragmentType = d->fragmentType;
    if (Ember::Image* image = itemProfileIMG.Get()) image->SetSprite(d->fragmentSprite);
    if (Ember::Label* label = itemNameTMP.Get()) label->SetText(d->fragmentName);
  }
  if (Ember::Label* label = itemCountTMP.Get()) label->SetText(fmt::format("X{}", stack.fragmentCount));
}

void UIFragmentItem::Start() {
  if (UIButton* button = showDetailBTN.Get()) {
    button->PointerClick.AddListener(*this, [this] {
      // Manager and fragmentType are read at the click, so a card refilled since Start reports its
      // present fragment.
      EquipmentManager* manager = FindEquipmentManager();
      if (!manager) return;
      // The popup opens at the marker object if one is set, otherwise at the card.
      const Ember::GameObject* at = detailPopupPos.Get();
      manager->OnClickShowFragmentInfo(fragmentType, (at ? *at : GetGameObject()).GetTransform().Position());
    });
  }
}

void UIVehicleItem::Fields(Ember::FieldList<UIVehicleItem>& f) {
  f.Add("vehicleProfileIMG", &UIVehicleItem::vehicleProfileIMG);
}

void UIVehicleItem::UpdateUI(const std::string& picture) {
  if (Ember::Image* image = vehicleProfileIMG.Get()) image->SetSprite(picture);
}

}  // namespace Vesmark
