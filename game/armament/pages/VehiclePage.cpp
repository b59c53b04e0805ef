/*
 * Passes taps on the vehicle tab to the equipment manager and draws the records and popup texts it
 * is given. A toggle change goes out with its vehicle type, and the trees come in through
 * UpdatePageUI. OpenDevelopDetailPage opens the development popup and fills it; the popup keeps
 * two flags from that fill and hands them back when the develop button is pressed. The manager and
 * the tutorial hooks are looked up at each event, so the page works while either is absent.
 */
#include "game/armament/pages/VehiclePage.h"

#include <fmt/format.h>

#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "game/armament/EquipmentManager.h"
#include "game/armament/pages/PageLinks.h"
#include "game/armament/pages/VehicleTechTree.h"
#include "game/core/save/DataManager.h"
#include "game/core/ui-root/UIGame.h"
#include "game/foundation/ui/UIButton.h"

namespace Vesmark {

// ---- the development popup ------------------------------------------------------------------------

void VehicleDevelopPopup::Fields(Ember::FieldList<VehicleDevelopPopup>& f) {
  AddPageFields(f);
  f.Add("developItemDetailTMP", &VehicleDevelopPopup::developItemDetailTMP)
      .Add("itemTitle", &VehicleDevelopPopup::itemTitle)
      .Add("itemName", &VehicleDevelopPopup::itemName)
      .Add("buyBtnName", &VehicleDevelopPopup::buyBtnName)
      .Add("itemProfile", &VehicleDevelopPopup::itemProfile)
      .Add("itemSlotBg", &VehicleDevelopPopup::itemSlotBg)
      .Add("getBtnIMG", &VehicleDevelopPopup::getBtnIMG)
      .Add("getBtnTMP", &VehicleDevelopPopup::getBtnTMP)
      .Add("cancelBtn", &VehicleDevelopPopup::cancelBtn)
      .Add("developBtn", &VehicleDevelopPopup::developBtn)
      .Add("developCostTMP", &VehicleDevelopPopup::developCostTMP);
}

void VehicleDevelopPopup::Start() {
  UIPage::Start();
  if (UIButton* b = cancelBtn.Get()) b->PointerClick.AddListener(*this, [this] { State(false); });
  if (UIButton* b = developBtn.Get()) {
    b->PointerClick.AddListener(*this, [this, b] {
      // One press develops once, however fast the finger comes back.
      b->isInteractable = false;
      if (IArmamentPageGuide* guide = FindPageGuide()) guide->ClickDevelopBtnOver();
      // The flags are those of the last UpdateUI, so the manager receives the state the player saw
      // when pressing. The popup closes afterwards, whether or not a manager was found.
      if (EquipmentManager* m = FindEquipmentManager()) m->OnClickDevelopVehicle(isCanDevelop, isDeveloped);
      State(false);
    });
  }
}

void VehicleDevelopPopup::UpdateUI(const std::string& title, const std::string& detail, const std::string& name,
                                   const std::string& picture, const std::string& background, int cost, bool canDevelop,
                                   bool developed) {
  // Kept for the develop button's listener, which is added once and reads these members at each
  // press.
  isCanDevelop = canDevelop;
  isDeveloped = developed;
  // The press listener turned the button off. Without this line the popup could develop only once
  // in its lifetime.
  if (UIButton* b = developBtn.Get()) b->isInteractable = true;
  const PrefabCategory& texts = DataManager::PrefabCategory();
  // Entry 0 of both lists is the look of a node that can be developed, entry 1 the look of one
  // that cannot. If a list is too short, the picture is set to an empty name, while the text
  // colour stays as it was.
  const int state = canDevelop ? 0 : 1;
  SetSprite(getBtnIMG, EntryOrEmpty(texts.btnIconList, state));
  if (Ember::Label* l = getBtnTMP.Get(); l && static_cast<std::size_t>(state) < texts.btnColorList.size())
    l->color = texts.btnColorList[static_cast<std::size_t>(state)];
  SetText(itemTitle, title);
  SetText(developItemDetailTMP, detail);
  SetText(itemName, name);
  SetSprite(itemProfile, picture);
  SetSprite(itemSlotBg, background);
  // The wording follows developed, not canDevelop: a node that is neither shows "研发" in the look
  // of entry 1. A cost of 30 reads "X30" until the node is developed.
  SetText(getBtnTMP, developed ? "已研发" : "研发");
  SetText(developCostTMP, developed ? std::string("- -") : fmt::format("X{}", cost));
}

// ---- the page ---------------------------------------------------------------------------------------

void VehiclePage::Fields(Ember::FieldList<VehiclePage>& f) {
  AddPageFields(f);
  f.Add("armorCarToggle", &VehiclePage::armorCarToggle)
      .Add("armorFightCarToggle", &VehiclePage::armorFightCarToggle)
      .Add("tankCarToggle", &VehiclePage::tankCarToggle)
      .Add("rocketCarToggle", &VehiclePage::rocketCarToggle)
      .Add("vehicleTechTreeScroll", &VehiclePage::vehicleTechTreeScroll)
      .Add("vehicleDevelopPopup", &VehiclePage::vehicleDevelopPopup)
      .Add("goToShopPopup", &VehiclePage::goToShopPopup)
      .Add("cancelBtn", &VehiclePage::cancelBtn)
      .Add("gotoShopBtn", &VehiclePage::gotoShopBtn);
}

// Gives null both for a toggle that is not set and for a value outside the four types, so callers
// test the result.
Ember::Toggle* VehiclePage::ToggleOf(VehicleType type) const {
  switch (type) {
    case VehicleType::装甲车:
      return armorCarToggle.Get();
    case VehicleType::装甲战车:
      return armorFightCarToggle.Get();
    case VehicleType::坦克:
      return tankCarToggle.Get();
    case VehicleType::导弹战车:
      return rocketCarToggle.Get();
  }
  return nullptr;
}

// Wired once, before the page's first frame.
void VehiclePage::Awake() {
  for (VehicleType type : {VehicleType::装甲车, VehicleType::装甲战车, VehicleType::坦克, VehicleType::导弹战车}) {
    Ember::Toggle* toggle = ToggleOf(type);
    if (!toggle) continue;
    // The type is captured by value because the loop variable is gone when the toggle changes. The
    // listener runs for switching on and off alike and passes the flag along.
    toggle->onValueChanged.AddListener(*this, [type](bool on) {
      if (EquipmentManager* m = FindEquipmentManager()) m->UpdateVehiclePageUI(on, type, true);
      if (type == VehicleType::装甲战车) {
        if (IArmamentPageGuide* guide = FindPageGuide()) guide->EnterArmorFightPageOver();
      }
    });
  }
  if (UIButton* b = cancelBtn.Get()) {
    b->PointerClick.AddListener(*this, [this] {
      if (UIPage* popup = goToShopPopup.Get()) popup->State(false);
    });
  }
  if (UIButton* b = gotoShopBtn.Get()) {
    b->PointerClick.AddListener(*this, [this] {
      // Closed before leaving, so the popup is not still open when the player returns to this tab.
      if (UIPage* popup = goToShopPopup.Get()) popup->State(false);
      if (UIGame* root = UIGame::Instance()) root->GoToShopPage();
    });
  }
}

// Only the toggle is set here; the manager is reached through the toggle's listener from Awake.
void VehiclePage::OpenToggle(VehicleType type) {
  if (Ember::Toggle* toggle = ToggleOf(type)) toggle->SetIsOn(true);
}

void VehiclePage::UpdatePageUI(const std::vector<VehicleTechTreeBranch>& branches, bool isResetLayout,
                               int curVehicleIndex) {
  VehicleTechTreeScroll* scroll = vehicleTechTreeScroll.Get();
  if (!scroll) return;
  // Must come first: it counts the shown trees, and SetCurVehiclePos below divides by that count.
  // Without isResetLayout the redraw ends here and every scroll position is left alone.
  scroll->UpdateUI(branches);
  if (!isResetLayout) return;
  // Sends the list to its top and each tree's rows to their start. SetCurVehiclePos then moves the
  // list alone, so in the other order the current vehicle's position would be lost.
  scroll->ResetScrollView();
  scroll->SetCurVehiclePos(curVehicleIndex);
}

void VehiclePage::OpenDevelopDetailPage(const std::string& title, const std::string& detail, const std::string& name,
                                        const std::string& picture, const std::string& background, int cost,
                                        bool canDevelop, bool isDeveloped) {
  if (VehicleDevelopPopup* popup = vehicleDevelopPopup.Get()) {
    popup->State(true);
    popup->UpdateUI(title, detail, name, picture, background, cost, canDevelop, isDeveloped);
  }
  // The tutorial is told even when there is no popup to open.
  if (IArmamentPageGuide* guide = FindPageGuide()) guide->EnterDevDetailPageOver();
}

void VehiclePage::OpenGoToShopPage() {
  // The two popups replace each other: the development one closes before the shop one opens.
  if (VehicleDevelopPopup* popup = vehicleDevelopPopup.Get()) popup->State(false);
  if (UIPage* popup = goToShopPopup.Get()) popup->State(true);
}

// Switches the popup objects off directly instead of through State. The pulses loop without end,
// so they are stopped here as well.
void VehiclePage::CloseAllSonPage() {
  if (VehicleDevelopPopup* popup = vehicleDevelopPopup.Get()) popup->GetGameObject().SetActive(false);
  if (UIPage* popup = goToShopPopup.Get()) popup->GetGameObject().SetActive(false);
  if (VehicleTechTreeScroll* scroll = vehicleTechTreeScroll.Get()) scroll->KillTween();
}

// Changes only whether the toggles react to input; the chosen type stays as it is.
void VehiclePage::SwitchAllToggleInteract(bool on) {
  for (VehicleType type : {VehicleType::装甲车, VehicleType::装甲战车, VehicleType::坦克, VehicleType::导弹战车})
    if (Ember::Toggle* toggle = ToggleOf(type)) toggle->SetInteractable(on);
}

}  // namespace Vesmark
