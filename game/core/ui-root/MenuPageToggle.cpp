/*
 * Keeps one tab's highlight in step with its toggle, and shows a tip when its lock is pressed.
 * Awake resolves the toggle, the highlight children and the lock's button, and Start then
 * subscribes to what was found. The locked state has no field of its own: it is the active flag of
 * the lock object, which SwitchInteract writes and IsUnlock reads.
 */
#include "game/core/ui-root/MenuPageToggle.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Toggle.h"
#include "game/core/ui-root/UIGame.h"
#include "game/foundation/ui/UIButton.h"

namespace Vesmark {

void MenuPageToggle::Fields(Ember::FieldList<MenuPageToggle>& f) {
  f.Add("lockTipGO", &MenuPageToggle::lockTipGO);
  f.Add("unlockTip", &MenuPageToggle::unlockTip);
}

void MenuPageToggle::Awake() {
  Ember::GameObject& self = GetGameObject();
  pageToggle = Ember::Ref<Ember::Toggle>(self.GetComponent<Ember::Toggle>());
  auto child = [&](const char* path) {
    Ember::GameObject* found = self.Find(path);
    if (!found)
      Ember::Log::Warningf("menu tab \"{}\" has no child \"{}\"; its highlight leaves it out", self.Path(), path);
    return Ember::Ref<Ember::GameObject>(found);
  };
  highlightBgGO = child("Tab Highlight Bg");
  highlightIconGO = child("ICON Nl/ICON Hl");
  highlightNameGO = child("TEXT Nl/TEXT Hl");
  // The button sits on the lock object itself, so it goes away with the lock; a tab without a lock
  // gets no tip listener in Start.
  if (Ember::GameObject* lock = lockTipGO.Get()) unlockBtn = Ember::Ref<UIButton>(lock->GetComponent<UIButton>());
  if (!pageToggle) Ember::Log::Warningf("menu tab \"{}\" has no Toggle; it cannot be switched", self.Path());
}

void MenuPageToggle::Start() {
  if (Ember::Toggle* toggle = pageToggle.Get())
    toggle->onValueChanged.AddListener(*this, [this](bool isOn) { TogglePage(isOn); });
  if (UIButton* button = unlockBtn.Get()) {
    button->PointerDown.AddListener(*this, [this] {
      if (UIGame* root = UIGame::Instance()) root->PopInfoTip(unlockTip);
    });
  }
}

void MenuPageToggle::SwitchInteract(bool on) {
  if (Ember::Toggle* toggle = pageToggle.Get()) toggle->SetInteractable(on);
  if (Ember::GameObject* lock = lockTipGO.Get()) lock->SetActive(!on);
}

// A tab with no lock object counts as unlocked. The toggle is not consulted, so true does not mean
// the tab can be tapped.
bool MenuPageToggle::IsUnlock() const {
  const Ember::GameObject* lock = lockTipGO.Get();
  return !lock || !lock->ActiveSelf();
}

void MenuPageToggle::TogglePage(bool isOn) {
  for (const auto& highlight : {highlightBgGO, highlightIconGO, highlightNameGO})
    if (Ember::GameObject* o = highlight.Get()) o->SetActive(isOn);
}

}  // namespace Vesmark
