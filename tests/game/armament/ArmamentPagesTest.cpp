// The equipment and vehicle pages of the shipped start scene, driven as their widgets are: the
// drop decisions of a dragged card, the redraw that follows each operation, the cards' tap and
// long press, the select mode, the popups' rows, the carousel of a new game, and the vehicle
// page's trees, numbers and scroll positions.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "game/armament/EquipmentManager.h"
#include "game/armament/pages/ArmamentCards.h"
#include "game/armament/pages/ArmamentDetailPopups.h"
#include "game/armament/pages/ArmamentSlotUI.h"
#include "game/armament/pages/DragItem.h"
#include "game/armament/pages/EquipPage.h"
#include "game/armament/pages/VehiclePage.h"
#include "game/armament/pages/VehicleTechTree.h"
#include "game/core/save/DataManager.h"
#include "game/foundation/ui/FlipScrollView.h"
#include "game/foundation/ui/UIButton.h"
#include "game/foundation/ui/UIPopTip.h"
#include "tests/game/core/ui-root/UIRootFixture.h"

namespace Vesmark::Testing {
namespace {

// Drives the equipment and vehicle pages inside the loaded start scene. Opening a tab switches its
// toggle on, lets two frames pass and stores pointers to the manager and the page. A test then
// acts as the widgets do, through a card's Drop or a button's events, and reads the outcome both
// in the manager's player lists and in the texts and active flags on the page. Refusals are read
// from the general tip area. OpenEquipTab has to run before the other helpers, because they
// dereference the pointers it sets.
class ArmamentPagesTest : public UIRootFixture {
 protected:
  void OpenEquipTab() {
    // A failed ASSERT returns only from the function it stands in. Wrapping the call, here and in
    // the tests, stops the caller too, before it reaches pointers that were never set.
    ASSERT_NO_FATAL_FAILURE(LoadStart());
    // The cast gives null when the hub holds some other type, which the ASSERT below turns into a
    // readable failure.
    manager = dynamic_cast<EquipmentManager*>(GameManager::Instance()->equipmentManager.Get());
    page = dynamic_cast<EquipPage*>(root->equipPage.Get());
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(page, nullptr);
    TabToggle(Menu().equipmentPageToggle).SetIsOn(true);
    Frames(2);
    // Tips raised while the scene and the tab open would otherwise be counted by tests that
    // compare the whole tip list.
    root->popTipGeneral->infos.clear();
  }

  PlayerVehicleData& Vehicle() {
    // Returns the live record, so a test sees the effect of an operation by calling this again;
    // take a copy where the earlier state is needed.
    return manager->playerVehicleList[static_cast<std::size_t>(manager->currentVehicleIndex)];
  }
  ArmamentSlotUI& WeaponSlot(int i) { return *page->vehicleWeaponSlotList[static_cast<std::size_t>(i)]; }
  ArmamentSlotUI& EquipSlot(int i) { return *page->vehicleEquipSlotList[static_cast<std::size_t>(i)]; }

  // A warehouse weapon of the catalogue's first definition of that size, the page redrawn.
  void AddWarehouseWeapon(WeaponSlotType size) {
    for (const WeaponData& d : DataManager::GlobalData().allWeaponList) {
      if (d.weaponSlotType != size) continue;
      // The redraw is requested by hand after the weapon is added, so that WarehouseWeaponCard can
      // find its card.
      manager->GetNewWeapon(d, true);
      manager->UpdateEquipPageUI();
      return;
    }
    // FAIL leaves only this helper; the calling test runs on with the failure recorded.
    FAIL() << "the catalogue has no weapon of that size";
  }
  UIWeaponItem& WarehouseWeaponCard(WeaponSlotType size) {
    // Holders stay in this list, switched off, when the warehouse shrinks, and the index of such a
    // card may lie past the end of playerWeaponList. The active check must therefore come before
    // the lookup by index.
    for (const Ember::Ref<SlotHolder>& h : page->weaponSlotHoldList) {
      UIWeaponItem* card = h->weaponItemUI.Get();
      if (card && card->GetGameObject().ActiveInHierarchy() &&
          manager->playerWeaponList[static_cast<std::size_t>(card->index)].weaponData->weaponSlotType == size)
        return *card;
    }
    // FAIL cannot be used in a function that returns a value. The failure is recorded and the
    // first card returned, so that the caller still gets a valid reference.
    ADD_FAILURE() << "no warehouse card of that size";
    return *page->weaponSlotHoldList.front()->weaponItemUI;
  }
  UIEquipItem& WarehouseEquipCard() { return *page->equipSlotHoldList.front()->equipItemUI; }

