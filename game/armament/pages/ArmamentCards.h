#pragma once
// The armament cards of the equipment page and the holders they sit in: a weapon or equipment card
// (picture, name, stars, type tag, rarity colour, the better-item badge), a fragment stack's card,
// the carousel's vehicle picture, and the SlotHolder that says what a card is (warehouse or
// vehicle, weapon or equipment, which slot, what fits, whether it is open).
//
// A card draws what it is given and forwards taps to the equipment manager: a tap opens the
// item's detail popup, a press held into a long press does not (that press is the start of a
// drag). Cards are made once and reused, never destroyed.
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/armament/ArmamentTypes.h"
#include "game/armament/pages/PageLinks.h"
#include "game/core/save/PlayerRecords.h"
#include "game/core/save/PlayerWeaponData.h"

namespace Ember {
class Image;
class Label;
}  // namespace Ember

namespace Vesmark {

class EquipmentManager;
class UIArmamentStars;
class UIButton;
class UIEquipItem;
class UIWeaponItem;

class SlotHolder : public Ember::Component {
  EMBER_COMPONENT(SlotHolder)
 public:
  static void Fields(Ember::FieldList<SlotHolder>& f);

  InventoryType inventoryType = InventoryType::仓库;
  int slotID = 0;  // 0-2 on the vehicle
  bool isWeapon = true;
  Ember::Ref<UIWeaponItem> weaponItemUI;
  Ember::Ref<UIEquipItem> equipItemUI;
  // The slot's kind or, for a warehouse card, the item's.
  ArmamentSlotType slotType = ArmamentSlotType::轻型武器槽;
  bool isUnlock = true;

  void UpdateSlotHolder(ArmamentSlotType type, bool unlock);
  void UpdateWeaponItemUI(const PlayerWeaponData& weapon, int index);
  void UpdateEquipItemUI(const PlayerEquipData& equipment, int index);

  // The holder of a card: on the object itself or the nearest one above it.
  static SlotHolder* Of(Ember::GameObject* object);
};

// What the two armament cards share: the picture, name, stars, tag, rarity colour and badge, and
// the tap that is not a long press.
class ArmamentCard : public Ember::Component {
 public:
  Ember::Ref<Ember::Image> itemProfileIMG;
  Ember::Ref<Ember::Label> itemNameTMP;
  Ember::Ref<UIArmamentStars> starList;
  Ember::Ref<Ember::Image> itemTypeTagIMG;
  Ember::Ref<UIButton> showDetailBTN;
  Ember::Ref<Ember::Image> itemSlotBgIMG;
  Ember::Ref<Ember::GameObject> highValueTip;
  int index = 0;
  InventoryType inventoryType = InventoryType::仓库;
  bool inLongPress = false;

  void Start() override;

 protected:
  template <typename T>
  static void AddCardFields(Ember::FieldList<T>& f) {
    f.Add("itemProfileIMG", &T::itemProfileIMG)
        .Add("itemNameTMP", &T::itemNameTMP)
        .Add("starList", &T::starList)
        .Add("itemTypeTagIMG", &T::itemTypeTagIMG)
        .Add("showDetailBTN", &T::showDetailBTN)
        .Add("itemSlotBgIMG", &T::itemSlotBgIMG)
        .Add("highValueTip", &T::highValueTip);
  }
  void Show(const std::string& picture, const std::string& name, int stars, const std::string& tag, ItemRarity rarity,
            bool badge);
  virtual void OpenDetail(EquipmentManager& manager) = 0;
};

class UIWeaponItem : public ArmamentCard {
  EMBER_COMPONENT(UIWeaponItem)
 public:
  static void Fields(Ember::FieldList<UIWeaponItem>& f);
  ArmamentSlotType slotType = ArmamentSlotType::轻型武器槽;  // the weapon's size

  void UpdateItemUI(const PlayerWeaponData& weapon, int i, InventoryType where);

 protected:
  void OpenDetail(EquipmentManager& manager) override;
};

class UIEquipItem : public ArmamentCard {
  EMBER_COMPONENT(UIEquipItem)
 public:
  static void Fields(Ember::FieldList<UIEquipItem>& f);

  void UpdateItemUI(const PlayerEquipData& equipment, int i, InventoryType where);

 protected:
  void OpenDetail(EquipmentManager& manager) override;
};

class UIFragmentItem : public Ember::Component {
  EMBER_COMPONENT(UIFragmentItem)
 public:
  static void Fields(Ember::FieldList<UIFragmentItem>& f);

  Ember::Ref<Ember::Image> itemProfileIMG;
  Ember::Ref<Ember::Label> itemNameTMP;
  Ember::Ref<Ember::Label> itemCountTMP;
  Ember::Ref<UIButton> showDetailBTN;
  Ember::Ref<Ember::GameObject> detailPopupPos;
  Ember::Ref<Ember::Image> itemSlotBgIMG;
  FragmentType fragmentType = FragmentType::轻型武器碎片;

  void UpdateItemUI(const PlayerFragmentData& stack);
  void Start() override;
};

class UIVehicleItem : public Ember::Component {
  EMBER_COMPONENT(UIVehicleItem)
 public:
  static void Fields(Ember::FieldList<UIVehicleItem>& f);
  Ember::Ref<Ember::Image> vehicleProfileIMG;
  void UpdateUI(const std::string& picture);
};

}  // namespace Vesmark
