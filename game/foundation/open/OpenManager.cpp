/*
 * Drives the opening scene as a chain of callbacks instead of a per-frame update. Awake hides the
 * controls and wires the listeners, then Start brings in the main area, whose onIn event leads to
 * MainPageInCompleted. From there control goes to LoadSDK directly or by way of the privacy dialog
 * and the login button. The login result either starts the scene load, with a coroutine filling
 * the bar, or brings the button back for another try.
 */
#include "game/foundation/open/OpenManager.h"

#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/runtime/AsyncOperation.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PlayerPreferences.h"
#include "engine/ui/Image.h"
#include "game/foundation/sdk/SDKManager.h"
#include "game/foundation/ui/UIButton.h"
#include "game/foundation/ui/UIPage.h"
#include "game/foundation/ui/UIPopTip.h"

namespace Vesmark {

namespace {

void SetObjectActive(const Ember::Component* c, bool active) {
  if (c) c->GetGameObject().SetActive(active);
}

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// expanded again. `what` must not be empty: an empty pattern matches at every position and the
// loop would not end.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

void OpenManager::Fields(Ember::FieldList<OpenManager>& f) {
  f.Add("mainArea", &OpenManager::mainArea);
  f.Add("privacyDialog", &OpenManager::privacyDialog);
  f.Add("loginButton", &OpenManager::loginButton);
  f.Add("barBorder", &OpenManager::barBorder);
  f.Add("barMask", &OpenManager::barMask);
  f.Add("agreeButton", &OpenManager::agreeButton);
  f.Add("refuseButton", &OpenManager::refuseButton);
  f.Add("loginFailTip", &OpenManager::loginFailTip);
  f.Add("loginFailText", &OpenManager::loginFailText);
}

bool OpenManager::IsUserAgreed() const {
  const Ember::Preferences* prefs = GetEngine().GetModule<Ember::PlayerPreferences>().Values();
  // With no preferences open the answer counts as not agreed, so the dialog is shown.
  return prefs && prefs->GetInt(kUserAgreedKey, 0) == 1;
}

void OpenManager::IsUserAgreed(bool agreed) {
  Ember::Preferences* prefs = GetEngine().GetModule<Ember::PlayerPreferences>().Values();
  if (!prefs) {
    Ember::Log::Warningf("OpenManager: no preferences file is open; {} = {} is not kept", kUserAgreedKey,
                         agreed ? 1 : 0);
    return;
  }
  prefs->SetInt(kUserAgreedKey, agreed ? 1 : 0);
  prefs->Save();  // logs a failure itself; the value stays for this run
}

void OpenManager::Awake() {
  // A missing control leaves its step out; the scene still reaches the login where it can.
  const Ember::Scene* scene = GetGameObject().GetScene();
  auto check = [&](bool set, const char* field) {
    if (!set)
      Ember::Log::Errorf("scene \"{}\", OpenManager on '{}': field {} = null: no such control; its step is skipped",
                         scene ? scene->Name() : std::string("?"), GetGameObject().Path(), field);
  };
  check(static_cast<bool>(mainArea), "mainArea");
  check(static_cast<bool>(privacyDialog), "privacyDialog");
  check(static_cast<bool>(loginButton), "loginButton");
  check(static_cast<bool>(barBorder), "barBorder");
  check(static_cast<bool>(barMask), "barMask");
  check(static_cast<bool>(agreeButton), "agreeButton");
  check(static_cast<bool>(refuseButton), "refuseButton");
  // loginFailText is not checked, because an empty text is a valid setting.
  check(static_cast<bool>(loginFailTip), "loginFailTip");

  SetObjectActive(privacyDialog.Get(), false);
  SetObjectActive(mainArea.Get(), false);
  SetObjectActive(loginButton.Get(), false);

  // Listeners are owned by this component, so a button that outlives it calls nothing.
  if (mainArea) mainArea->onIn.AddListener(*this, [this] { MainPageInCompleted(); });
  if (agreeButton) agreeButton->PointerDown.AddListener(*this, [this] { Agreed(); });
  if (refuseButton) refuseButton->PointerDown.AddListener(*this, [this] { DisAgreed(); });
  if (loginButton) loginButton->PointerDown.AddListener(*this, [this] { LoadSDK(); });
}

// Without a main area there is no onIn event to wait for, so the next step is called directly.
// Otherwise the object, switched off in Awake, is activated before In is called on it.
void OpenManager::Start() {
  if (!mainArea) {
    MainPageInCompleted();
    return;
  }
  SetObjectActive(mainArea.Get(), true);
  mainArea->In();
}

void OpenManager::MainPageInCompleted() {
  if (IsUserAgreed()) {
    LoadSDK();
    return;
  }
  Ember::Log::Info("ShowPrivacy");
  if (privacyDialog) {
    SetObjectActive(privacyDialog.Get(), true);
    privacyDialog->In();
  }
}

// Agreeing does not log in by itself: it uncovers the login button, and pressing that calls
// LoadSDK.
void OpenManager::Agreed() {
  IsUserAgreed(true);
  // The dialog is modal and would cover the login button.
  if (privacyDialog) privacyDialog->State(false);
  SetObjectActive(loginButton.Get(), true);
  SetObjectActive(barBorder.Get(), false);
}

void OpenManager::DisAgreed() {
  Ember::Log::Info("OpenManager: the privacy terms were refused; the game ends");
  GetEngine().RequestQuit();
}

// Reached from stored consent and from each press of the login button, retries included. The
// controls are switched before Initialize, so a fail callback that ran at once would still leave
// the button showing.
void OpenManager::LoadSDK() {
  Ember::Log::Info("LoadSDK");
  SetObjectActive(loginButton.Get(), false);
  SetObjectActive(barBorder.Get(), true);
  Ember::Ref<OpenManager> self(this);
  SDKManager::Instance().Initialize(
      [self] {
        if (OpenManager* m = self.Get()) m->OnLoginSuccess();
      },
      [self] {
        if (OpenManager* m = self.Get()) m->OnLoginFail();
      });
}

// Changes only the stored answer; the dialog returns the next time MainPageInCompleted runs.
void OpenManager::ResetPrivacy() { IsUserAgreed(false); }

void OpenManager::OnLoginSuccess() {
  SetFill(kLoginFill);
  std::shared_ptr<Ember::AsyncOperation> load = GetEngine().Scenes().LoadSceneAsync(kStartScene);
  // The load is already requested at this point; the coroutine only follows it for the bar and the
  // error log, so an inactive object can go without it.
  if (GetGameObject().ActiveInHierarchy()) StartCoroutine(IE_LoadStartScene(std::move(load)));
}

void OpenManager::OnLoginFail() {
  SetObjectActive(loginButton.Get(), true);
  SetObjectActive(barBorder.Get(), false);
  // A refusal with a code carries the store's reason; the player should read it, not only the log.
  if (auto failure = SDKManager::Instance().LastLoginFailure()) ShowLoginFailTip(failure->code, failure->message);
}

void OpenManager::ShowLoginFailTip(int code, const std::string& message) {
  if (!loginFailTip) return;  // Awake named the missing field
  std::string text = loginFailText.empty() ? std::string("{1}") : loginFailText;
  // The code first: a message that happens to hold "{0}" stays as the store wrote it.
  ReplaceAll(text, "{0}", std::to_string(code));
  // For example, the text "{1} ({0})" with code 7 and message "Busy" becomes "{1} (7)" and then
  // "Busy (7)".
  ReplaceAll(text, "{1}", message);
  loginFailTip->AddPureText(std::move(text));
}

// Takes the operation by value so that the coroutine shares its ownership across the waits, after
// OnLoginSuccess has returned.
Ember::Routine OpenManager::IE_LoadStartScene(std::shared_ptr<Ember::AsyncOperation> load) {
  // A failed load never reaches 1: stop following it rather than waiting on it forever. The
  // scene manager has logged why.
  while (load->Progress() < 1 && !load->IsDone()) {
    co_await Ember::WaitForEndOfFrame{};
    // The login's share is the starting point: at a load progress of 0.5 the bar shows 0.33 + 0.67
    // * 0.5 = 0.665, and at 1 it is full.
    SetFill(kLoginFill + kLoadFill * load->Progress());
  }
  if (load->Failed())
    Ember::Log::Errorf("OpenManager: the start scene \"{}\" did not load: {}", kStartScene, load->Error());
}

void OpenManager::SetFill(float amount) {
  if (barMask) barMask->SetFillAmount(amount);
}

}  // namespace Vesmark
