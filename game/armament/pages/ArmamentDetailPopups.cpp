/*
 * Fills the rows and labels of the weapon and equipment popups from the saved records and turns
 * taps into calls on the equipment manager. UpdateUI receives the record and where it lies; the
 * popup sets its buttons through Opened and then hands its rows their share. The upgrade rows keep
 * what they were given, because the handlers bound in Start read those fields when a tap comes.
 * Equip, unequip and decompose pass no item along, so the manager's current item has to be the one
 * the popup shows. The manager is looked up anew for each tap, not kept.
 */
#include "game/armament/pages/ArmamentDetailPopups.h"

#include <fmt/format.h>

#include "engine/object/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "game/armament/EquipmentManager.h"
#include "game/armament/pages/EquipPage.h"
#include "game/armament/pages/PageLinks.h"
#include "game/core/config/EquipData.h"
#include "game/core/config/FragmentData.h"
#include "game/core/config/WeaponData.h"
#include "game/core/save/DataManager.h"
#include "game/foundation/base/NumberText.h"
#include "game/foundation/base/TextUtils.h"
#include "game/foundation/ui/UIArmamentStars.h"
#include "game/foundation/ui/UIButton.h"

namespace Vesmark {

namespace {

// A normalized position of 1 is the top of the content. The popups are refilled for one item after
// another, so without this a new item would open at the scroll position left by the last one.
void ToTop(const Ember::Ref<Ember::ScrollRect>& view) {
  if (Ember::ScrollRect* v = view.Get()) v->SetVerticalNormalizedPosition(1);
}

void ShowStars(const Ember::Ref<UIArmamentStars>& row, int count) {
  if (UIArmamentStars* r = row.Get()) r->StarCount(count);
}

// The place where an info popup should appear: the marker object if one is set, otherwise the
// row's own object, so a row without a marker still gives a usable position.
Ember::Vec3 PositionOf(const Ember::Ref<Ember::GameObject>& at, const Ember::Component& fallback) {
  const Ember::GameObject* o = at.Get();
  return (o ? *o : fallback.GetGameObject()).GetTransform().Position();
}

// Looks a fragment's picture up by its place in the global fragment list. A negative index or one
// past the end gives an empty name instead of reading outside the list.
std::string FragmentPicture(int index) {
  const auto& list = DataManager::GlobalData().allFragmentList;
  return index >= 0 && static_cast<std::size_t>(index) < list.size()
             ? list[static_cast<std::size_t>(index)].fragmentSprite
             : std::string();
}

EquipPage* PageOf(Ember::Component& popup) { return EquipPage::Of(&popup.GetGameObject()); }

}  // namespace

// ---- the stat row --------------------------------------------------------------------------------

void GainDetailItem::Fields(Ember::FieldList<GainDetailItem>& f) {
  f.Add("gainIMG", &GainDetailItem::gainIMG)
      .Add("gainNameTMP", &GainDetailItem::gainNameTMP)
      .Add("gainValueTMP", &GainDetailItem::gainValueTMP)
      .Add("showInfoBTN", &GainDetailItem::showInfoBTN)
      .Add("detailPopupPos", &GainDetailItem::detailPopupPos);
}

// Keeps the type as well as drawing it, since the info tap in Start sends upgradeType to the
// manager.
void GainDetailItem::UpdateUI(UpgradeType type, const std::string& picture, const std::string& name, float gainValue,
                              float addValue, float addPercent) {
  upgradeType = type;
  SetSprite(gainIMG, picture);
  SetText(gainNameTMP, name);
  // Value, flat bonus and percent bonus share one label: 120, 15 and 10 read 120(+15)(+10%). The
  // percent is printed as it comes, so it must already be 10 and not 0.1.
  SetText(gainValueTMP, fmt::format("{}(+{})(+{}%)", NumberText::General(gainValue), NumberText::General(addValue),
                                    NumberText::General(addPercent)));
}

void GainDetailItem::Start() {
  if (UIButton* b = showInfoBTN.Get()) {
    // The position is worked out at the tap, not when the listener is added, so it follows a row
    // that has moved or scrolled since.
    b->PointerUp.AddListener(*this, [this] {
      if (EquipmentManager* m = FindEquipmentManager())
        m->OnClickShowUpItemEffectInfo(upgradeType, PositionOf(detailPopupPos, *this));
    });
  }
}

// ---- the upgrade row -----------------------------------------------------------------------------

void ArmamentUpgradeItem::Fields(Ember::FieldList<ArmamentUpgradeItem>& f) {
  f.Add("gainIMG", &ArmamentUpgradeItem::gainIMG)
      .Add("gainLvTMP", &ArmamentUpgradeItem::gainLvTMP)
      .Add("gainNameTMP", &ArmamentUpgradeItem::gainNameTMP)
      .Add("gainValueSlider", &ArmamentUpgradeItem::gainValueSlider)
      .Add("gainValueTMP", &ArmamentUpgradeItem::gainValueTMP)
      .Add("fragCostTMP", &ArmamentUpgradeItem::fragCostTMP)
      .Add("fragTypeIMG", &ArmamentUpgradeItem::fragTypeIMG)
      .Add("fragCostTMPColor", &ArmamentUpgradeItem::fragCostTMPColor)
      .Add("upgradeBTN", &ArmamentUpgradeItem::upgradeBTN)
      .Add("showInfoBTN", &ArmamentUpgradeItem::showInfoBTN)
      .Add("detailPopupPos", &ArmamentUpgradeItem::detailPopupPos)
      .Add("canInteractGO", &ArmamentUpgradeItem::canInteractGO)
      .Add("noInteractGO", &ArmamentUpgradeItem::noInteractGO)
      .Add("canUpgradeTipGO", &ArmamentUpgradeItem::canUpgradeTipGO);
}

// The cost half of the row, shared by weapon lines and equipment rarity. Only the level cap closes
// the button; being short of fragments hides the hint but leaves the button live, and the tap goes
// on to the manager. At the cap the cost reads "--" and the method returns before touching the
// colour or the fragment picture.
void ArmamentUpgradeItem::ShowCost(bool belowMax, int cost, int owned, bool redWhenShort,
                                   const std::string& fragmentPicture) {
  canUpgrade = belowMax;
  SetActive(canInteractGO, belowMax);
  SetActive(noInteractGO, !belowMax);
  if (UIButton* b = upgradeBTN.Get()) b->isInteractable = belowMax;
  SetActive(canUpgradeTipGO, belowMax && owned >= cost);
  Ember::Label* label = fragCostTMP.Get();
  if (!belowMax) {
    if (label) label->SetText("--");
    return;
  }
  if (label) {
    // Cost comes first, then what the player owns: a cost of 20 with 5 owned reads 20/5. The
    // normal colour is written back in the other case because the same label may have been red for
    // the item shown before.
    label->SetText(fmt::format("{}/{}", cost, owned));
    label->color = redWhenShort && owned < cost ? kShortColor : fragCostTMPColor;
  }
  SetSprite(fragTypeIMG, fragmentPicture);
}

// Shows one upgrade line of a weapon. The line is copied and its index kept, because a later tap
// sends both the upgrade type and the index to the manager. The level, name and bar are filled
// even when the manager or the weapon's config is missing; only the cost part is left as it was.
void ArmamentUpgradeItem::UpdateWeaponUI(const PlayerWeaponData& weapon, const WeaponUpgradeItem& line, float gainValue,
                                         int maxGainValue, int index) {
  listIndex = index;
  armamentType = ArmamentType::武器;
  weaponUpgradeItem = line;
  SetText(gainLvTMP, fmt::format("LV{}", line.upgradeItemLv));
  SetSprite(gainIMG, EquipmentManager::GetUpgradeTypeSprite(line.upgradeType));
  SetText(gainNameTMP, EquipmentManager::GetUpgradeTypeName(line.upgradeType));
  SetText(gainValueTMP, fmt::format("{}/{}", NumberText::General(gainValue), maxGainValue));
  // The bar takes a fraction: a gain of 30 out of 120 sets 0.25. A maximum of zero or less shows a
  // full bar, which also avoids dividing by zero. Setting it without notify keeps a redraw from
  // looking like a change made by the player.
  if (Ember::Slider* bar = gainValueSlider.Get())
    bar->SetValueWithoutNotify(maxGainValue > 0 ? gainValue / static_cast<float>(maxGainValue) : 1.0f);
  const EquipmentManager* m = FindEquipmentManager();
  const WeaponData* d = weapon.weaponData;
  if (!m || !d) return;
  // The cost is asked for only below the cap, so no price is looked up for a level that has no
  // next one; ShowCost ignores the 0 passed in its place.
  const bool belowMax = line.upgradeItemLv < DataManager::GlobalData().maxWeaponLv;
  ShowCost(belowMax, belowMax ? m->GetWeaponUpFragCost(line.upgradeItemLv) : 0, m->GetFragmentCount(d->weaponSlotType),
           true, FragmentPicture(ToInt(d->weaponSlotType)));
}

// Shows a piece's rarity level in the same row layout: level 2 of 5 reads LV2 and 2/5 and fills
// the bar to 0.4. The record is copied because the info tap reads its rarity level later.
void ArmamentUpgradeItem::UpdateEquipUI(const PlayerEquipData& equipment, int rarityLv, int maxRarityLv) {
  armamentType = ArmamentType::装备;
  playerEquipData = equipment;
  SetText(gainLvTMP, fmt::format("LV{}", rarityLv));
  const EquipData* d = equipment.equipmentData;
  if (d) {
    SetSprite(gainIMG, EquipmentManager::GetRaritySprite(d->equipRarity));
    SetText(gainNameTMP, EquipmentManager::GetRarityName(d->equipRarity));
  }
  SetText(gainValueTMP, fmt::format("{}/{}", rarityLv, maxRarityLv));
  if (Ember::Slider* bar = gainValueSlider.Get())
    bar->SetValueWithoutNotify(maxRarityLv > 0 ? static_cast<float>(rarityLv) / static_cast<float>(maxRarityLv) : 1.0f);
  const EquipmentManager* m = FindEquipmentManager();
  if (!m || !d) return;
  // Equipment pictures start at entry 3 of the fragment list, after the weapon ones, hence the + 3
  // below: an equipment type with value 1 takes entry 4.
  const bool belowMax = rarityLv < DataManager::GlobalData().maxRarityLv;
  // The equipment's cost keeps its colour even when short: only the hint says whether it is paid.
  ShowCost(belowMax, belowMax ? m->GetEquipUpgradeFragCost(rarityLv) : 0, m->GetFragmentCount(d->equipType), false,
           FragmentPicture(ToInt(d->equipType) + 3));
}

// Binds one pair of handlers for both uses of the row. They look at armamentType when tapped, so a
// row must have been filled by UpdateWeaponUI or UpdateEquipUI for the tap to go to the right
// place.
void ArmamentUpgradeItem::Start() {
  if (UIButton* b = upgradeBTN.Get()) {
    b->PointerClick.AddListener(*this, [this] {
      EquipmentManager* m = FindEquipmentManager();
      // canUpgrade mirrors the button's own interactable flag, so a click that still arrives on a
      // capped row ends here.
      if (!canUpgrade || !m) return;
      if (armamentType == ArmamentType::装备) {
        m->OnClickUpgradeEquipment();
      } else {
        m->OnClickUpgradeWeapon(weaponUpgradeItem.upgradeType, listIndex);
      }
    });
  }
  if (UIButton* b = showInfoBTN.Get()) {
    b->PointerClick.AddListener(*this, [this] {
      EquipmentManager* m = FindEquipmentManager();
      if (!m) return;
      const Ember::Vec3 at = PositionOf(detailPopupPos, *this);
      if (armamentType == ArmamentType::装备) {
        // Rarity levels count from 1 and the enum from 0, so level 1 asks for the rarity with
        // value 0.
        m->OnClickShowRarityInfo(static_cast<ItemRarity>(playerEquipData.rarityUpgradeLv - 1), at);
      } else {
        m->OnClickShowUpgradeItemInfo(weaponUpgradeItem.upgradeType, at);
      }
    });
  }
}

// ---- the popups ----------------------------------------------------------------------------------

void ArmamentDetailPopup::Start() {
  UIPage::Start();
  if (UIButton* b = closeBTN.Get()) {
    // The close button hides the popup and then has the manager redraw the equipment page behind
    // it. Close() does no such redraw, so a caller that changed something must refresh the page
    // itself.
    b->PointerDown.AddListener(*this, [this] {
      State(false);
      if (EquipmentManager* m = FindEquipmentManager()) m->UpdateEquipPageUI();
    });
  }
  if (UIButton* b = equipBTN.Get()) b->PointerDown.AddListener(*this, [this] { OnEquip(); });
  if (UIButton* b = disassembleBTN.Get()) b->PointerDown.AddListener(*this, [this] { OnUnequip(); });
  if (UIButton* b = decomposeBTN.Get()) b->PointerDown.AddListener(*this, [this] { OnDecompose(); });
}

void ArmamentDetailPopup::Close() {
  State(false);
  if (Ember::CanvasGroup* group = canvasGroup.Get()) group->interactable = false;
}

// Readies the shared parts for a new item. It undoes the interactable flag that Close() cleared,
// without which the buttons would stay dead on the next opening. A warehouse item gets the equip
// button and a vehicle item the unequip button; decompose is left alone in both cases.
void ArmamentDetailPopup::Opened(InventoryType where) {
  if (Ember::CanvasGroup* group = canvasGroup.Get()) group->interactable = true;
  ToTop(introScroll);
  if (UIButton* b = equipBTN.Get()) b->GetGameObject().SetActive(where == InventoryType::仓库);
  if (UIButton* b = disassembleBTN.Get()) b->GetGameObject().SetActive(where == InventoryType::载具);
}

void WeaponDetailPopup::Fields(Ember::FieldList<WeaponDetailPopup>& f) {
  AddPopupFields(f);
  f.Add("weaponNameTMP", &WeaponDetailPopup::weaponNameTMP)
      .Add("ArmamentStars", &WeaponDetailPopup::ArmamentStars)
      .Add("weaponTypeTMP", &WeaponDetailPopup::weaponTypeTMP)
      .Add("weaponTypeIMG", &WeaponDetailPopup::weaponTypeIMG)
      .Add("weaponProfileIMG", &WeaponDetailPopup::weaponProfileIMG)
      .Add("weaponIntroTMP", &WeaponDetailPopup::weaponIntroTMP)
      .Add("gainDetailScroll", &WeaponDetailPopup::gainDetailScroll)
      .Add("gainDetailItemList", &WeaponDetailPopup::gainDetailItemList)
      .Add("weaponUpScroll", &WeaponDetailPopup::weaponUpScroll)
      .Add("weaponUpItemList", &WeaponDetailPopup::weaponUpItemList);
}

void WeaponDetailPopup::UpdateUI(const PlayerWeaponData& weapon, InventoryType where) {
  ToTop(gainDetailScroll);
  ToTop(weaponUpScroll);
  Opened(where);
  const WeaponData* d = weapon.weaponData;
  const EquipmentManager* m = FindEquipmentManager();
  if (!d || !m) return;
  SetText(weaponNameTMP, d->weaponName);
  ShowStars(ArmamentStars, weapon.weaponStarLv);
  SetText(weaponTypeTMP, EquipmentManager::GetWeaponTypeName(d->weaponSlotType));
  SetSprite(weaponTypeIMG, EntryOrEmpty(DataManager::PrefabCategory().weaponTypeIconList, ToInt(d->weaponSlotType)));
  SetSprite(weaponProfileIMG, d->imageSprite);
  SetText(weaponIntroTMP, TextUtils::ApplyLF(d->description));
  // The row's position in the list is its upgrade type, so the list set up on the popup must
  // follow the order of the enum, or a stat would appear under another one's name.
  for (std::size_t i = 0; i < gainDetailItemList.size(); ++i) {
    GainDetailItem* row = gainDetailItemList[i].Get();
    if (!row) continue;
    const auto type = static_cast<UpgradeType>(i);
    row->UpdateUI(type, EquipmentManager::GetUpgradeTypeSprite(type), EquipmentManager::GetUpgradeTypeName(type),
                  m->GetUpgradeGainValue(weapon, type), m->GetUpgradeAddValue(weapon, type),
                  m->GetUpgradeAddPercent(weapon, type));
  }
  for (std::size_t k = 0; k < weaponUpItemList.size(); ++k) {
    ArmamentUpgradeItem* row = weaponUpItemList[k].Get();
    if (!row) continue;
    // Rows beyond the weapon's lines are hidden: with four rows and three lines, the row at index
    // 3 goes dark. Setting the flag both ways brings it back for a weapon with more lines.
    const bool shown = k < weapon.upgradeItemLvList.size();
    row->GetGameObject().SetActive(shown);
    if (!shown) continue;
    const WeaponUpgradeItem& line = weapon.upgradeItemLvList[k];
    row->UpdateWeaponUI(weapon, line, m->GetUpgradeGainValue(weapon, line.upgradeType),
                        static_cast<int>(m->GetMaxUpgradeGainValue(line.upgradeType)), static_cast<int>(k));
  }
}

void WeaponDetailPopup::OnEquip() {
  if (EquipmentManager* m = FindEquipmentManager()) m->OnClickEquipWeapon();
}

void WeaponDetailPopup::OnUnequip() {
  if (EquipmentManager* m = FindEquipmentManager()) m->OnClickDisassembleWeapon();
}

// Does not decompose anything yet: it opens the page's confirm popup with the fragment count and
// name the weapon would give. The weapon comes from the manager, as the popup keeps no record of
// its own.
void WeaponDetailPopup::OnDecompose() {
  EquipmentManager* m = FindEquipmentManager();
  EquipPage* page = PageOf(*this);
  if (!m || !page) return;
  const PlayerWeaponData weapon = m->GetCurrentWeaponData();
  if (!weapon.weaponData) return;
  page->OpenResolveConfirmPopup(
      m->GetResolveFragmentCount(weapon),
      EquipmentManager::GetFragmentName(EquipmentManager::GetFragmentType(weapon.weaponData->weaponSlotType)));
}

void EquipDetailPopup::Fields(Ember::FieldList<EquipDetailPopup>& f) {
  AddPopupFields(f);
  f.Add("equipNameTMP", &EquipDetailPopup::equipNameTMP)
      .Add("equipStars", &EquipDetailPopup::equipStars)
      .Add("equipTypeTMP", &EquipDetailPopup::equipTypeTMP)
      .Add("equipTypeIMG", &EquipDetailPopup::equipTypeIMG)
      .Add("equipProfileIMG", &EquipDetailPopup::equipProfileIMG)
      .Add("equipIntroTMP", &EquipDetailPopup::equipIntroTMP)
      .Add("equipRarityUpItem", &EquipDetailPopup::equipRarityUpItem);
}

// The rarity level serves twice, as the number of stars and as the level of the single upgrade
// row. A record without config data sets up the buttons and stops there.
void EquipDetailPopup::UpdateUI(const PlayerEquipData& equipment, InventoryType where) {
  Opened(where);
  const EquipData* d = equipment.equipmentData;
  if (!d) return;
  SetText(equipNameTMP, d->equipName);
  ShowStars(equipStars, equipment.rarityUpgradeLv);
  SetText(equipTypeTMP, EquipmentManager::GetEquipTypeName(d->equipType));
  SetSprite(equipTypeIMG, EntryOrEmpty(DataManager::PrefabCategory().equipTypeIconList, ToInt(d->equipType)));
  SetSprite(equipProfileIMG, d->imageSprite);
  SetText(equipIntroTMP, TextUtils::ApplyLF(d->GetDescription()));
  if (ArmamentUpgradeItem* row = equipRarityUpItem.Get())
    row->UpdateEquipUI(equipment, equipment.rarityUpgradeLv, DataManager::GlobalData().maxRarityLv);
}

void EquipDetailPopup::OnEquip() {
  if (EquipmentManager* m = FindEquipmentManager()) m->OnClickEquipEquipment();
}

void EquipDetailPopup::OnUnequip() {
  if (EquipmentManager* m = FindEquipmentManager()) m->OnClickDisassembleEquipment();
}

// Same path as for a weapon, with the yield and fragment name taken from the equipment's type.
void EquipDetailPopup::OnDecompose() {
  EquipmentManager* m = FindEquipmentManager();
  EquipPage* page = PageOf(*this);
  if (!m || !page) return;
  const PlayerEquipData equipment = m->GetCurrentEquipData();
  if (!equipment.equipmentData) return;
  page->OpenResolveConfirmPopup(
      m->GetResolveFragmentCount(equipment),
      EquipmentManager::GetFragmentName(EquipmentManager::GetFragmentType(equipment.equipmentData->equipType)));
}

}  // namespace Vesmark
