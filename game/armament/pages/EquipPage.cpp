/*
 * Draws the current vehicle, its slots and the warehouse from EquipmentManager's lists, and passes
 * the player's clicks and carousel turns back to it. Redraws reuse the cards already made: lists
 * of cards grow on demand, and a card's position matches its item's position in the manager's
 * list. The manager, the popups and the bound widgets are checked before use, so a missing one
 * skips its own part of the work. The page also answers DragItem's questions about which slots
 * accept a card and whether a point lies over a slot, and it reports the slots chosen for
 * multi-unequip.
 */
#include "game/armament/pages/EquipPage.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/armament/EquipmentManager.h"
#include "game/armament/pages/ArmamentCards.h"
#include "game/armament/pages/ArmamentDetailPopups.h"
#include "game/armament/pages/ArmamentSlotUI.h"
#include "game/armament/pages/DragItem.h"
#include "game/core/config/VehicleData.h"
#include "game/foundation/ui/FlipScrollView.h"
#include "game/foundation/ui/UIButton.h"

namespace Vesmark {

namespace {

// Switches the popup's object off directly, whereas Hide below goes through the page's own State
// call. Both accept a missing popup.
void Deactivate(UIPage* page) {
  if (page) page->GetGameObject().SetActive(false);
}

void Hide(const Ember::Ref<UIPage>& page) {
  if (UIPage* p = page.Get()) p->State(false);
}

}  // namespace

void EquipPage::Fields(Ember::FieldList<EquipPage>& f) {
  // The fields shared with other pages are added first. Each name string is separate from the
  // member pointer beside it, so renaming a member in code leaves its key as it was.
  AddPageFields(f);
  f.Add("vehicleTypeTipTMP", &EquipPage::vehicleTypeTipTMP)
      .Add("vehicleNameTMP", &EquipPage::vehicleNameTMP)
      .Add("vehicleCurHpSlider", &EquipPage::vehicleCurHpSlider)
      .Add("vehicleCurHpTMP", &EquipPage::vehicleCurHpTMP)
      .Add("vehicleHpSlider", &EquipPage::vehicleHpSlider)
      .Add("vehicleHpTMP", &EquipPage::vehicleHpTMP)
      .Add("vehicleDefSlider", &EquipPage::vehicleDefSlider)
      .Add("vehicleDefTMP", &EquipPage::vehicleDefTMP)
      .Add("vehicleSpSlider", &EquipPage::vehicleSpSlider)
      .Add("vehicleSpTMP", &EquipPage::vehicleSpTMP)
      .Add("vehicleItemContainer", &EquipPage::vehicleItemContainer)
      .Add("vehicleItemUIPrefab", &EquipPage::vehicleItemUIPrefab)
      .Add("vehicleFlipScroll", &EquipPage::vehicleFlipScroll)
      .Add("vehicleWeaponSlotList", &EquipPage::vehicleWeaponSlotList)
      .Add("vehicleEquipSlotList", &EquipPage::vehicleEquipSlotList)
      .Add("fixCurVehicleBTN", &EquipPage::fixCurVehicleBTN)
      .Add("fixDetailPopup", &EquipPage::fixDetailPopup)
      .Add("fixContentTMP", &EquipPage::fixContentTMP)
      .Add("confirmFixBTN", &EquipPage::confirmFixBTN)
      .Add("closeFixPageBTN", &EquipPage::closeFixPageBTN)
      .Add("switchSortTypeDROP", &EquipPage::switchSortTypeDROP)
      .Add("disassembleArmBTN", &EquipPage::disassembleArmBTN)
      .Add("disBTNHighlightGO", &EquipPage::disBTNHighlightGO)
      .Add("weaponItemContainer", &EquipPage::weaponItemContainer)
      .Add("equipItemContainer", &EquipPage::equipItemContainer)
      .Add("fragmentItemContainer", &EquipPage::fragmentItemContainer)
      .Add("warehouseContainer", &EquipPage::warehouseContainer)
      .Add("warehouseScrollView", &EquipPage::warehouseScrollView)
      .Add("weaponItemUIPrefab", &EquipPage::weaponItemUIPrefab)
      .Add("equipItemUIPrefab", &EquipPage::equipItemUIPrefab)
      .Add("fragmentItemUIPrefab", &EquipPage::fragmentItemUIPrefab)
      .Add("disassembleArea", &EquipPage::disassembleArea)
      .Add("weaponDetailPopup", &EquipPage::weaponDetailPopup)
      .Add("equipDetailPopup", &EquipPage::equipDetailPopup)
      .Add("dragPage", &EquipPage::dragPage)
      .Add("resolveConfirmPopup", &EquipPage::resolveConfirmPopup)
      .Add("resolveFragCountTMP", &EquipPage::resolveFragCountTMP)
      .Add("resolveConfirmBTN", &EquipPage::resolveConfirmBTN)
      .Add("resolveCancelBTN", &EquipPage::resolveCancelBTN);
}

// The search begins at the object itself and climbs through its parents, so it works from any
// depth below the page. A null object, or one outside the page, gives null.
EquipPage* EquipPage::Of(Ember::GameObject* object) {
  for (Ember::GameObject* o = object; o; o = o->Parent())
    if (auto* page = o->GetComponent<EquipPage>()) return page;
  return nullptr;
}

// Wired once, before the page's first frame (the page is inactive until its tab first opens).
void EquipPage::Awake() {
  if (FlipScrollView* flip = vehicleFlipScroll.Get())
    flip->event_FlipOver.AddListener(*this, [this] { Event_SwitchVehicle(); });
  if (Ember::Dropdown* sort = switchSortTypeDROP.Get()) {
    // The option number is cast straight to SortRule, so the dropdown's entries must stand in the
    // order of the enum's values: option 0 selects the rule whose value is 0.
    sort->onValueChanged.AddListener(*this, [](int option) {
      if (EquipmentManager* m = FindEquipmentManager()) m->OnClickSwitchSortType(static_cast<SortRule>(option));
    });
  }
  if (UIButton* b = disassembleArmBTN.Get()) {
    // The manager is looked up at each click rather than captured here, so no pointer to it is
    // held between clicks.
    b->PointerClick.AddListener(*this, [] {
      if (EquipmentManager* m = FindEquipmentManager()) m->OnClickDisassembleSelect();
    });
  }
  if (UIButton* b = fixCurVehicleBTN.Get()) {
    b->PointerClick.AddListener(*this, [] {
      if (EquipmentManager* m = FindEquipmentManager()) m->UpdateFixVehiclePopupUI();
      // The tutorial step is reported on the click itself, whether or not a manager was found and
      // whatever the popup shows.
      if (IArmamentPageGuide* guide = FindPageGuide()) guide->FixVehicleOver();
    });
  }
  if (UIButton* b = confirmFixBTN.Get()) {
    b->PointerClick.AddListener(*this, [this] {
      // The popup is hidden after the repair request whatever its outcome, since the call's result
      // is not examined.
      if (EquipmentManager* m = FindEquipmentManager()) m->OnClickFixCurVehicleHp();
      Hide(fixDetailPopup);
    });
  }
  if (UIButton* b = closeFixPageBTN.Get()) b->PointerClick.AddListener(*this, [this] { Hide(fixDetailPopup); });
  if (UIButton* b = resolveConfirmBTN.Get()) {
    b->PointerClick.AddListener(*this, [this] {
      // Decomposing happens only on this confirmation; the cancel button below merely hides the
      // popup.
      if (EquipmentManager* m = FindEquipmentManager()) m->OnClickDecomposeArmament();
      Hide(resolveConfirmPopup);
    });
  }
  if (UIButton* b = resolveCancelBTN.Get()) b->PointerClick.AddListener(*this, [this] { Hide(resolveConfirmPopup); });
}

// ---- drawing ----------------------------------------------------------------------------------------

void EquipPage::UpdatePageUI() {
  UpdateVehicleUI();
  UpdateWarehouseUI();
}

void EquipPage::ShowBar(Ember::Slider* bar, Ember::Label* label, int value, int bound) {
  // The bar takes a fraction and the label the raw numbers: 50 of 200 gives 0.25 and "50/200". A
  // bound of zero or less empties the bar instead of dividing by it. The value is set without
  // notifying, so a redraw does not look like player input.
  if (bar) bar->SetValueWithoutNotify(bound > 0 ? static_cast<float>(value) / static_cast<float>(bound) : 0.0f);
  if (label) label->SetText(fmt::format("{}/{}", value, bound));
}

// Takes the manager's current index and vehicle data into the page first, then draws everything
// below from them. With no vehicle data it stops before touching any widget, though the index and
// data have been replaced by then.
void EquipPage::UpdateVehicleUI() {
  EquipmentManager* manager = FindEquipmentManager();
  if (!manager) return;
  currentVehicleIndex = manager->currentVehicleIndex;
  currentVehicleData = manager->GetCurrentVehicleData();
  const PlayerVehicleData& v = currentVehicleData;
  const VehicleData* d = v.vehicleData;
  if (!d) return;  // nothing owned: the page keeps what it showed

  if (Ember::Label* l = vehicleTypeTipTMP.Get()) l->SetText(EquipmentManager::GetVehicleTypeName(d->vehicleType));
  if (Ember::Label* l = vehicleNameTMP.Get()) l->SetText(d->vehicleName);
  const int maxHp = v.GetVehicleMaxHp();
  // The first bar measures current against maximum health, the second that maximum against the
  // highest value the manager gives for the attribute. With 300 current, 400 maximum and 800
  // highest, they show 0.75 and 0.5.
  ShowBar(vehicleCurHpSlider.Get(), vehicleCurHpTMP.Get(), v.curHp, maxHp);
  ShowBar(vehicleHpSlider.Get(), vehicleHpTMP.Get(), maxHp,
          manager->GetVehicleMaxValue(UpgradeAttributeType::结构强度));
  ShowBar(vehicleDefSlider.Get(), vehicleDefTMP.Get(), manager->GetVehicleDef(v),
          manager->GetVehicleMaxValue(UpgradeAttributeType::装甲强度));
  ShowBar(vehicleSpSlider.Get(), vehicleSpTMP.Get(), manager->GetVehicleSp(v),
          manager->GetVehicleMaxValue(UpgradeAttributeType::移动速度));

  // The carousel: one page per owned vehicle; vehicles are never lost, so pages never go.
  const auto& owned = manager->playerVehicleList;
  for (std::size_t i = 0; i < owned.size(); ++i) {
    UIVehicleItem* item = CardAt(vehicleItemUIList, i, vehicleItemUIPrefab, vehicleItemContainer.Get());
    if (item && owned[i].vehicleData) item->UpdateUI(owned[i].vehicleData->imageSprite);
  }

  for (int i = 0; i < EquipmentManager::kSlotCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // The widget list and both data lists are checked separately, because their lengths come from
    // different sources; an index beyond any of them leaves that slot's widget as it is.
    if (k < vehicleWeaponSlotList.size() && k < v.weaponSlotList.size() && k < v.equipWeaponList.size()) {
      // The slot level works as a count of open slots: level 2 opens indexes 0 and 1 and leaves
      // the rest locked. The size of a weapon slot comes from the player's own vehicle record.
      if (ArmamentSlotUI* slot = vehicleWeaponSlotList[k].Get())
        slot->UpdateUI(i < v.weaponSlotLv, v.weaponSlotList[k], i, v.equipWeaponList[k]);
    }
    if (k < vehicleEquipSlotList.size() && k < d->equipSlotList.size() && k < v.equipEquipmentList.size()) {
      // Unlike weapon slot sizes, equipment slot types are read from the vehicle's configuration,
      // while the mounted item and the slot level still come from the player's record.
      if (ArmamentSlotUI* slot = vehicleEquipSlotList[k].Get())
        slot->UpdateUI(i < v.equipSlotLv, d->equipSlotList[k], i, v.equipEquipmentList[k]);
    }
  }
  // Laid out first, so the pager counts the pages it now has.
  if (Ember::GameObject* container = vehicleItemContainer.Get()) {
    if (auto* rect = container->GetComponent<Ember::RectTransform>())
      Ember::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
  }
  if (FlipScrollView* flip = vehicleFlipScroll.Get()) flip->InitScrollView(currentVehicleIndex);
}

// Returns card k, making cards until the list is long enough. Callers walk k upwards from 0, so
// normally at most one card is made per call. When a card can't be made, the failure is logged,
// the list stays short and the caller gets null, so a later redraw tries again.
template <typename Card>
Card* EquipPage::CardAt(std::vector<Ember::Ref<Card>>& cards, std::size_t k, const std::string& prefab,
                        Ember::GameObject* container) {
  while (cards.size() <= k) {
    Ember::GameObject* made = container ? GetEngine().GetResources().Instantiate(prefab, container) : nullptr;
    Card* card = made ? made->GetComponentInChildren<Card>(true) : nullptr;
    if (!card) {
      Ember::Log::Errorf("EquipPage on '{}': card template '{}' could not be made under its container",
                         GetGameObject().Path(), prefab);
      return nullptr;
    }
    cards.emplace_back(card);
  }
  Card* card = cards[k].Get();
  // A card that HideCardsFrom switched off when the list was shorter comes back into use here.
  if (card) card->GetGameObject().SetActive(true);
  return card;
}

namespace {

// Cards past the end of a shorter list are switched off, never destroyed.
template <typename Card>
void HideCardsFrom(std::vector<Ember::Ref<Card>>& cards, std::size_t count) {
  // With five cards and three items, the cards at 3 and 4 go dark; with no items, the whole list
  // does.
  for (std::size_t k = count; k < cards.size(); ++k)
    if (Card* card = cards[k].Get()) card->GetGameObject().SetActive(false);
}

}  // namespace

// Each of the three redraws also lays out the warehouse itself, so one of them can be called alone
// after a change to just its own list.
void EquipPage::UpdateWarehouseUI() {
  UpdateWeaponWarehouseUI();
  UpdateEquipWarehouseUI();
  UpdateFragmentUI();
}

void EquipPage::UpdateWeaponWarehouseUI() {
  EquipmentManager* manager = FindEquipmentManager();
  if (!manager) return;
  const auto& items = manager->playerWeaponList;
  for (std::size_t k = 0; k < items.size(); ++k) {
    SlotHolder* holder = CardAt(weaponSlotHoldList, k, weaponItemUIPrefab, weaponItemContainer.Get());
    // A skipped item still uses up its position, so the cards after it keep matching the manager's
    // list.
    if (!holder || !items[k].weaponData) continue;
    // Weapon sizes and equipment types are separate enums; both are converted to ArmamentSlotType
    // so that the drag code can compare a warehouse card with a vehicle slot.
    holder->UpdateSlotHolder(EquipmentManager::GetArmamentSlotType(items[k].weaponData->weaponSlotType), true);
    // The position k travels with the weapon as its index. A drop hands the card's index to the
    // manager, so after the list is sorted or changed the cards must be redrawn before they are
    // used again.
    holder->UpdateWeaponItemUI(items[k], static_cast<int>(k));
  }
  HideCardsFrom(weaponSlotHoldList, items.size());
  UpdateWarehouseLayout();
}

// Works like the weapon redraw, with k now a position in playerEquipList; an index from one list
// means nothing in the other.
void EquipPage::UpdateEquipWarehouseUI() {
  EquipmentManager* manager = FindEquipmentManager();
  if (!manager) return;
  const auto& items = manager->playerEquipList;
  for (std::size_t k = 0; k < items.size(); ++k) {
    SlotHolder* holder = CardAt(equipSlotHoldList, k, equipItemUIPrefab, equipItemContainer.Get());
    if (!holder || !items[k].equipmentData) continue;
    holder->UpdateSlotHolder(EquipmentManager::GetArmamentSlotType(items[k].equipmentData->equipType), true);
    holder->UpdateEquipItemUI(items[k], static_cast<int>(k));
  }
  HideCardsFrom(equipSlotHoldList, items.size());
  UpdateWarehouseLayout();
}

void EquipPage::UpdateFragmentUI() {
  EquipmentManager* manager = FindEquipmentManager();
  if (!manager) return;
  const auto& items = manager->playerFragmentList;
  for (std::size_t k = 0; k < items.size(); ++k) {
    // Fragments have no slot holder and receive no index: their cards only display, and the drag
    // handling on this page doesn't cover them.
    if (UIFragmentItem* card = CardAt(fragmentItemUIList, k, fragmentItemUIPrefab, fragmentItemContainer.Get()))
      card->UpdateItemUI(items[k]);
  }
  HideCardsFrom(fragmentItemUIList, items.size());
  UpdateWarehouseLayout();
}

void EquipPage::UpdateWarehouseLayout() {
  // The grids are rebuilt before the container, so that the container's own pass runs with their
  // new sizes.
  for (const Ember::Ref<Ember::GameObject>& grid : {weaponItemContainer, equipItemContainer, fragmentItemContainer}) {
    Ember::GameObject* g = grid.Get();
    if (auto* rect = g ? g->GetComponent<Ember::RectTransform>() : nullptr)
      Ember::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
  }
  if (Ember::RectTransform* rect = warehouseContainer.Get()) Ember::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

// ---- popups -----------------------------------------------------------------------------------------

void EquipPage::OpenWeaponDetailPopup(const PlayerWeaponData& weapon, InventoryType where) {
  WeaponDetailPopup* popup = weaponDetailPopup.Get();
  if (!popup) return;
  // The popup is shown first and filled afterwards. UpdateWeaponDetailPopup does only the filling,
  // for refreshing the popup after its weapon has changed.
  popup->State(true);
  popup->UpdateUI(weapon, where);
}

void EquipPage::UpdateWeaponDetailPopup(const PlayerWeaponData& weapon, InventoryType where) {
  if (WeaponDetailPopup* popup = weaponDetailPopup.Get()) popup->UpdateUI(weapon, where);
}

void EquipPage::CloseWeaponDetailPopup() {
  if (WeaponDetailPopup* popup = weaponDetailPopup.Get()) popup->Close();
}

// Follows the same order as the weapon popup: show, then fill.
void EquipPage::OpenEquipDetailPopup(const PlayerEquipData& equip, InventoryType where) {
  EquipDetailPopup* popup = equipDetailPopup.Get();
  if (!popup) return;
  popup->State(true);
  popup->UpdateUI(equip, where);
}

void EquipPage::UpdateEquipDetailPopup(const PlayerEquipData& equip, InventoryType where) {
  if (EquipDetailPopup* popup = equipDetailPopup.Get()) popup->UpdateUI(equip, where);
}

void EquipPage::CloseEquipDetailPopup() {
  if (EquipDetailPopup* popup = equipDetailPopup.Get()) popup->Close();
}

// Opens the popup as well as setting its text, unlike the update methods of the two detail popups.
// The popup and its label are checked independently.
void EquipPage::UpdateFixDetailPopup(const std::string& text) {
  if (UIPage* popup = fixDetailPopup.Get()) popup->State(true);
  if (Ember::Label* label = fixContentTMP.Get()) label->SetText(text);
}

void EquipPage::HideFixDetailPopup() { Hide(fixDetailPopup); }

// Only asks the question; the confirm button wired in Awake starts the decomposing. For 12
// fragments named X the text reads 分解获得12个X, with the colour tag around the 12.
void EquipPage::OpenResolveConfirmPopup(int fragCount, const std::string& fragName) {
  if (UIPage* popup = resolveConfirmPopup.Get()) popup->State(true);
  if (Ember::Label* label = resolveFragCountTMP.Get())
    label->SetText(fmt::format("分解获得<color=yellow>{}</color>个{}", fragCount, fragName));
}

// ---- multi-unequip ------------------------------------------------------------------------------------

void EquipPage::SwitchSlotToggle(bool show) {
  // Hiding the toggles also turns them off, so the chosen slots have to be read before this is
  // called with false.
  for (auto* list : {&vehicleWeaponSlotList, &vehicleEquipSlotList})
    for (const Ember::Ref<ArmamentSlotUI>& slot : *list)
      if (ArmamentSlotUI* s = slot.Get()) s->SwitchSelectToggle(show);
}

namespace {

// Gives list positions in ascending order: with slots 0 and 3 selected the result is {0, 3}. A
// missing widget is passed over but still counted, so each number stays the slot's index on the
// vehicle.
std::vector<int> Selected(const std::vector<Ember::Ref<ArmamentSlotUI>>& slots) {
  std::vector<int> chosen;
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (const ArmamentSlotUI* s = slots[i].Get(); s && s->isSelect) chosen.push_back(static_cast<int>(i));
  return chosen;
}

}  // namespace

std::vector<int> EquipPage::GetSelectWeaponSlot() const { return Selected(vehicleWeaponSlotList); }
std::vector<int> EquipPage::GetSelectEquipSlot() const { return Selected(vehicleEquipSlotList); }

void EquipPage::SwitchDisassembleHighlight(bool on) {
  if (Ember::GameObject* highlight = disBTNHighlightGO.Get()) highlight->SetActive(on);
}

void EquipPage::CancelAllSlotSelect() {
  // Goes through each toggle rather than writing isSelect, so the slot itself keeps its selection
  // and its marks in step. The toggles stay visible and the multi-unequip mode is not ended.
  for (auto* list : {&vehicleWeaponSlotList, &vehicleEquipSlotList})
    for (const Ember::Ref<ArmamentSlotUI>& slot : *list)
      if (ArmamentSlotUI* s = slot.Get(); s && s->slotToggle) s->slotToggle->SetIsOn(false);
}

// ---- the UI root and the tutorial ---------------------------------------------------------------------

void EquipPage::CloseAllSonPage() {
  // Uses Deactivate for all four popups, so they disappear at once without State or Close being
  // called.
  Deactivate(weaponDetailPopup.Get());
  Deactivate(equipDetailPopup.Get());
  Deactivate(fixDetailPopup.Get());
  Deactivate(resolveConfirmPopup.Get());
}

void EquipPage::ResetScrollPos() {
  if (Ember::ScrollRect* view = warehouseScrollView.Get()) view->SetVerticalNormalizedPosition(1);
}

// Covers the sort list and the two buttons on the page itself; the buttons inside the popups keep
// working.
void EquipPage::SwitchEquipBtnInteract(bool on) {
  if (Ember::Dropdown* sort = switchSortTypeDROP.Get()) sort->SetInteractable(on);
  if (UIButton* b = disassembleArmBTN.Get()) b->isInteractable = on;
  if (UIButton* b = fixCurVehicleBTN.Get()) b->isInteractable = on;
}

void EquipPage::SwitchAllSlotDragInteract(bool on) {
  // DragItem must sit on the same object as the card. The parameter is a plain Component because
  // weapon and equipment cards are different types.
  auto lock = [on](Ember::Component* card) {
    if (!card) return;
    if (auto* drag = card->GetGameObject().GetComponent<DragItem>()) drag->isInteract = on;
  };
  for (const Ember::Ref<ArmamentSlotUI>& slot : vehicleWeaponSlotList)
    if (ArmamentSlotUI* s = slot.Get()) lock(s->weaponItemUI.Get());
  for (const Ember::Ref<ArmamentSlotUI>& slot : vehicleEquipSlotList)
    if (ArmamentSlotUI* s = slot.Get()) lock(s->equipItemUI.Get());
  // Includes warehouse cards that are switched off at the moment, since those are reused. A card
  // made after this call starts with its own isInteract value.
  for (const Ember::Ref<SlotHolder>& h : weaponSlotHoldList)
    if (SlotHolder* holder = h.Get()) lock(holder->weaponItemUI.Get());
  for (const Ember::Ref<SlotHolder>& h : equipSlotHoldList)
    if (SlotHolder* holder = h.Get()) lock(holder->equipItemUI.Get());
}

// ---- the drag -------------------------------------------------------------------------------------------

void EquipPage::ToggleDisassembleArea(bool isOpen) {
  // Opened when a drag begins and closed by the snap back, which comes after the drop has been
  // decided, so the area is still there to be hit.
  if (Ember::GameObject* area = disassembleArea.Get()) area->SetActive(isOpen);
}

// Lights the slots that could take the dragged weapon. Take size 1 dragged out of a vehicle slot
// of size 2: slot 0 is too small, a size 2 slot holding a size 2 weapon lights up, and a size 3
// slot holding a size 3 weapon does not. Dragged from the warehouse, the same weapon lights both
// of the larger slots.
void EquipPage::ShowCanEquipWeaponSlot(InventoryType inventoryType, ArmamentSlotType weaponSlotType,
                                       ArmamentSlotType holderSlotType) {
  for (const Ember::Ref<ArmamentSlotUI>& ref : vehicleWeaponSlotList) {
    ArmamentSlotUI* slot = ref.Get();
    SlotHolder* holder = slot ? slot->slotHolder.Get() : nullptr;
    // The size test mirrors the one DragItem applies to a warehouse weapon on release; change both
    // together, or the highlight will disagree with the drop.
    if (!holder || !holder->isUnlock || ToInt(holder->slotType) < ToInt(weaponSlotType)) continue;
    const UIWeaponItem* mounted = slot->weaponItemUI.Get();
    const bool holdsLarger = slot->isHaveItem && mounted && ToInt(mounted->slotType) > ToInt(weaponSlotType);
    // From the vehicle, a slot with a larger weapon could only swap back into a slot of its size.
    if (inventoryType == InventoryType::载具 && holdsLarger && holder->slotType != holderSlotType) continue;
    slot->SetHighlight(true, false);
  }
}

void EquipPage::ShowCanEquipEquipSlot(ArmamentSlotType slotType) {
  for (const Ember::Ref<ArmamentSlotUI>& ref : vehicleEquipSlotList) {
    ArmamentSlotUI* slot = ref.Get();
    SlotHolder* holder = slot ? slot->slotHolder.Get() : nullptr;
    // Equipment needs the exact type, with no larger-fits-smaller rule, and an occupied slot
    // lights up like an empty one.
    if (holder && holder->isUnlock && holder->slotType == slotType) slot->SetHighlight(true, false);
  }
}

namespace {

// Tests the area of each holder rather than the object that was hit. Locked slots count too, which
// lets the drop reach the check that explains the lock to the player.
bool InAnyHolder(const std::vector<Ember::Ref<ArmamentSlotUI>>& slots, Ember::Vec2 point) {
  for (const Ember::Ref<ArmamentSlotUI>& ref : slots) {
    const ArmamentSlotUI* slot = ref.Get();
    const SlotHolder* holder = slot ? slot->slotHolder.Get() : nullptr;
    const auto* rect = holder ? holder->GetGameObject().GetComponent<Ember::RectTransform>() : nullptr;
    if (rect && Ember::RectTransformUtility::RectangleContainsScreenPoint(*rect, point)) return true;
  }
  return false;
}

}  // namespace

bool EquipPage::CheckInWeaponSlotUI(Ember::Vec2 screenPoint) const {
  return InAnyHolder(vehicleWeaponSlotList, screenPoint);
}

bool EquipPage::CheckInEquipSlotUI(Ember::Vec2 screenPoint) const {
  return InAnyHolder(vehicleEquipSlotList, screenPoint);
}

void EquipPage::CloseAllSlotHighlight() {
  // Clears both lists although a drag lights only one, so the caller need not remember which kind
  // of card was dragged.
  for (auto* list : {&vehicleWeaponSlotList, &vehicleEquipSlotList})
    for (const Ember::Ref<ArmamentSlotUI>& slot : *list)
      if (ArmamentSlotUI* s = slot.Get()) s->SetHighlight(false, false);
}

// ---- switching vehicle ----------------------------------------------------------------------------------

void EquipPage::Event_SwitchVehicle() {
  FlipScrollView* flip = vehicleFlipScroll.Get();
  if (!flip) return;
  // The pager's page number is also the vehicle's index, because the carousel has one page per
  // owned vehicle in the same order.
  currentVehicleIndex = flip->curPageIndex;
  if (EquipmentManager* m = FindEquipmentManager()) m->SwitchCurrentVehicle(currentVehicleIndex);
  // The selection consists of slot positions, so it is dropped on a switch; otherwise positions
  // picked on the previous vehicle would apply to the new one.
  CancelAllSlotSelect();
  if (IArmamentPageGuide* guide = FindPageGuide()) guide->SwitchVehicleOver();
}

}  // namespace Vesmark
