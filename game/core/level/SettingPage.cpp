/*
 * Connects the settings popup's controls with the saved flags and the hub, in both directions.
 * Start wires the controls: a switch change or a button press looks up the hub at that moment and
 * passes the request on, while the cheats act on the debug operations or the live configuration.
 * UpdateUI goes the other way and puts the saved flags on the switches. Each control is reached
 * through a reference that may be empty, and an empty one is skipped.
 */
#include "game/core/level/SettingPage.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "game/core/config/GlobalData.h"
#include "game/core/hub/GameManager.h"
#include "game/core/level/LevelManager.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/DebugOperations.h"
#include "game/core/save/PlayerManager.h"
#include "game/foundation/ui/UIButton.h"
#include "game/foundation/ui/UISwitch.h"

namespace Vesmark {

namespace {

void ShowSwitch(const Ember::Ref<UISwitch>& control, bool on) {
  if (UISwitch* s = control.Get()) {
    s->Current(on);  // quietly: showing a saved flag is no change
    s->State(on);
  }
}

// Works for components, which are shown or hidden through their game object. The test panel is a
// game object itself, so UpdateUI switches it directly.
template <typename T>
void SetShown(const Ember::Ref<T>& control, bool shown) {
  if (T* c = control.Get()) c->GetGameObject().SetActive(shown);
}

// The action is dropped when the page names no such button.
void OnClick(const Ember::Ref<UIButton>& button, const Ember::Object& owner, std::function<void()> action) {
  if (UIButton* b = button.Get()) b->PointerClick.AddListener(owner, std::move(action));
}

}  // namespace

void SettingPage::Fields(Ember::FieldList<SettingPage>& f) {
  AddPageFields(f);
  f.Add("soundSwitch", &SettingPage::soundSwitch)
      .Add("hapticSwitch", &SettingPage::hapticSwitch)
      .Add("greenScreenSwitch", &SettingPage::greenScreenSwitch)
      .Add("closeBtn", &SettingPage::closeBtn)
      .Add("quitBtn", &SettingPage::quitBtn)
      .Add("testPanel", &SettingPage::testPanel)
      .Add("bloodDropdown", &SettingPage::bloodDropdown)
      .Add("resetGameBtn", &SettingPage::resetGameBtn)
      .Add("lotMoneyBtn", &SettingPage::lotMoneyBtn)
      .Add("lotFragCountBtn", &SettingPage::lotFragCountBtn)
      .Add("unlockAllVehBtn", &SettingPage::unlockAllVehBtn)
      .Add("unlockEndlessBtn", &SettingPage::unlockEndlessBtn)
      .Add("openImmortalBtn", &SettingPage::openImmortalBtn);
}

void SettingPage::UpdateUI() {
  const bool debug = DataManager::GlobalData().debugMode;
  SetShown(resetGameBtn, debug);
  SetShown(bloodDropdown, debug);
  SetShown(greenScreenSwitch, debug);
  ShowSwitch(soundSwitch, PlayerManager::GetHasSound());
  ShowSwitch(hapticSwitch, PlayerManager::GetHasHaptic());
  if (Ember::GameObject* panel = testPanel.Get()) panel->SetActive(debug);
  if (debug) ShowSwitch(greenScreenSwitch, PlayerManager::GetEnabledGreenScreen());
}

void SettingPage::OnSelectBloodType(int value) {
  // The upper bound is the last choice, None (2), so -1 or 3 returns before the cast and the
  // earlier choice stays.
  if (value < 0 || value > static_cast<int>(BloodType::None)) return;
  DataManager::GlobalData().bloodType = static_cast<BloodType>(value);
}

void SettingPage::Start() {
  OnClick(closeBtn, *this, [this] { State(false); });
  if (UISwitch* sound = soundSwitch.Get()) {
    // The page keeps the subscription. The callback captures nothing and finds the hub at each
    // change, so a change made while there is no hub is passed over.
    OwnSubscription(sound->currentSubject.Subscribe([](const bool& on) {
      if (GameManager* hub = GameManager::Instance()) hub->SetHasSound(on, true);
    }));
  }
  if (UISwitch* haptic = hapticSwitch.Get()) {
    OwnSubscription(haptic->currentSubject.Subscribe([](const bool& on) {
      if (GameManager* hub = GameManager::Instance()) hub->SetHasHaptic(on, true);
    }));
  }
  OnClick(quitBtn, *this, [] {
    if (GameManager* hub = GameManager::Instance()) hub->OpenQuitPage();
  });

  // The flag is read once here, so the wiring depends on its value when Start runs; UpdateUI reads
  // it again at each call.
  if (DataManager::GlobalData().debugMode) {
    if (Ember::Dropdown* blood = bloodDropdown.Get())
      blood->onValueChanged.AddListener(*this, [](int value) { OnSelectBloodType(value); });
    OnClick(resetGameBtn, *this, [] {
      if (GameManager* hub = GameManager::Instance()) hub->OnClickResetGameBtn();
    });
    if (UISwitch* green = greenScreenSwitch.Get()) {
      OwnSubscription(green->currentSubject.Subscribe([](const bool& on) {
        if (GameManager* hub = GameManager::Instance()) hub->SetHasGreenScreen(on);
      }));
    }
    OnClick(lotMoneyBtn, *this, [] { DebugOperations::GetLotGoldCoin(); });
    OnClick(unlockEndlessBtn, *this, [] {
      GameManager* hub = GameManager::Instance();
      LevelManager* campaign = GameManager::FindManager<LevelManager>("LevelManager");
      if (!campaign) return;
      DebugOperations::UnlockEndlessChallenge(*campaign);
      // Comes last so that the save takes in the progress and the campaign position set just
      // above.
      hub->SaveGameData();
    });
    OnClick(openImmortalBtn, *this, [] {
      // A reference to the shared configuration, so the toggle takes effect at once and a second
      // press undoes it.
      GlobalData& config = DataManager::GlobalData();
      config.playerImmortal = !config.playerImmortal;
    });
  }
  UIPage::Start();
}

}  // namespace Vesmark
