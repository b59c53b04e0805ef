#pragma once
// The vehicle tab: four type toggles, the trees of the chosen type's vehicles, the development
// popup of a tapped node and the popup that leads to the coin shop when development points are
// short. The equipment manager builds the trees' records and pushes them here (IVehiclePageView,
// found below "UIGame"); the page forwards taps back. Its ISonPages part closes both popups and
// stops the nodes' pulses when the tab closes.
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/Ref.h"
#include "game/armament/ArmamentViews.h"
#include "game/core/ui-root/UIRootManagers.h"
#include "game/foundation/ui/UIPage.h"

namespace Ember {
class Image;
class Label;
class Toggle;
}  // namespace Ember

namespace Vesmark {

class UIButton;
class VehicleTechTreeScroll;

class VehicleDevelopPopup : public UIPage {
  EMBER_COMPONENT(VehicleDevelopPopup)
 public:
  static void Fields(Ember::FieldList<VehicleDevelopPopup>& f);
  Ember::Ref<Ember::Label> developItemDetailTMP;
  Ember::Ref<Ember::Label> itemTitle;
  Ember::Ref<Ember::Label> itemName;
  Ember::Ref<Ember::Label> buyBtnName;
  Ember::Ref<Ember::Image> itemProfile;
  Ember::Ref<Ember::Image> itemSlotBg;
  Ember::Ref<Ember::Image> getBtnIMG;
  Ember::Ref<Ember::Label> getBtnTMP;
  Ember::Ref<UIButton> cancelBtn;
  Ember::Ref<UIButton> developBtn;
  Ember::Ref<Ember::Label> developCostTMP;
  bool isCanDevelop = false;
  bool isDeveloped = false;

  void UpdateUI(const std::string& title, const std::string& detail, const std::string& name,
                const std::string& picture, const std::string& background, int cost, bool canDevelop, bool developed);
  void Start() override;
};

class VehiclePage : public UIPage, public IVehiclePageView, public ISonPages {
  EMBER_COMPONENT(VehiclePage)
 public:
  static void Fields(Ember::FieldList<VehiclePage>& f);
  Ember::Ref<Ember::Toggle> armorCarToggle;
  Ember::Ref<Ember::Toggle> armorFightCarToggle;
  Ember::Ref<Ember::Toggle> tankCarToggle;
  Ember::Ref<Ember::Toggle> rocketCarToggle;
  Ember::Ref<VehicleTechTreeScroll> vehicleTechTreeScroll;
  Ember::Ref<VehicleDevelopPopup> vehicleDevelopPopup;
  Ember::Ref<UIPage> goToShopPopup;
  Ember::Ref<UIButton> cancelBtn;  // of the go-to-shop popup
  Ember::Ref<UIButton> gotoShopBtn;

  void OpenToggle(VehicleType type) override;
  void UpdatePageUI(const std::vector<VehicleTechTreeBranch>& branches, bool isResetLayout,
                    int curVehicleIndex) override;
  void OpenDevelopDetailPage(const std::string& title, const std::string& detail, const std::string& name,
                             const std::string& picture, const std::string& background, int cost, bool canDevelop,
                             bool isDeveloped) override;
  void OpenGoToShopPage() override;
  void CloseAllSonPage() override;
  void SwitchAllToggleInteract(bool on);

  void Awake() override;

 private:
  Ember::Toggle* ToggleOf(VehicleType type) const;
};

}  // namespace Vesmark
