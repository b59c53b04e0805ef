#pragma once
// One tab of the bottom bar: its toggle, the three highlight objects that show while it is on,
// and the lock overlay that covers it until the tutorial unlocks it. A tap on the overlay shows
// the tab's unlock text as a tip instead of opening the tab.
//
// Its objects are found by name when it is created: the toggle on its own object, the children
// "Tab Highlight Bg", "ICON Nl/ICON Hl" and "TEXT Nl/TEXT Hl", and the button on lockTipGO.
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Ember {
class GameObject;
class Toggle;
}  // namespace Ember

namespace Vesmark {

class UIButton;

class MenuPageToggle : public Ember::Component {
  EMBER_COMPONENT(MenuPageToggle)
 public:
  static void Fields(Ember::FieldList<MenuPageToggle>& f);

  Ember::Ref<Ember::GameObject> lockTipGO;  // the lock overlay, carrying a button
  std::string unlockTip;                    // shown when the locked tab is tapped
  Ember::Ref<Ember::Toggle> pageToggle;
  Ember::Ref<Ember::GameObject> highlightBgGO;
  Ember::Ref<Ember::GameObject> highlightIconGO;
  Ember::Ref<Ember::GameObject> highlightNameGO;
  Ember::Ref<UIButton> unlockBtn;

  // Toggle interactable = on; the lock overlay shows while not on.
  void SwitchInteract(bool on);
  // The lock overlay is not active.
  bool IsUnlock() const;
  // Shows or hides the three highlight objects.
  void TogglePage(bool isOn);

  void Awake() override;
  void Start() override;
};

}  // namespace Vesmark
