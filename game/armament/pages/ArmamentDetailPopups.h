#pragma once
// The two detail popups of the equipment page and their rows. The weapon popup shows the weapon
// (name, stars, slot size, picture, description), six stat rows and one upgrade row per upgrade
// line; the equipment popup shows the piece with one upgrade row for its rarity level. Both carry
// equip, unequip and decompose. They only show values and forward taps: every rule belongs to the
// equipment manager.
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/armament/ArmamentTypes.h"
#include "game/core/save/PlayerRecords.h"
#include "game/core/save/PlayerWeaponData.h"
#include "game/foundation/ui/UIPage.h"

namespace Ember {
class CanvasGroup;
class Image;
class Label;
class ScrollRect;
class Slider;
}  // namespace Ember

namespace Vesmark {

class UIArmamentStars;
class UIButton;

// One stat of the weapon popup: value, flat bonus and percent bonus.
class GainDetailItem : public Ember::Component {
  EMBER_COMPONENT(GainDetailItem)
 public:
  static void Fields(Ember::FieldList<GainDetailItem>& f);
  Ember::Ref<Ember::Image> gainIMG;
  Ember::Ref<Ember::Label> gainNameTMP;
  Ember::Ref<Ember::Label> gainValueTMP;
  Ember::Ref<UIButton> showInfoBTN;
  Ember::Ref<Ember::GameObject> detailPopupPos;
  UpgradeType upgradeType = UpgradeType::威力;

  void UpdateUI(UpgradeType type, const std::string& picture, const std::string& name, float gainValue, float addValue,
                float addPercent);
  void Start() override;
};

// One upgrade line of a weapon, or the rarity level of a piece of equipment, with its cost.
class ArmamentUpgradeItem : public Ember::Component {
  EMBER_COMPONENT(ArmamentUpgradeItem)
 public:
  static void Fields(Ember::FieldList<ArmamentUpgradeItem>& f);
  Ember::Ref<Ember::Image> gainIMG;
  Ember::Ref<Ember::Label> gainLvTMP;
  Ember::Ref<Ember::Label> gainNameTMP;
  Ember::Ref<Ember::Slider> gainValueSlider;
  Ember::Ref<Ember::Label> gainValueTMP;
  Ember::Ref<Ember::Label> fragCostTMP;
  Ember::Ref<Ember::Image> fragTypeIMG;
  Ember::Color fragCostTMPColor = Ember::Color::White();
  Ember::Ref<UIButton> upgradeBTN;
  Ember::Ref<UIButton> showInfoBTN;
  Ember::Ref<Ember::GameObject> detailPopupPos;
  Ember::Ref<Ember::GameObject> canInteractGO;
  Ember::Ref<Ember::GameObject> noInteractGO;
  Ember::Ref<Ember::GameObject> canUpgradeTipGO;
  WeaponUpgradeItem weaponUpgradeItem;
  PlayerEquipData playerEquipData;
  ArmamentType armamentType = ArmamentType::武器;
  bool canUpgrade = true;
  int listIndex = 0;

  static constexpr Ember::Color kShortColor{1, 0, 0, 1};  // too few fragments

  void UpdateWeaponUI(const PlayerWeaponData& weapon, const WeaponUpgradeItem& line, float gainValue, int maxGainValue,
                      int index);
  void UpdateEquipUI(const PlayerEquipData& equipment, int rarityLv, int maxRarityLv);
  void Start() override;

 private:
  void ShowCost(bool belowMax, int cost, int owned, bool redWhenShort, const std::string& fragmentPicture);
};

// What both popups share: the canvas group, the four buttons, closing.
class ArmamentDetailPopup : public UIPage {
 public:
  Ember::Ref<Ember::ScrollRect> introScroll;
  Ember::Ref<UIButton> closeBTN;
  Ember::Ref<UIButton> equipBTN;
  Ember::Ref<UIButton> disassembleBTN;  // unequip
  Ember::Ref<UIButton> decomposeBTN;
  Ember::Ref<Ember::CanvasGroup> canvasGroup;

  // Hides the popup; its buttons take nothing until it opens again.
  void Close();
  void Start() override;

 protected:
  template <typename T>
  static void AddPopupFields(Ember::FieldList<T>& f) {
    AddPageFields(f);
    f.Add("introScroll", &T::introScroll)
        .Add("closeBTN", &T::closeBTN)
        .Add("equipBTN", &T::equipBTN)
        .Add("disassembleBTN", &T::disassembleBTN)
        .Add("decomposeBTN", &T::decomposeBTN)
        .Add("canvasGroup", &T::canvasGroup);
  }
  void Opened(InventoryType where);
  virtual void OnEquip() = 0;
  virtual void OnUnequip() = 0;
  virtual void OnDecompose() = 0;
};

class WeaponDetailPopup : public ArmamentDetailPopup {
  EMBER_COMPONENT(WeaponDetailPopup)
 public:
  static void Fields(Ember::FieldList<WeaponDetailPopup>& f);
  Ember::Ref<Ember::Label> weaponNameTMP;
  Ember::Ref<UIArmamentStars> ArmamentStars;
  Ember::Ref<Ember::Label> weaponTypeTMP;
  Ember::Ref<Ember::Image> weaponTypeIMG;
  Ember::Ref<Ember::Image> weaponProfileIMG;
  Ember::Ref<Ember::Label> weaponIntroTMP;
  Ember::Ref<Ember::ScrollRect> gainDetailScroll;
  std::vector<Ember::Ref<GainDetailItem>> gainDetailItemList;  // row i for UpgradeType i
  Ember::Ref<Ember::ScrollRect> weaponUpScroll;
  std::vector<Ember::Ref<ArmamentUpgradeItem>> weaponUpItemList;

  void UpdateUI(const PlayerWeaponData& weapon, InventoryType where);

 protected:
  void OnEquip() override;
  void OnUnequip() override;
  void OnDecompose() override;
};

class EquipDetailPopup : public ArmamentDetailPopup {
  EMBER_COMPONENT(EquipDetailPopup)
 public:
  static void Fields(Ember::FieldList<EquipDetailPopup>& f);
  Ember::Ref<Ember::Label> equipNameTMP;
  Ember::Ref<UIArmamentStars> equipStars;
  Ember::Ref<Ember::Label> equipTypeTMP;
  Ember::Ref<Ember::Image> equipTypeIMG;
  Ember::Ref<Ember::Image> equipProfileIMG;
  Ember::Ref<Ember::Label> equipIntroTMP;
  Ember::Ref<ArmamentUpgradeItem> equipRarityUpItem;

  void UpdateUI(const PlayerEquipData& equipment, InventoryType where);

 protected:
  void OnEquip() override;
  void OnUnequip() override;
  void OnDecompose() override;
};

}  // namespace Vesmark
