#pragma once
// One of the six slots of the vehicle in use on the equipment page: locked or open, its slot-type
// icon, the card of what is mounted with its upgrade badge, the marker of a support slot (support
// equipment has no effect yet), and the select toggle of the multi-unequip mode.
//
// A slot is selected only while it is open, holds an item and the mode is on; anything else
// forces its toggle off. Each time the slot becomes active its selection is cleared.
#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/core/config/ConfigEnums.h"
#include "game/core/save/PlayerRecords.h"
#include "game/core/save/PlayerWeaponData.h"

namespace Ember {
class Image;
class Toggle;
}  // namespace Ember

namespace Vesmark {

class SlotHolder;
class UIEquipItem;
class UIWeaponItem;

class ArmamentSlotUI : public Ember::Component {
  EMBER_COMPONENT(ArmamentSlotUI)
 public:
  static void Fields(Ember::FieldList<ArmamentSlotUI>& f);

  Ember::Ref<Ember::GameObject> lockGO;
  Ember::Ref<Ember::Image> slotTypeIMG;
  Ember::Ref<Ember::GameObject> upgradeTipGO;
  Ember::Ref<Ember::GameObject> selectHighlightGO;
  Ember::Ref<Ember::GameObject> selectCheckGO;
  Ember::Ref<Ember::Toggle> slotToggle;
  Ember::Ref<SlotHolder> slotHolder;
  Ember::Ref<Ember::GameObject> inProgressGO;
  Ember::Ref<UIWeaponItem> weaponItemUI;
  Ember::Ref<UIEquipItem> equipItemUI;
  bool isSelect = false;
  bool isUnlock = false;
  bool isHaveItem = false;

  void UpdateUI(bool unlocked, WeaponSlotType size, int index, const PlayerWeaponData& weapon);
  void UpdateUI(bool unlocked, EquipSlotType type, int index, const PlayerEquipData& equipment);
  // Shows or hides the select toggle; hiding also turns it off.
  void SwitchSelectToggle(bool isOpen);
  // The highlight shows isHigh; the check mark always shows the slot's own selection.
  void SetHighlight(bool isHigh, bool isSelected);
  bool SelectModeOn() const { return selectMode_; }

  void Awake() override;
  void OnEnable() override;

 private:
  void ShowSlot(bool unlocked, int slotKind);
  void OnToggle(bool on);
  bool selectMode_ = false;
};

}  // namespace Vesmark
