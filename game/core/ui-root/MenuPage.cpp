/*
 * Routes taps on the tab bar to the UI root and controls which tabs respond to them. Start wires
 * the coin-shop shortcuts and RegisterUIEvent wires the tabs; both look up UIGame::Instance() when
 * the event fires, so the root need not exist at binding time. The Switch and Toggle methods
 * change interactivity or visibility at once, while the Unlock methods share one routine that
 * plays an effect and finishes the change after a delay. An unset reference is skipped, so a menu
 * lacking a tab or button still works for the rest.
 */
#include "game/core/ui-root/MenuPage.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Toggle.h"
#include "game/core/ui-root/MenuPageToggle.h"
#include "game/core/ui-root/UIGame.h"
#include "game/foundation/ui/UIButton.h"

namespace Vesmark {

void MenuPage::Fields(Ember::FieldList<MenuPage>& f) {
  AddPageFields(f);
  f.Add("shopPageToggle", &MenuPage::shopPageToggle);
  f.Add("equipmentPageToggle", &MenuPage::equipmentPageToggle);
  f.Add("battlePageToggle", &MenuPage::battlePageToggle);
  f.Add("challengePageToggle", &MenuPage::challengePageToggle);
  f.Add("vehiclePageToggle", &MenuPage::vehiclePageToggle);
  f.Add("toCoinShopBtn", &MenuPage::toCoinShopBtn);
  f.Add("toCoinShopBtn2", &MenuPage::toCoinShopBtn2);
  f.Add("coinSavePos", &MenuPage::coinSavePos);
  f.Add("developSavePos", &MenuPage::developSavePos);
}

void MenuPage::Start() {
  UIPage::Start();
  // The shortcuts lead where the counters' plus buttons do.
  for (const auto& button : {toCoinShopBtn, toCoinShopBtn2}) {
    if (UIButton* b = button.Get()) {
      b->PointerDown.AddListener(*this, [] {
        if (UIGame* root = UIGame::Instance()) root->GoToShopPage();
      });
    }
  }
}

// Call this after the tabs' Awake, which fills pageToggle; a tab whose toggle is not yet resolved
// is passed over silently and its page never opens from the bar. The handlers receive both edges:
// moving from battle to shop gives EnterBattlePage false and EnterShopPage true.
void MenuPage::RegisterUIEvent() {
  using Handler = void (UIGame::*)(bool);
  auto bind = [this](const Ember::Ref<MenuPageToggle>& tab, Handler handler) {
    MenuPageToggle* t = tab.Get();
    Ember::Toggle* toggle = t ? t->pageToggle.Get() : nullptr;
    if (!toggle) return;
    toggle->onValueChanged.AddListener(*this, [handler](bool isOn) {
      if (UIGame* root = UIGame::Instance()) (root->*handler)(isOn);
    });
  };
  bind(shopPageToggle, &UIGame::EnterShopPage);
  bind(equipmentPageToggle, &UIGame::EnterEquipPage);
  bind(battlePageToggle, &UIGame::EnterBattlePage);
  bind(challengePageToggle, &UIGame::EnterChallengePage);
  bind(vehiclePageToggle, &UIGame::EnterVehiclePage);
}

void MenuPage::SetToggleInteract(bool on) {
  for (const auto& tab :
       {shopPageToggle, equipmentPageToggle, battlePageToggle, challengePageToggle, vehiclePageToggle})
    if (MenuPageToggle* t = tab.Get()) t->SwitchInteract(on);
}

// Leaves the lock objects alone, unlike SetToggleInteract, so a tab disabled here shows no lock
// and its IsUnlock answer does not change.
void MenuPage::SwitchToggleInteract(bool shop, bool equip, bool battle, bool challenge, bool vehicle) {
  auto set = [](const Ember::Ref<MenuPageToggle>& tab, bool on) {
    MenuPageToggle* t = tab.Get();
    if (Ember::Toggle* toggle = t ? t->pageToggle.Get() : nullptr) toggle->SetInteractable(on);
  };
  set(shopPageToggle, shop);
  set(equipmentPageToggle, equip);
  set(battlePageToggle, battle);
  set(challengePageToggle, challenge);
  set(vehiclePageToggle, vehicle);
}

void MenuPage::SwitchCoinBtnInteract(bool on) {
  for (const auto& button : {toCoinShopBtn, toCoinShopBtn2})
    if (UIButton* b = button.Get()) b->GetGameObject().SetActive(on);
}

void MenuPage::ToggleStartUIInteract(bool on) {
  if (Ember::GameObject* mask = GetGameObject().Find(kMaskName)) mask->SetActive(!on);
}

void MenuPage::UnlockEquipPage() { Unlock(equipmentPageToggle.Get(), "DelayUnlockEquipPage", false); }
void MenuPage::UnlockShopPage() { Unlock(shopPageToggle.Get(), "DelayUnlockShopPage", true); }
void MenuPage::UnlockVehiclePage() { Unlock(vehiclePageToggle.Get(), "DelayUnlockVehiclePage", false); }
void MenuPage::UnlockChallengePage() { Unlock(challengePageToggle.Get(), "DelayUnlockChallengePage", false); }

void MenuPage::Unlock(MenuPageToggle* tab, const char* delayName, bool makeInteractable) {
  if (!tab) return;
  Ember::GameObject* lockTip = tab->GetGameObject().Find(kLockTipName);
  if (UIGame* root = UIGame::Instance()) root->PlayUnlockAnim(lockTip);
  // The delayed call holds a Ref rather than the raw pointer, because the tab may be destroyed
  // during the wait; Get() then yields null and the call does nothing.
  Ember::Ref<MenuPageToggle> tabRef(tab);
  Invoke(delayName, kUnlockHideDelay, [tabRef, makeInteractable] {
    MenuPageToggle* live = tabRef.Get();
    if (!live) return;
    // SwitchInteract(true) enables the toggle and hides lockTipGO together. The other branch hides
    // only the lock, so IsUnlock turns true while the toggle keeps whatever interactable flag it
    // had.
    if (makeInteractable) {
      live->SwitchInteract(true);
    } else if (Ember::GameObject* lock = live->lockTipGO.Get()) {
      lock->SetActive(false);
    }
    if (Ember::GameObject* tip = live->GetGameObject().Find(kLockTipName)) tip->SetActive(false);
  });
}

}  // namespace Vesmark
