/*
 * Draws the vehicle trees from branch records, passing each record down from the list to a tree
 * and on to its nodes. A node keeps its indices and flags, so a later tap can name it to the
 * equipment manager. Tree objects are reused by position, and those past the end of a shorter list
 * are hidden. UpdateUI also counts the shown trees, so it must run before SetCurVehiclePos.
 * Sliding, input locking and node positions concern the first tree only, while KillTween reaches
 * every tree made so far.
 */
#include "game/armament/pages/VehicleTechTree.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/armament/EquipmentManager.h"
#include "game/armament/pages/PageLinks.h"
#include "game/core/save/DataManager.h"
#include "game/foundation/ui/UIArmamentStars.h"
#include "game/foundation/ui/UIButton.h"

namespace Vesmark {

namespace {

// Stops at the shortest of count, widgets and nodes. With five widgets, three nodes and a count of
// five, the first three are filled and the other two keep what they showed. A lower count lets the
// caller hold back widgets at the end of a row.
void FillRow(const std::vector<Ember::Ref<VehicleDevelopItemUI>>& widgets, const std::vector<VehicleDevelopItem>& nodes,
             int vehicleIndex, std::size_t count) {
  for (std::size_t k = 0; k < count && k < widgets.size() && k < nodes.size(); ++k)
    if (VehicleDevelopItemUI* w = widgets[k].Get()) w->UpdateUI(vehicleIndex, nodes[k]);
}

// Visits the weapon, equipment and attribute rows in that order and skips references that name
// nothing, so fn always gets a live node.
template <typename Fn>
void EachNode(const VehicleTechTreeUI& tree, Fn&& fn) {
  for (const auto* row : {&tree.vehicleWeaponItemList, &tree.vehicleEquipItemList, &tree.vehicleAttributeItemList})
    for (const Ember::Ref<VehicleDevelopItemUI>& node : *row)
      if (VehicleDevelopItemUI* n = node.Get()) fn(*n);
}

}  // namespace

// ---- a node -------------------------------------------------------------------------------------

void VehicleDevelopItemUI::Fields(Ember::FieldList<VehicleDevelopItemUI>& f) {
  f.Add("lockGO", &VehicleDevelopItemUI::lockGO)
      .Add("canDevelopTip", &VehicleDevelopItemUI::canDevelopTip)
      .Add("arrowTip", &VehicleDevelopItemUI::arrowTip)
      .Add("itemTitleTMP", &VehicleDevelopItemUI::itemTitleTMP)
      .Add("itemNameTMP", &VehicleDevelopItemUI::itemNameTMP)
      .Add("itemSlotBgIMG", &VehicleDevelopItemUI::itemSlotBgIMG)
      .Add("itemProfileIMG", &VehicleDevelopItemUI::itemProfileIMG)
      .Add("showItemDetailBTN", &VehicleDevelopItemUI::showItemDetailBTN);
}

void VehicleDevelopItemUI::Start() {
  if (UIButton* b = showItemDetailBTN.Get()) {
    // Added once; it reads the members at the moment of the tap, so each later UpdateUI changes
    // what the tap reports without a new listener.
    b->PointerClick.AddListener(*this, [this] {
      // A vehicle not owned yet has no index: its nodes show the way, they open nothing.
      if (vehicleIndex < 0) return;
      if (EquipmentManager* m = FindEquipmentManager())
        m->OnClickOpenDevelopDetail(vehicleIndex, developType, developItemIndex, canDevelop, isDeveloped);
    });
  }
}

void VehicleDevelopItemUI::UpdateUI(int vehicle, const VehicleDevelopItem& node) {
  vehicleIndex = vehicle;
  developType = node.developType;
  developItemIndex = node.developIndex;
  canDevelop = node.isCanDevelop;
  isDeveloped = node.isDeveloped;
  // The lock marks every node not yet developed, so a node that can be developed now shows the
  // lock and the marker together.
  SetActive(lockGO, !node.isDeveloped);
  SetActive(arrowTip, node.isShowArrow);
  SetActive(canDevelopTip, node.isCanDevelop);
  // Nodes are redrawn many times. Without this, each redraw would put another endless pulse on the
  // same marker, and a node that can no longer be developed would go on pulsing.
  KillTween();
  if (node.isCanDevelop) {
    if (Ember::GameObject* marker = canDevelopTip.Get()) {
      // Back to full size first, so the new pulse does not start from a scale at which an earlier
      // one was stopped.
      marker->GetTransform().SetLocalScale({1, 1, 1});
      Ember::Tween::PunchScale(marker->GetTransform(), Ember::Vec3{kPulseScale, kPulseScale, kPulseScale},
                               kPulseSeconds, kPulseVibrato, 1)
          .SetLoops(-1);
    }
  }
  SetText(itemTitleTMP, node.itemTitle);
  SetText(itemNameTMP, node.itemName);
  SetSprite(itemSlotBgIMG, node.itemBg);
  SetSprite(itemProfileIMG, node.itemProfile);
}

void VehicleDevelopItemUI::KillTween() {
  if (Ember::GameObject* marker = canDevelopTip.Get()) Ember::TweenManager::Get().Kill(marker);
}

// ---- a tree ---------------------------------------------------------------------------------------

void VehicleTechTreeUI::Fields(Ember::FieldList<VehicleTechTreeUI>& f) {
  f.Add("vehicleIdNameTMP", &VehicleTechTreeUI::vehicleIdNameTMP)
      .Add("vehicleStarUI", &VehicleTechTreeUI::vehicleStarUI)
      .Add("vehicleNameTMP", &VehicleTechTreeUI::vehicleNameTMP)
      .Add("vehicleProfileIMG", &VehicleTechTreeUI::vehicleProfileIMG)
      .Add("vehicleHighlightTip", &VehicleTechTreeUI::vehicleHighlightTip)
      .Add("vehicleScrollView", &VehicleTechTreeUI::vehicleScrollView)
      .Add("unlockTipGO", &VehicleTechTreeUI::unlockTipGO)
      .Add("unlockTipTMP", &VehicleTechTreeUI::unlockTipTMP)
      .Add("inProgressTipGO", &VehicleTechTreeUI::inProgressTipGO)
      .Add("vehicleWeaponItemList", &VehicleTechTreeUI::vehicleWeaponItemList)
      .Add("vehicleEquipItemList", &VehicleTechTreeUI::vehicleEquipItemList)
      .Add("vehicleAttributeItemList", &VehicleTechTreeUI::vehicleAttributeItemList);
}

void VehicleTechTreeUI::UpdateUI(const std::string& idName, const VehicleTechTreeBranch& branch) {
  const auto& all = DataManager::GlobalData().allVehicleList;
  // Only the last vehicle of the global list, matched by name, carries this tip. The empty test
  // comes first because back() on an empty vector is undefined.
  SetActive(inProgressTipGO, !all.empty() && branch.vehicleName == all.back().vehicleName);
  SetActive(unlockTipGO, !branch.isUnlock);
  if (!branch.isUnlock) SetText(unlockTipTMP, branch.unlockTip);
  // A locked vehicle's rows do not scroll sideways. The nodes are filled below all the same, so
  // the player sees what the vehicle offers.
  if (Ember::ScrollRect* view = vehicleScrollView.Get()) view->SetEnabled(branch.isUnlock);
  SetText(vehicleIdNameTMP, idName);
  if (UIArmamentStars* stars = vehicleStarUI.Get()) stars->StarCount(branch.vehicleStarLv);
  SetText(vehicleNameTMP, branch.vehicleName);
  SetSprite(vehicleProfileIMG, branch.vehicleProfile);
  SetActive(vehicleHighlightTip, branch.isCurrentVehicle);

  FillRow(vehicleWeaponItemList, branch.weaponDevelopItemList, branch.vehicleIndex, vehicleWeaponItemList.size());
  // The equipment row's last node is the next vehicle, shown only where there is one.
  const std::size_t equipWidgets = vehicleEquipItemList.size();
  // Guards the subtraction below, which would wrap around for an empty row. With four widgets, the
  // first three are activated and filled from records 0 to 2; the fourth appears only if record 3
  // exists and has isShow set.
  if (equipWidgets > 0) {
    for (std::size_t k = 0; k + 1 < equipWidgets; ++k)
      if (VehicleDevelopItemUI* w = vehicleEquipItemList[k].Get()) w->GetGameObject().SetActive(true);
    FillRow(vehicleEquipItemList, branch.equipDevelopItemList, branch.vehicleIndex, equipWidgets - 1);
    VehicleDevelopItemUI* last = vehicleEquipItemList.back().Get();
    const std::size_t k = equipWidgets - 1;
    // The size test must stand before the index, since the record list may be shorter than the
    // widget row.
    const bool shown = k < branch.equipDevelopItemList.size() && branch.equipDevelopItemList[k].isShow;
    if (last) {
      last->GetGameObject().SetActive(shown);
      if (shown) last->UpdateUI(branch.vehicleIndex, branch.equipDevelopItemList[k]);
    }
  }
  FillRow(vehicleAttributeItemList, branch.attributeDevelopItemList, branch.vehicleIndex,
          vehicleAttributeItemList.size());
}

void VehicleTechTreeUI::ResetScrollView() {
  if (Ember::ScrollRect* view = vehicleScrollView.Get()) view->SetNormalizedPosition({0, 1});
}

void VehicleTechTreeUI::KillTween() {
  EachNode(*this, [](VehicleDevelopItemUI& n) { n.KillTween(); });
}

// ---- the list of trees ----------------------------------------------------------------------------

void VehicleTechTreeScroll::Fields(Ember::FieldList<VehicleTechTreeScroll>& f) {
  f.Add("vehicleTechTreeUIPrefab", &VehicleTechTreeScroll::vehicleTechTreeUIPrefab)
      .Add("vehicleDevelopContainer", &VehicleTechTreeScroll::vehicleDevelopContainer)
      .Add("vehicleTechScrollView", &VehicleTechTreeScroll::vehicleTechScrollView);
}

std::string VehicleTechTreeScroll::TreeNumber(int i) { return fmt::format("载具 {:02}", i); }

// With five trees shown, tree 1 gives 1 - 1/4 = 0.75 and tree 4 gives 0. The early return avoids
// dividing by zero for a single tree. The clamp catches indices outside the list: -1 would give
// 1.25 and becomes 1.
float VehicleTechTreeScroll::TreeListPosition(int current, int shown) {
  if (shown <= 1) return 1;
  return std::clamp(1.0f - static_cast<float>(current) / static_cast<float>(shown - 1), 0.0f, 1.0f);
}

void VehicleTechTreeScroll::UpdateUI(const std::vector<VehicleTechTreeBranch>& branches) {
  Ember::GameObject* container = vehicleDevelopContainer.Get();
  // Grows only by what is missing. After a list of six, a list of four makes nothing new.
  while (vehicleTechTreeUIList.size() < branches.size()) {
    Ember::GameObject* made =
        container ? GetEngine().GetResources().Instantiate(vehicleTechTreeUIPrefab, container) : nullptr;
    // A missing container, a failed template and a template without the tree component all end as
    // null and share the error below.
    VehicleTechTreeUI* tree = made ? made->GetComponent<VehicleTechTreeUI>() : nullptr;
    if (!tree) {
      Ember::Log::Errorf("VehicleTechTreeScroll on '{}': tree template '{}' could not be made under its container",
                         GetGameObject().Path(), vehicleTechTreeUIPrefab);
      // Leaving the loop is essential: the list did not grow, so trying again would never end. The
      // trees made so far are still drawn.
      break;
    }
    vehicleTechTreeUIList.emplace_back(tree);
  }
  // Counted anew on each redraw. With six trees made and four branches, trees 4 and 5 are hidden
  // and the count is 4. A branch for which no tree could be made is not counted.
  shownTrees_ = 0;
  for (std::size_t i = 0; i < vehicleTechTreeUIList.size(); ++i) {
    VehicleTechTreeUI* tree = vehicleTechTreeUIList[i].Get();
    if (!tree) continue;
    const bool shown = i < branches.size();
    tree->GetGameObject().SetActive(shown);
    if (!shown) continue;
    tree->UpdateUI(TreeNumber(static_cast<int>(i) + 1), branches[i]);
    ++shownTrees_;
  }
  // Laid out now, so a scroll position set next lands on the list's new length.
  if (auto* rect = container ? container->GetComponent<Ember::RectTransform>() : nullptr)
    Ember::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

// Covers hidden trees too, so one that is shown again later starts with its rows at the beginning.
void VehicleTechTreeScroll::ResetScrollView() {
  if (Ember::ScrollRect* view = vehicleTechScrollView.Get()) view->SetVerticalNormalizedPosition(1);
  for (const Ember::Ref<VehicleTechTreeUI>& tree : vehicleTechTreeUIList)
    if (VehicleTechTreeUI* t = tree.Get()) t->ResetScrollView();
}

// The index is a position among the trees shown now, not among all vehicles.
void VehicleTechTreeScroll::SetCurVehiclePos(int curVehicleIndex) {
  if (Ember::ScrollRect* view = vehicleTechScrollView.Get())
    view->SetVerticalNormalizedPosition(TreeListPosition(curVehicleIndex, shownTrees_));
}

VehicleTechTreeUI* VehicleTechTreeScroll::FirstTree() const {
  return vehicleTechTreeUIList.empty() ? nullptr : vehicleTechTreeUIList.front().Get();
}

// The tween starts from wherever the rows stand now. The target is a normalized position, with 0
// at the start of the rows and 1 at their end.
void VehicleTechTreeScroll::SlideScroll(float target, float duration) {
  VehicleTechTreeUI* tree = FirstTree();
  Ember::ScrollRect* view = tree ? tree->vehicleScrollView.Get() : nullptr;
  if (!view) return;
  Ember::Tween::To([view] { return view->HorizontalNormalizedPosition(); },
                   [view](float x) { view->SetHorizontalNormalizedPosition(x); }, target, duration)
      .SetEase(Ember::Ease::InOutCubic)
      .SetTarget(view);
}

// Switching off locks the list, the first tree's rows and its nodes; OpenWeaponInteract and
// OpenEquipInteract then free single nodes. Redrawing a node does not touch its button's flag, so
// the lock outlasts UpdateUI. The list itself is switched even when there is no tree.
void VehicleTechTreeScroll::SwitchInteract(bool on) {
  if (Ember::ScrollRect* view = vehicleTechScrollView.Get()) view->vertical = on;
  VehicleTechTreeUI* tree = FirstTree();
  if (!tree) return;
  if (Ember::ScrollRect* view = tree->vehicleScrollView.Get()) view->horizontal = on;
  EachNode(*tree, [on](VehicleDevelopItemUI& n) {
    if (UIButton* b = n.showItemDetailBTN.Get()) b->isInteractable = on;
  });
}

namespace {

VehicleDevelopItemUI* NodeAt(const std::vector<Ember::Ref<VehicleDevelopItemUI>>& row, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < row.size() ? row[static_cast<std::size_t>(i)].Get() : nullptr;
}

// Only ever switches on; SwitchInteract(false) is the way to lock the node again. A null node is
// accepted, so an index outside the row does nothing.
void Unlock(VehicleDevelopItemUI* node) {
  if (UIButton* b = node ? node->showItemDetailBTN.Get() : nullptr) b->isInteractable = true;
}

// A missing node gives the zero vector, which a caller cannot tell from a node standing at the
// origin.
Ember::Vec3 PositionOf(VehicleDevelopItemUI* node) {
  return node ? node->GetGameObject().GetTransform().Position() : Ember::Vec3{};
}

}  // namespace

// The index counts from zero along the row.
void VehicleTechTreeScroll::OpenWeaponInteract(int i) {
  if (VehicleTechTreeUI* tree = FirstTree()) Unlock(NodeAt(tree->vehicleWeaponItemList, i));
}

void VehicleTechTreeScroll::OpenEquipInteract(int i) {
  if (VehicleTechTreeUI* tree = FirstTree()) Unlock(NodeAt(tree->vehicleEquipItemList, i));
}

Ember::Vec3 VehicleTechTreeScroll::GetWeaponDevelopItemPos(int i) const {
  VehicleTechTreeUI* tree = FirstTree();
  return tree ? PositionOf(NodeAt(tree->vehicleWeaponItemList, i)) : Ember::Vec3{};
}

Ember::Vec3 VehicleTechTreeScroll::GetEquipDevelopItemPos(int i) const {
  VehicleTechTreeUI* tree = FirstTree();
  return tree ? PositionOf(NodeAt(tree->vehicleEquipItemList, i)) : Ember::Vec3{};
}

// Hidden trees are included, because their nodes may still carry pulses from the type shown
// before.
void VehicleTechTreeScroll::KillTween() {
  for (const Ember::Ref<VehicleTechTreeUI>& tree : vehicleTechTreeUIList)
    if (VehicleTechTreeUI* t = tree.Get()) t->KillTween();
}

}  // namespace Vesmark