  static Ember::Vec2 CentreOf(Ember::GameObject& object) {
    const Ember::Rect r = object.GetComponent<Ember::RectTransform>()->ScreenRect();
    // The corner plus half the size: a rect at (10, 20) of 40 by 60 gives (30, 50).
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // The drop of a card onto an object, as the release decides it.
  static void DropOn(Ember::Component& card, Ember::GameObject* target, Ember::Vec2 point) {
    // Calls the decision directly, without the drag before it. A null target stands for a release
    // over no object.
    card.GetGameObject().GetComponent<DragItem>()->Drop(point, target);
  }
  static void DropOn(Ember::Component& card, Ember::GameObject& target) { DropOn(card, &target, CentreOf(target)); }

  std::vector<std::string> Tips() const {
    std::vector<std::string> out;
    for (const UIPopTip::Info& info : root->popTipGeneral->infos)
      out.push_back(std::any_cast<PopTipText>(info.value).text);
    return out;
  }
  // Reads the card's text whether or not the card is showing, so an emptied slot has to be
  // recognised by the card's active flag instead.
  static std::string Name(const ArmamentSlotUI& slot) { return slot.weaponItemUI->itemNameTMP->Text(); }

  EquipmentManager* manager = nullptr;
  EquipPage* page = nullptr;
};

// ---- the drop decisions ------------------------------------------------------------------------

TEST_F(ArmamentPagesTest, AWarehouseWeaponDroppedOnAnOpenEmptySlotIsMountedAndShownThere) {
  ASSERT_NO_FATAL_FAILURE(OpenEquipTab());
  // The drop needs a slot that is open but empty. The slot is cleared first, and the next line
  // makes sure its card has gone before the drop is tried.
  manager->DisassembleDragArmament(true, 1);
  ASSERT_FALSE(WeaponSlot(1).weaponItemUI->GetGameObject().ActiveSelf());
  UIWeaponItem& card = WarehouseWeaponCard(WeaponSlotType::轻型);
  // The name is copied before the drop, because the redraw may give this card another weapon to
  // show.
  const std::string name = card.itemNameTMP->Text();
  const std::size_t before = manager->playerWeaponList.size();

  DropOn(card, WeaponSlot(1).GetGameObject());

  EXPECT_TRUE(Tips().empty());
  // One fewer in the warehouse: the weapon moved instead of being copied, and the empty slot had
  // nothing to send back.
  EXPECT_EQ(manager->playerWeaponList.size(), before - 1);
  ASSERT_NE(Vehicle().equipWeaponList[1].weaponData, nullptr);
  // The page was redrawn by the operation: the slot shows its new card.
  EXPECT_TRUE(WeaponSlot(1).weaponItemUI->GetGameObject().ActiveSelf());
  EXPECT_EQ(Name(WeaponSlot(1)), name);
}

TEST_F(ArmamentPagesTest, AWarehouseWeaponDroppedOnAnOccupiedSlotTradesPlaces) {
  ASSERT_NO_FATAL_FAILURE(OpenEquipTab());
  // Both ids are read before the drop, since the trade rewrites the slot and the warehouse list.
  const int mountedId = Vehicle().equipWeaponList[0].weaponID;
  UIWeaponItem& card = WarehouseWeaponCard(WeaponSlotType::轻型);
  const int draggedId = manager->playerWeaponList[static_cast<std::size_t>(card.index)].weaponID;

  DropOn(card, WeaponSlot(0).GetGameObject());

  EXPECT_EQ(Vehicle().equipWeaponList[0].weaponID, draggedId);
  bool backInWarehouse = false;
  // The whole list is searched, because the test does not fix the position at which the replaced
  // weapon returns.
  for (const PlayerWeaponData& w : manager->playerWeaponList) backInWarehouse |= w.weaponID == mountedId;
  EXPECT_TRUE(backInWarehouse);
}

// What a refused drop says; nothing else changes.
struct RefusedDrop {
  const char* name;
  // A pointer to member picks the text, and the expected string is read from PrefabCategory when
  // the row runs, so rewording a tip does not break the table.
  std::string PrefabCategory::*tip;
  bool equipmentCard;   // the warehouse equipment instead of a weapon
  WeaponSlotType size;  // of the dragged weapon
  int slot;             // the vehicle weapon slot it lands on
};

TEST_F(ArmamentPagesTest, ARefusedDropShowsWhyAndChangesNothing) {
  const RefusedDrop rows[] = {
      {.name = "a large weapon on an open light slot",
       .tip = &PrefabCategory::weaponSlotNoMatchTip,
       .equipmentCard = false,
       .size = WeaponSlotType::大型,
       .slot = 0},
      {.name = "a weapon on the locked third slot",
       .tip = &PrefabCategory::slotLockTip,
       .equipmentCard = false,
       .size = WeaponSlotType::轻型,
       .slot = 2},
      {.name = "equipment on a weapon slot",
       .tip = &PrefabCategory::slotNoMatchTip,
       .equipmentCard = true,
       .size = WeaponSlotType::轻型,
       .slot = 0},
  };
  ASSERT_NO_FATAL_FAILURE(OpenEquipTab());
  // The first row drags a large weapon, so one is put into the warehouse before the rows start.
  AddWarehouseWeapon(WeaponSlotType::大型);
  for (const RefusedDrop& row : rows) {
    SCOPED_TRACE(row.name);
    // Emptied for each row, so that the comparison below sees the tip of this row alone.
    root->popTipGeneral->infos.clear();
    // A copy is needed: a reference would be compared with itself after the drop and could not
    // show a change.
    const std::vector<PlayerWeaponData> mounted = Vehicle().equipWeaponList;
    const std::size_t warehouse = manager->playerWeaponList.size();
    // The cast gives both arms of the conditional the type Component&, so the result refers to the
    // real card, whichever kind it is.
    Ember::Component& card =
        row.equipmentCard ? static_cast<Ember::Component&>(WarehouseEquipCard()) : WarehouseWeaponCard(row.size);

    DropOn(card, WeaponSlot(row.slot).GetGameObject());

    // Comparing the whole list also requires exactly one tip, not just the right one among
    // several.
    EXPECT_EQ(Tips(), std::vector<std::string>{DataManager::PrefabCategory().*row.tip});
    EXPECT_EQ(manager->playerWeaponList.size(), warehouse);
    for (std::size_t i = 0; i < mounted.size(); ++i)
      EXPECT_EQ(Vehicle().equipWeaponList[i].weaponID, mounted[i].weaponID);
  }
}

TEST_F(ArmamentPagesTest, AMountedWeaponLeavesOnlyOverTheUnequipArea) {
  ASSERT_NO_FATAL_FAILURE(OpenEquipTab());
  UIWeaponItem& card = *WeaponSlot(0).weaponItemUI;
  const std::size_t warehouse = manager->playerWeaponList.size();

  // Its own slot, and empty space outside the slots: nothing, and no tip.
  DropOn(card, WeaponSlot(0).GetGameObject());
  // With a null target only the point is left to go by, and (2, 2) serves as a place outside the
  // slots.
  DropOn(card, nullptr, {2, 2});
  EXPECT_TRUE(Tips().empty());
  EXPECT_EQ(manager->playerWeaponList.size(), warehouse);
  ASSERT_NE(Vehicle().equipWeaponList[0].weaponData, nullptr);

  page->ToggleDisassembleArea(true);
  Ember::GameObject& area = *page->disassembleArea;
  // Checked before the drop, so that an area without its tag is reported as such and not as a
  // weapon that failed to leave.
  ASSERT_TRUE(area.CompareTag(kDisassembleTag));
  DropOn(card, area);

  EXPECT_EQ(manager->playerWeaponList.size(), warehouse + 1);
  // An emptied slot keeps its entry in equipWeaponList; a null weaponData marks it as empty. Slot
  // numbers therefore stay valid as indexes.
  EXPECT_EQ(Vehicle().equipWeaponList[0].weaponData, nullptr);
  EXPECT_FALSE(WeaponSlot(0).weaponItemUI->GetGameObject().ActiveSelf());
}

TEST_F(ArmamentPagesTest, AClosedTutorialGateTakesTheDropSilently) {
  ASSERT_NO_FATAL_FAILURE(OpenEquipTab());
  // With the gate open this same drop would trade places, as the occupied-slot test shows. With
  // all three flags false the mounted weapon stays and no tip appears.
  manager->SwitchWeaponSlotInteract({false, false, false});
  const int mountedId = Vehicle().equipWeaponList[0].weaponID;

  DropOn(WarehouseWeaponCard(WeaponSlotType::轻型), WeaponSlot(0).GetGameObject());

  EXPECT_TRUE(Tips().empty());
  EXPECT_EQ(Vehicle().equipWeaponList[0].weaponID, mountedId);
}

TEST_F(ArmamentPagesTest, ADraggedCardFlyingOverTheSlotsLightsOnlyThoseThatTakeIt) {
  ASSERT_NO_FATAL_FAILURE(OpenEquipTab());
  // Slot 0 lights although it holds a weapon, since a weapon dropped there trades places. Slot 2
  // is the locked one, so it stays dark even for a light weapon.
  page->ShowCanEquipWeaponSlot(InventoryType::仓库, ArmamentSlotType::轻型武器槽, ArmamentSlotType::轻型武器槽);
  EXPECT_TRUE(WeaponSlot(0).selectHighlightGO->ActiveSelf());
  EXPECT_TRUE(WeaponSlot(1).selectHighlightGO->ActiveSelf());
  EXPECT_FALSE(WeaponSlot(2).selectHighlightGO->ActiveSelf()) << "locked";
  page->CloseAllSlotHighlight();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(WeaponSlot(i).selectHighlightGO->ActiveSelf());
}

// ---- cards, slots and select mode ---------------------------------------------------------------

TEST_F(ArmamentPagesTest, ATapOpensTheDetailPopupButALongPressDoesNot) {
  ASSERT_NO_FATAL_FAILURE(OpenEquipTab());
  UIWeaponItem& card = *WeaponSlot(0).weaponItemUI;
  UIButton& button = *card.showDetailBTN;
  Ember::GameObject& popup = page->weaponDetailPopup->GetGameObject();

  // The order matters: the release that ends a long press must not open the popup, while the next
  // release on its own must. This also shows that a long press silences one release, not all later
  // ones.
  button.PointerLongPress.Invoke();
  button.PointerUp.Invoke();
  // A frame passes before the negative check, so that a popup opened with a delay would still be
  // caught.
  Frames(1);
  EXPECT_FALSE(popup.ActiveSelf());

  button.PointerUp.Invoke();
  Frames(1);
  ASSERT_TRUE(popup.ActiveSelf());
  WeaponDetailPopup& detail = *page->weaponDetailPopup;
  EXPECT_EQ(detail.weaponNameTMP->Text(), Vehicle().equipWeaponList[0].weaponData->weaponName);
  // Mounted: unequip, not equip.
  EXPECT_FALSE(detail.equipBTN->GetGameObject().ActiveSelf());
  EXPECT_TRUE(detail.disassembleBTN->GetGameObject().ActiveSelf());
  // One row per upgrade line, the rest hidden.
  const std::size_t lines = Vehicle().equipWeaponList[0].upgradeItemLvList.size();
  // The loop runs over all the row widgets, not just the used ones: with four upgrade lines, rows
  // 0 to 3 must show and any beyond them must be hidden.
  for (std::size_t k = 0; k < detail.weaponUpItemList.size(); ++k)
    EXPECT_EQ(detail.weaponUpItemList[k]->GetGameObject().ActiveSelf(), k < lines) << "row " << k;
}

TEST_F(ArmamentPagesTest, TheVehiclePartShowsLockedSlotsTheSupportMarkerAndNoBadgeOnMountedCards) {
  ASSERT_NO_FATAL_FAILURE(OpenEquipTab());
  // The slot level doubles as the index of the first locked slot: at level 2, slots 0 and 1 are
  // open and slot 2 is locked. This holds only while the level is below the number of slots.
  ArmamentSlotUI& locked = WeaponSlot(Vehicle().weaponSlotLv);
  EXPECT_TRUE(locked.lockGO->ActiveSelf());
  EXPECT_FALSE(locked.slotTypeIMG->GetGameObject().ActiveSelf());
  EXPECT_FALSE(locked.slotToggle->Interactable());
  const auto& types = Vehicle().vehicleData->equipSlotList;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Comparing the flag with the condition checks both directions: support slots carry the marker
    // and the others do not.
    EXPECT_EQ(EquipSlot(i).inProgressGO->ActiveSelf(), types[static_cast<std::size_t>(i)] == EquipSlotType::支援);
    // Empty slots are skipped, as only a mounted card's badge is in question.
    if (WeaponSlot(i).isHaveItem) EXPECT_FALSE(WeaponSlot(i).weaponItemUI->highValueTip->ActiveSelf());
  }
  EXPECT_EQ(page->vehicleNameTMP->Text(), Vehicle().vehicleData->vehicleName);
  // The maximum comes from the vehicle's own calculation, so the text is held to the same number
  // the rules use.
  const int maxHp = Vehicle().GetVehicleMaxHp();
  EXPECT_EQ(page->vehicleCurHpTMP->Text(), std::to_string(Vehicle().curHp) + "/" + std::to_string(maxHp));
}

TEST_F(ArmamentPagesTest, InSelectModeOnlyOpenOccupiedSlotsCanBeChosen) {
  ASSERT_NO_FATAL_FAILURE(OpenEquipTab());
  page->SwitchSlotToggle(true);
  // All three toggles are switched on in the same way; the page itself must turn the locked and
  // the empty one off again, which the IsOn checks below confirm.
  WeaponSlot(0).slotToggle->SetIsOn(true);  // occupied
  WeaponSlot(2).slotToggle->SetIsOn(true);  // locked
  EquipSlot(0).slotToggle->SetIsOn(true);   // open, empty
  EXPECT_EQ(page->GetSelectWeaponSlot(), std::vector<int>{0});
  EXPECT_TRUE(page->GetSelectEquipSlot().empty());
  EXPECT_FALSE(WeaponSlot(2).slotToggle->IsOn());
  EXPECT_FALSE(EquipSlot(0).slotToggle->IsOn());
  // Leaving select mode must also drop the choice, or slot 0 would still be reported the next
  // time.
  page->SwitchSlotToggle(false);
  EXPECT_TRUE(page->GetSelectWeaponSlot().empty());
}

TEST_F(ArmamentPagesTest, WarehouseCardsAreMadeOnceAndSwitchedOffWhenTheListShrinks) {
  ASSERT_NO_FATAL_FAILURE(OpenEquipTab());
  // Each call adds a weapon and redraws, so afterwards there is one holder for each warehouse
  // weapon.
  for (int i = 0; i < 4; ++i) AddWarehouseWeapon(WeaponSlotType::轻型);
  const std::size_t made = page->weaponSlotHoldList.size();
  ASSERT_EQ(made, manager->playerWeaponList.size());
  // The list is cut directly, past the manager's operations, so nothing redraws the page until the
  // next line asks for it. The four weapons added above guarantee that this shrinks the list.
  manager->playerWeaponList.resize(2);
  page->UpdateWeaponWarehouseUI();
  EXPECT_EQ(page->weaponSlotHoldList.size(), made);
  // Holders 0 and 1 stay on; the rest are kept for reuse but hidden.
  for (std::size_t k = 0; k < made; ++k)
    EXPECT_EQ(page->weaponSlotHoldList[k]->GetGameObject().ActiveSelf(), k < 2) << "card " << k;
}

TEST_F(ArmamentPagesTest, TheCarouselOfANewGameHoldsOnePageAtOffsetZero) {
  ASSERT_NO_FATAL_FAILURE(OpenEquipTab());
  // The case depends on a single vehicle, so that is confirmed before the carousel is read.
  ASSERT_EQ(manager->playerVehicleList.size(), 1u);
  FlipScrollView& flip = *page->vehicleFlipScroll;
  EXPECT_EQ(flip.pageCount, 1);
  EXPECT_EQ(flip.pageFlipOffset, 0.0f);
  EXPECT_EQ(flip.curPageIndex, 0);
  // With one page, a share computed over pageCount - 1 would be a division by zero, and the
  // resulting NaN would spread into the position.
  EXPECT_FALSE(std::isnan(flip.Position()));
}

// ---- the popups' rows -----------------------------------------------------------------------------

TEST_F(ArmamentPagesTest, AGainRowReadsValueFlatAndPercent) {
  ASSERT_NO_FATAL_FAILURE(OpenEquipTab());
  GainDetailItem& row = *page->weaponDetailPopup->gainDetailItemList.front();
  // The row is fed made-up numbers, so the result does not depend on the catalogue: value 120,
  // flat gain 10 and percent gain 5 become "120(+10)(+5%)".
  row.UpdateUI(UpgradeType::威力, "", "威力", 120, 10, 5);
  EXPECT_EQ(row.gainValueTMP->Text(), "120(+10)(+5%)");
}

TEST_F(ArmamentPagesTest, AnUpgradeRowShowsItsCostTurnsRedWhenShortAndStopsAtTheTop) {
  ASSERT_NO_FATAL_FAILURE(OpenEquipTab());
  // A copy for filling the row; the live level is read through Vehicle() further down to see
  // whether the click changed it.
  const PlayerWeaponData weapon = Vehicle().equipWeaponList[0];
  ArmamentUpgradeItem& row = *page->weaponDetailPopup->weaponUpItemList.front();
  const int top = DataManager::GlobalData().maxWeaponLv;

  // One level below the top with no fragments owned: the cost is still shown, in the colour for a
  // shortage.
  row.UpdateWeaponUI(weapon, {.upgradeType = UpgradeType::威力, .upgradeItemLv = top - 1}, 1, 10, 0);
  const int cost = manager->GetWeaponUpFragCost(top - 1);
  EXPECT_EQ(row.fragCostTMP->Text(), std::to_string(cost) + "/0");
  EXPECT_EQ(row.fragCostTMP->color, ArmamentUpgradeItem::kShortColor);
  EXPECT_FALSE(row.canUpgradeTipGO->ActiveSelf());
  // canUpgrade stays true without enough fragments: it tells that the line has a next level, not
  // that the player can pay for it. The hidden tip object carries the second meaning.
  EXPECT_TRUE(row.canUpgrade);

  row.UpdateWeaponUI(weapon, {.upgradeType = UpgradeType::威力, .upgradeItemLv = top}, 1, 10, 0);
  EXPECT_EQ(row.fragCostTMP->Text(), "--");
  EXPECT_FALSE(row.canUpgrade);
  EXPECT_TRUE(row.noInteractGO->ActiveSelf());
  const int levelBefore = Vehicle().equipWeaponList[0].upgradeItemLvList[0].upgradeItemLv;
  // The button can still receive the event at the top level, so the handler itself has to ignore
  // it.
  row.upgradeBTN->PointerClick.Invoke();
  EXPECT_EQ(Vehicle().equipWeaponList[0].upgradeItemLvList[0].upgradeItemLv, levelBefore);
}

// ---- the vehicle page ---------------------------------------------------------------------------------

class VehiclePageTest : public ArmamentPagesTest {
 protected:
  void OpenVehicleTab() {
    // The equipment tab is opened first because that step loads the scene and sets the manager and
    // root that the vehicle tests use.
    ASSERT_NO_FATAL_FAILURE(OpenEquipTab());
    vehicles = dynamic_cast<VehiclePage*>(root->vehiclePage.Get());
    ASSERT_NE(vehicles, nullptr);
    TabToggle(Menu().vehiclePageToggle).SetIsOn(true);
    Frames(2);
  }
  VehicleTechTreeScroll& Trees() { return *vehicles->vehicleTechTreeScroll; }
  VehiclePage* vehicles = nullptr;
};

TEST(VehicleTreeNumbers, TwoDigitsFromOne) {
  struct Row {
    int number;
    const char* text;
  };
  // The rows stand on both sides of the change from one digit to two: 9 is padded to 09, while 10
  // stays as it is.
  for (const Row row : {Row{.number = 1, .text = "载具 01"}, Row{.number = 9, .text = "载具 09"},
                        Row{.number = 10, .text = "载具 10"}, Row{.number = 12, .text = "载具 12"}})
    EXPECT_EQ(VehicleTechTreeScroll::TreeNumber(row.number), row.text);
}

TEST(VehicleTreeListPosition, FirstAtTheTopLastAtTheBottom) {
  struct Row {
    int current;
    int shown;
    float position;
  };
  // The rows with several trees agree with 1 - current / (shown - 1), held between 0 and 1: 1 of 3
  // gives 1 - 1/2 = 0.5, and 5 of 3 gives -1.5, which becomes 0.
  const Row rows[] = {
      {.current = 0, .shown = 3, .position = 1},
      {.current = 1, .shown = 3, .position = 0.5f},
      {.current = 2, .shown = 3, .position = 0},
      {.current = 0, .shown = 1, .position = 1},  // one tree: the formula would divide by zero
      {.current = 0, .shown = 0, .position = 1},  // none
      {.current = 5, .shown = 3, .position = 0},  // past the end: clamped
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.current << " of " << row.shown);
    EXPECT_FLOAT_EQ(VehicleTechTreeScroll::TreeListPosition(row.current, row.shown), row.position);
  }
}

TEST_F(VehiclePageTest, TreesFollowTheTypeAndTheListScrollsToTheVehicleInUse) {
  ASSERT_NO_FATAL_FAILURE(OpenVehicleTab());
  // Trees made from one branch: what matters is how many there are.
  const VehicleTechTreeBranch one = manager->BuildTechTreeBranches(VehicleType::装甲车, nullptr).front();
  std::vector<VehicleTechTreeBranch> three(3, one);
  three[2].vehicleName = DataManager::GlobalData().allVehicleList.back().vehicleName;
  const std::vector<VehicleTechTreeBranch> two(2, one);

  // The last argument is the tree of the vehicle in use: index 1 of three trees puts the list at
  // 0.5, halfway.
  vehicles->UpdatePageUI(three, true, 1);
  Frames(1);
  ASSERT_EQ(Trees().vehicleTechTreeUIList.size(), 3u);
  EXPECT_EQ(Trees().vehicleTechTreeUIList[2]->vehicleIdNameTMP->Text(), "载具 03");
  EXPECT_NEAR(Trees().vehicleTechScrollView->VerticalNormalizedPosition(), 0.5f, 1e-3f);
  // The catalogue's last vehicle says more are on the way.
  EXPECT_TRUE(Trees().vehicleTechTreeUIList[2]->inProgressTipGO->ActiveSelf());

  // A shorter type hides the third tree, keeps it, and measures by the trees it shows.
  vehicles->UpdatePageUI(two, true, 1);
  Frames(1);
  ASSERT_EQ(Trees().vehicleTechTreeUIList.size(), 3u);
  EXPECT_FALSE(Trees().vehicleTechTreeUIList[2]->GetGameObject().ActiveSelf());
  // Index 1 of two shown trees is the last one, so 1 - 1/1 = 0. If the hidden third tree were
  // still counted, the position would stay at 0.5.
  EXPECT_NEAR(Trees().vehicleTechScrollView->VerticalNormalizedPosition(), 0.0f, 1e-3f);
}

TEST_F(VehiclePageTest, ANodeOfAVehicleNotOwnedOpensNothing) {
  ASSERT_NO_FATAL_FAILURE(OpenVehicleTab());
  vehicles->UpdatePageUI(manager->BuildTechTreeBranches(VehicleType::装甲车, nullptr), true, 0);
  VehicleTechTreeUI& notOwned = *Trees().vehicleTechTreeUIList[1];
  VehicleDevelopItemUI& node = *notOwned.vehicleWeaponItemList.front();
  // An index of -1 marks a node whose vehicle the player does not own. It must not be used to
  // index playerVehicleList.
  ASSERT_EQ(node.vehicleIndex, -1);
  EXPECT_TRUE(notOwned.unlockTipGO->ActiveSelf());

  node.showItemDetailBTN->PointerClick.Invoke();
  Frames(1);
  EXPECT_FALSE(vehicles->vehicleDevelopPopup->GetGameObject().ActiveSelf());
}

TEST_F(VehiclePageTest, ADevelopableNodePulsesUntilThePageCloses) {
  ASSERT_NO_FATAL_FAILURE(OpenVehicleTab());
  VehicleDevelopItemUI* pulsing = nullptr;
  // The node is searched for by its flag, so the test does not depend on which row of the first
  // tree can be developed.
  for (const Ember::Ref<VehicleDevelopItemUI>& n : Trees().vehicleTechTreeUIList.front()->vehicleWeaponItemList)
    if (n->canDevelop) pulsing = n.Get();
  ASSERT_NE(pulsing, nullptr);
  // The tween is looked up by the marker object's address, so the marker is kept as a reference
  // and the same object is asked again after the page closes.
  Ember::GameObject& marker = *pulsing->canDevelopTip;
  EXPECT_TRUE(Ember::TweenManager::Get().IsTweening(&marker));

  // Closing has to stop the pulse, or the tween would go on running for a page nobody sees.
  vehicles->CloseAllSonPage();
  EXPECT_FALSE(Ember::TweenManager::Get().IsTweening(&marker));
}

TEST_F(VehiclePageTest, ADevelopedNodeReadsDevelopedAndStillAsksTheManager) {
  ASSERT_NO_FATAL_FAILURE(OpenVehicleTab());
  VehicleDevelopItemUI& developed = *Trees().vehicleTechTreeUIList.front()->vehicleWeaponItemList.front();
  // The first node of the first tree counts as developed in a new game; the rest of the test is
  // meaningless without that, hence the ASSERT.
  ASSERT_TRUE(developed.isDeveloped);
  developed.showItemDetailBTN->PointerClick.Invoke();
  Frames(1);
  VehicleDevelopPopup& popup = *vehicles->vehicleDevelopPopup;
  ASSERT_TRUE(popup.GetGameObject().ActiveSelf());
  EXPECT_EQ(popup.getBtnTMP->Text(), "已研发");
  EXPECT_EQ(popup.developCostTMP->Text(), "- -");

  // Emptied here so that only the tip caused by the develop button is compared.
  root->popTipGeneral->infos.clear();
  // The button still works on a developed node; the refusal comes back as a tip, not as a dead
  // button.
  popup.developBtn->PointerClick.Invoke();
  EXPECT_EQ(Tips(), std::vector<std::string>{DataManager::PrefabCategory().haveDevelopTip});
}

}  // namespace
}  // namespace Vesmark::Testing
