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
  // Every wait lasts at least until the next frame, so a page without delays would still be drawn
  // for a frame after it was hidden, over whatever replaced it (a tab switch).
  if (delayOut > 0) co_await Ember::WaitForSecondsRealtime{delayOut};
  state = false;
  UIFeedback::PlaySound(audioOut);
  const bool deactivateNow = disactiveWhenOut && delayDisactive <= 0;
  if (disactiveWhenOut && !deactivateNow) StartCoroutine(DeactivateRoutine());
  onOut.Invoke();
  // Unless a listener asked for the page again.
  if (deactivateNow && !state) GetGameObject().SetActive(false);
}

Ember::Routine UIPage::DeactivateRoutine() {
  co_await Ember::WaitForSecondsRealtime{delayDisactive};
  GetGameObject().SetActive(false);
}

}  // namespace Vesmark
