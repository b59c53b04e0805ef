#include "game/foundation/ui/UIPage.h"

#include "engine/object/GameObject.h"
#include "game/foundation/ui/UIFeedback.h"

namespace Vesmark {

void UIPage::State(bool show) {
  state = show;
  if (show)
    In();
  else if (GetGameObject().ActiveInHierarchy())
    Out();
}

void UIPage::In() {
  if (activeWhenIn) GetGameObject().SetActive(true);
  StopAllCoroutines();
  // An inactive page cannot run the show; the request stays stored for whoever activates it.
  if (GetGameObject().ActiveInHierarchy()) StartCoroutine(ShowRoutine());
}

void UIPage::Out() {
  StopAllCoroutines();
  if (GetGameObject().ActiveInHierarchy()) StartCoroutine(HideRoutine());
}

void UIPage::Start() {
  if (triggerInOnStart) onIn.Invoke();
}

Ember::Routine UIPage::ShowRoutine() {
  co_await Ember::WaitForSecondsRealtime{delayIn};
  state = true;
  UIFeedback::PlaySound(audioIn);
  onIn.Invoke();
}

Ember::Routine UIPage::HideRoutine() {
  co_await Ember::WaitForSecondsRealtime{delayOut};
  state = false;
  UIFeedback::PlaySound(audioOut);
  if (disactiveWhenOut) StartCoroutine(DeactivateRoutine());
  onOut.Invoke();
}

Ember::Routine UIPage::DeactivateRoutine() {
  co_await Ember::WaitForSecondsRealtime{delayDisactive};
  GetGameObject().SetActive(false);
}

}  // namespace Vesmark
