/*
 * Turns a change of state into a delayed change of the object's active flag. State drops a
 * repeated value, ends the running wait and starts a new one, whose end reaches Complete. In and
 * Out first put the object into the opposite active state and then go through State. Start takes
 * the state from the hierarchy, replacing one written earlier.
 */
#include "game/foundation/tween/TweenActive.h"

#include "engine/object/GameObject.h"

namespace Vesmark {

void TweenActive::Fields(Ember::FieldList<TweenActive>& f) {
  f.Add("timeIn", &TweenActive::timeIn);
  f.Add("timeOut", &TweenActive::timeOut);
  f.Add("activeWhenIn", &TweenActive::activeWhenIn);
  f.Add("ignoreTimeScale", &TweenActive::ignoreTimeScale);
}

void TweenActive::Start() { state = GetGameObject().ActiveInHierarchy(); }

void TweenActive::State(bool in) {
  if (in == state) return;
  state = in;
  // An Out 0.3 s into a 1 s In must not let the old In complete later.
  tween_.Kill();
  if (activeWhenIn && in) GetGameObject().SetActive(true);
  // In has just deactivated the object, so without activeWhenIn it ends here at once, with no
  // wait.
  if (!GetGameObject().ActiveInHierarchy()) {
    ForceSetState(in);
    return;
  }
  dummy_ = 0;
  tween_ = Ember::Tween::To([this] { return dummy_; }, [this](float v) { dummy_ = v; }, 1.0f, in ? timeIn : timeOut)
               .SetUpdate(ignoreTimeScale)
               .SetTarget(this)
               .OnComplete([this, in] { Complete(in); });
}

void TweenActive::Complete(bool in) {
  if (in) {
    state = true;
    onInComplete.Invoke();
    // A handler may have destroyed this component, so it is checked before the object is touched.
    if (IsAlive()) GetGameObject().SetActive(true);
  } else {
    state = false;
    GetGameObject().SetActive(false);
    onOutComplete.Invoke();
  }
}

void TweenActive::In() {
  if (state) return;
  ForceSetState(false);
  State(true);
}

void TweenActive::Out() {
  if (!state) return;
  ForceSetState(true);
  State(false);
}

void TweenActive::ForceIn() {
  ForceSetState(false);
  In();
}

void TweenActive::ForceOut() {
  ForceSetState(true);
  Out();
}

void TweenActive::ForceSetState(bool in) { GetGameObject().SetActive(in); }

void TweenActive::Switch() {
  if (state)
    Out();
  else
    In();
}

}  // namespace Vesmark
