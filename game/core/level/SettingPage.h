#pragma once
// The battle tab's settings popup: the sound and haptics switches (each change is applied and
// written to the save at once, so they stay switched after a restart), the close and quit
// buttons, and in debug mode (GlobalData::debugMode) a test panel of cheats. Outside debug mode
// none of the debug controls is shown or wired.
#include "engine/content/ComponentRegistry.h"
#include "engine/object/Ref.h"
#include "game/foundation/ui/UIPage.h"

namespace Ember {
class Dropdown;
class GameObject;
}  // namespace Ember

namespace Vesmark {

class UIButton;
class UISwitch;

class SettingPage : public UIPage {
  EMBER_COMPONENT(SettingPage)
 public:
  static void Fields(Ember::FieldList<SettingPage>& f);

  Ember::Ref<UISwitch> soundSwitch;
  Ember::Ref<UISwitch> hapticSwitch;
  Ember::Ref<UISwitch> greenScreenSwitch;
  Ember::Ref<UIButton> closeBtn;
  Ember::Ref<UIButton> quitBtn;
  Ember::Ref<Ember::GameObject> testPanel;
  Ember::Ref<Ember::Dropdown> bloodDropdown;
  Ember::Ref<UIButton> resetGameBtn;
  Ember::Ref<UIButton> lotMoneyBtn;
  Ember::Ref<UIButton> lotFragCountBtn;
  Ember::Ref<UIButton> unlockAllVehBtn;
  Ember::Ref<UIButton> unlockEndlessBtn;
  Ember::Ref<UIButton> openImmortalBtn;

  // Each time the settings button opens the page: the switches show the saved flags.
  void UpdateUI();
  // 0 Default, 1 Green, 2 None; any other value is ignored. Kept in memory only.
  static void OnSelectBloodType(int value);

  void Start() override;
};

}  // namespace Vesmark
