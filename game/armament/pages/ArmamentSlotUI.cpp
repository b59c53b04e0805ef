/*
 * Draws one vehicle slot, for a weapon or a piece of equipment, and keeps its selection state.
 * Both UpdateUI overloads go through ShowSlot for the lock, icon and holder, then show the card if
 * the record has config data. Selection works only after SwitchSelectToggle has opened select
 * mode, and OnToggle checks the lock and content that UpdateUI stored.
 */
#include "game/armament/pages/ArmamentSlotUI.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/armament/EquipmentManager.h"
#include "game/armament/pages/ArmamentCards.h"

namespace Vesmark {

void ArmamentSlotUI::Fields(Ember::FieldList<ArmamentSlotUI>& f) {
  f.Add("lockGO", &ArmamentSlotUI::lockGO)
      .Add("slotTypeIMG", &ArmamentSlotUI::slotTypeIMG)
      .Add("upgradeTipGO", &ArmamentSlotUI::upgradeTipGO)
      .Add("selectHighlightGO", &ArmamentSlotUI::selectHighlightGO)
      .Add("selectCheckGO", &ArmamentSlotUI::selectCheckGO)
      .Add("slotToggle", &ArmamentSlotUI::slotToggle)
      .Add("slotHolder", &ArmamentSlotUI::slotHolder)
      .Add("inProgressGO", &ArmamentSlotUI::inProgressGO)
      .Add("weaponItemUI", &ArmamentSlotUI::weaponItemUI)
      .Add("equipItemUI", &ArmamentSlotUI::equipItemUI);
}

void ArmamentSlotUI::Awake() {
  if (Ember::Toggle* toggle = slotToggle.Get())
    toggle->onValueChanged.AddListener(*this, [this](bool on) { OnToggle(on); });
}

// A slot that was ticked when its page was hidden comes back unticked.
void ArmamentSlotUI::OnEnable() {
  isSelect = false;
  if (Ember::Toggle* toggle = slotToggle.Get()) toggle->SetIsOnWithoutNotify(false);
  if (Ember::GameObject* check = selectCheckGO.Get()) check->SetActive(false);
}

// Takes the kind as a plain number so that weapon sizes and equipment types, already mapped to the
// common slot kind, can share it.
void ArmamentSlotUI::ShowSlot(bool unlocked, int slotKind) {
  isUnlock = unlocked;
  const auto kind = static_cast<ArmamentSlotType>(slotKind);
  if (Ember::Toggle* toggle = slotToggle.Get()) toggle->SetInteractable(unlocked);
  if (Ember::GameObject* lock = lockGO.Get()) lock->SetActive(!unlocked);
  if (Ember::Image* icon = slotTypeIMG.Get()) {
    icon->GetGameObject().SetActive(unlocked);
    if (unlocked) icon->SetSprite(EquipmentManager::GetArmamentSlotTypeSprite(kind));
  }
  if (SlotHolder* holder = slotHolder.Get()) holder->UpdateSlotHolder(kind, unlocked);
}

void ArmamentSlotUI::UpdateUI(bool unlocked, WeaponSlotType size, int index, const PlayerWeaponData& weapon) {
  ShowSlot(unlocked, ToInt(EquipmentManager::GetArmamentSlotType(size)));
  isHaveItem = weapon.weaponData != nullptr;
  const EquipmentManager* manager = FindEquipmentManager();
  if (UIWeaponItem* card = weaponItemUI.Get()) {
    card->GetGameObject().SetActive(isHaveItem);
    if (isHaveItem) card->UpdateItemUI(weapon, index, InventoryType::载具);
  }
  if (Ember::GameObject* tip = upgradeTipGO.Get())
    tip->SetActive(isHaveItem && manager && manager->GetCanUpgrade(weapon));
  if (Ember::GameObject* marker = inProgressGO.Get()) marker->SetActive(false);
}

void ArmamentSlotUI::UpdateUI(bool unlocked, EquipSlotType type, int index, const PlayerEquipData& equipment) {
  ShowSlot(unlocked, ToInt(EquipmentManager::GetArmamentSlotType(type)));
  isHaveItem = equipment.equipmentData != nullptr;
  const EquipmentManager* manager = FindEquipmentManager();
  if (UIEquipItem* card = equipItemUI.Get()) {
    card->GetGameObject().SetActive(isHaveItem);
    if (isHaveItem) card->UpdateItemUI(equipment, index, InventoryType::载具);
  }
  if (Ember::GameObject* tip = upgradeTipGO.Get()) {
    // isHaveItem has to come first: it is what guards the equipmentData pointer read at the end of
    // the condition.
    tip->SetActive(isHaveItem && manager &&
                   manager->GetCanUpgrade(equipment.rarityUpgradeLv, equipment.equipmentData->equipType));
  }
  // Support equipment does nothing yet; its slot says so, filled or not.
  if (Ember::GameObject* marker = inProgressGO.Get()) marker->SetActive(type == EquipSlotType::支援);
}

void ArmamentSlotUI::SwitchSelectToggle(bool isOpen) {
  // Stored before the toggle check, so the mode is right even for a slot without a toggle.
  selectMode_ = isOpen;
  Ember::Toggle* toggle = slotToggle.Get();
  if (!toggle) return;
  toggle->GetGameObject().SetActive(isOpen);
  if (!isOpen) {
    toggle->SetIsOnWithoutNotify(false);
    // Cleared before SetHighlight, which reads isSelect for the check mark.
    isSelect = false;
    SetHighlight(false, false);
  }
}

void ArmamentSlotUI::OnToggle(bool on) {
  if (isUnlock && isHaveItem && selectMode_) {
    isSelect = on;
    SetHighlight(on, on);
    return;
  }
  // By now the toggle has already flipped, so a locked or empty slot, or one outside select mode,
  // flips it back. Without notify, since a notifying call would land in this handler again.
  if (Ember::Toggle* toggle = slotToggle.Get()) toggle->SetIsOnWithoutNotify(false);
  isSelect = false;
  SetHighlight(false, false);
}

// Frame and check mark are separate: lighting an unselected slot shows the frame but no check.
void ArmamentSlotUI::SetHighlight(bool isHigh, bool /*isSelected: the slot's own selection decides*/) {
  if (Ember::GameObject* highlight = selectHighlightGO.Get()) highlight->SetActive(isHigh);
  if (Ember::GameObject* check = selectCheckGO.Get()) check->SetActive(isSelect);
}

}  // namespace Vesmark
