#pragma once
// The bottom tab bar: five tabs that behave as one exclusive group (set up in the scene data),
// each bound to its tab handler of the UI root, two shortcut buttons to the coin shop, and the
// points where the currency fly-ins end. The tutorial drives the rest: which tabs can be tapped,
// the mask over the pages while it waits for a tab, and the tabs' unlocking one by one.
#include "engine/content/ComponentRegistry.h"
#include "engine/object/Ref.h"
#include "game/foundation/ui/UIPage.h"

namespace Ember {
class GameObject;
}

namespace Vesmark {

class MenuPageToggle;
class UIButton;

class MenuPage : public UIPage {
  EMBER_COMPONENT(MenuPage)
 public:
  static void Fields(Ember::FieldList<MenuPage>& f);

  static constexpr float kUnlockHideDelay = 1.0f;  // seconds (scaled) from the effect to the lock going
  static constexpr const char* kMaskName = "IMG_Mask";
  static constexpr const char* kLockTipName = "GO_LockTip";

  Ember::Ref<MenuPageToggle> shopPageToggle;
  Ember::Ref<MenuPageToggle> equipmentPageToggle;
  Ember::Ref<MenuPageToggle> battlePageToggle;
  Ember::Ref<MenuPageToggle> challengePageToggle;
  Ember::Ref<MenuPageToggle> vehiclePageToggle;
  Ember::Ref<UIButton> toCoinShopBtn;
  Ember::Ref<UIButton> toCoinShopBtn2;
  Ember::Ref<Ember::GameObject> coinSavePos;     // where gold fly-ins end
  Ember::Ref<Ember::GameObject> developSavePos;  // where development-point fly-ins end

  // Binds the five toggles to the UI root's five tab handlers.
  void RegisterUIEvent();
  // SwitchInteract on all five tabs.
  void SetToggleInteract(bool on);
  // Only the toggles' interactable flags.
  void SwitchToggleInteract(bool shop, bool equip, bool battle, bool challenge, bool vehicle);
  // Shows or hides the two coin-shop shortcut buttons.
  void SwitchCoinBtnInteract(bool on);
  // The mask over the start-scene pages shows while `on` is false; the tab bar stays usable.
  void ToggleStartUIInteract(bool on);

  // The unlock effect on the tab, and 1 s later its lock goes; only the shop's toggle becomes
  // interactable here, the tutorial sets the others' itself.
  void UnlockEquipPage();
  void UnlockShopPage();
  void UnlockVehiclePage();
  void UnlockChallengePage();

  void Start() override;

 private:
  void Unlock(MenuPageToggle* tab, const char* delayName, bool makeInteractable);
};

}  // namespace Vesmark
