#pragma once
// The equipment tab: the vehicle in use (type, name, four bars, the carousel of owned vehicles,
// three weapon and three equipment slots), the warehouse grids of weapons, equipment and fragment
// stacks, the sort selector, multi-unequip, the repair popup, the decompose confirmation, the two
// detail popups and the drag layer. It draws what the equipment manager holds and forwards every
// input to it; it owns no game state. The manager finds it below "UIGame" by IEquipPageView; the
// UI root calls its ISonPages and IListPage parts on the page's own object.
//
// Cards are made from their templates when the warehouse first needs them and are never
// destroyed: a shorter warehouse deactivates the cards past its end. Every grid redraw rebuilds
// the warehouse layout at once, so the scroll content has its final size on the same frame.
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/object/Ref.h"
#include "game/armament/ArmamentViews.h"
#include "game/core/save/PlayerVehicleData.h"
#include "game/core/ui-root/UIRootManagers.h"
#include "game/foundation/ui/UIPage.h"

namespace Ember {
class Dropdown;
class Label;
class RectTransform;
class ScrollRect;
class Slider;
}  // namespace Ember

namespace Vesmark {

class ArmamentSlotUI;
class EquipDetailPopup;
class FlipScrollView;
class SlotHolder;
class UIButton;
class UIFragmentItem;
class UIVehicleItem;
class WeaponDetailPopup;

class EquipPage : public UIPage, public IEquipPageView, public ISonPages, public IListPage {
  EMBER_COMPONENT(EquipPage)
 public:
  static void Fields(Ember::FieldList<EquipPage>& f);

  // The vehicle in use.
  Ember::Ref<Ember::Label> vehicleTypeTipTMP;
  Ember::Ref<Ember::Label> vehicleNameTMP;
  Ember::Ref<Ember::Slider> vehicleCurHpSlider;
  Ember::Ref<Ember::Label> vehicleCurHpTMP;
  Ember::Ref<Ember::Slider> vehicleHpSlider;
  Ember::Ref<Ember::Label> vehicleHpTMP;
  Ember::Ref<Ember::Slider> vehicleDefSlider;
  Ember::Ref<Ember::Label> vehicleDefTMP;
  Ember::Ref<Ember::Slider> vehicleSpSlider;
  Ember::Ref<Ember::Label> vehicleSpTMP;
  // The carousel.
  Ember::Ref<Ember::GameObject> vehicleItemContainer;
  std::vector<Ember::Ref<UIVehicleItem>> vehicleItemUIList;
  std::string vehicleItemUIPrefab;
  Ember::Ref<FlipScrollView> vehicleFlipScroll;
  // The six slots.
  std::vector<Ember::Ref<ArmamentSlotUI>> vehicleWeaponSlotList;
  std::vector<Ember::Ref<ArmamentSlotUI>> vehicleEquipSlotList;
  // Repairs.
  Ember::Ref<UIButton> fixCurVehicleBTN;
  Ember::Ref<UIPage> fixDetailPopup;
  Ember::Ref<Ember::Label> fixContentTMP;
  Ember::Ref<UIButton> confirmFixBTN;
  Ember::Ref<UIButton> closeFixPageBTN;
  // The warehouse.
  Ember::Ref<Ember::Dropdown> switchSortTypeDROP;  // option i is SortRule i
  Ember::Ref<UIButton> disassembleArmBTN;
  Ember::Ref<Ember::GameObject> disBTNHighlightGO;
  Ember::Ref<Ember::GameObject> weaponItemContainer;
  Ember::Ref<Ember::GameObject> equipItemContainer;
  Ember::Ref<Ember::GameObject> fragmentItemContainer;
  Ember::Ref<Ember::RectTransform> warehouseContainer;
  Ember::Ref<Ember::ScrollRect> warehouseScrollView;
  std::string weaponItemUIPrefab;  // SlotHolder templates
  std::string equipItemUIPrefab;
  std::string fragmentItemUIPrefab;
  std::vector<Ember::Ref<SlotHolder>> weaponSlotHoldList;  // the cards made so far
  std::vector<Ember::Ref<SlotHolder>> equipSlotHoldList;
  std::vector<Ember::Ref<UIFragmentItem>> fragmentItemUIList;
  // Popups and the drag.
  Ember::Ref<Ember::GameObject> disassembleArea;
  Ember::Ref<WeaponDetailPopup> weaponDetailPopup;
  Ember::Ref<EquipDetailPopup> equipDetailPopup;
  Ember::Ref<Ember::RectTransform> dragPage;
  Ember::Ref<UIPage> resolveConfirmPopup;
  Ember::Ref<Ember::Label> resolveFragCountTMP;
  Ember::Ref<UIButton> resolveConfirmBTN;
  Ember::Ref<UIButton> resolveCancelBTN;
  // The vehicle drawn last, for drawing only.
  int currentVehicleIndex = 0;
  PlayerVehicleData currentVehicleData;

  // ---- what the equipment manager calls ----
  void UpdatePageUI() override;
  void UpdateVehicleUI() override;
  void UpdateWarehouseUI();
  void UpdateWeaponWarehouseUI() override;
  void UpdateEquipWarehouseUI() override;
  void UpdateFragmentUI() override;
  void UpdateWarehouseLayout();
  void OpenWeaponDetailPopup(const PlayerWeaponData& weapon, InventoryType where) override;
  void UpdateWeaponDetailPopup(const PlayerWeaponData& weapon, InventoryType where) override;
  void CloseWeaponDetailPopup() override;
  void OpenEquipDetailPopup(const PlayerEquipData& equip, InventoryType where) override;
  void UpdateEquipDetailPopup(const PlayerEquipData& equip, InventoryType where) override;
  void CloseEquipDetailPopup() override;
  void UpdateFixDetailPopup(const std::string& text) override;
  void HideFixDetailPopup() override;
  void OpenResolveConfirmPopup(int fragCount, const std::string& fragName);

  // ---- multi-unequip ----
  void SwitchSlotToggle(bool show) override;
  std::vector<int> GetSelectWeaponSlot() const override;
  std::vector<int> GetSelectEquipSlot() const override;
  void SwitchDisassembleHighlight(bool on) override;
  void CancelAllSlotSelect();

  // ---- the UI root and the tutorial ----
  void CloseAllSonPage() override;
  void ResetScrollPos() override;
  Ember::ScrollRect* ListScrollView() override { return warehouseScrollView.Get(); }
  void SwitchEquipBtnInteract(bool on);
  void SwitchAllSlotDragInteract(bool on);

  // ---- the drag ----
  void ToggleDisassembleArea(bool isOpen);
  void ShowCanEquipWeaponSlot(InventoryType inventoryType, ArmamentSlotType weaponSlotType,
                              ArmamentSlotType holderSlotType);
  void ShowCanEquipEquipSlot(ArmamentSlotType slotType);
  bool CheckInWeaponSlotUI(Ember::Vec2 screenPoint) const;
  bool CheckInEquipSlotUI(Ember::Vec2 screenPoint) const;
  void CloseAllSlotHighlight();

  void Event_SwitchVehicle();
  void Awake() override;

  // The page that holds a card: the nearest one above it.
  static EquipPage* Of(Ember::GameObject* object);

 private:
  // Card k of a grid, made from its template under the container when missing.
  template <typename Card>
  Card* CardAt(std::vector<Ember::Ref<Card>>& cards, std::size_t k, const std::string& prefab,
               Ember::GameObject* container);
  static void ShowBar(Ember::Slider* bar, Ember::Label* label, int value, int bound);
};

}  // namespace Vesmark
