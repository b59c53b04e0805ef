#pragma once
// The machinery the value-animating tween components share. Each component fixes its own rules
// (TweenRules) and says how a value is written to its target; the state switch, the completion
// order and the initial state follow from them.
//
// A state change kills the running tween without completing it (its completion events are lost)
// and starts one tween from the last written value to the state's value. The tween's target is
// the component: destroying the component or its object ends the tween before it writes again,
// with no completion events. Tweens keep running while the object is inactive.
#include <functional>
#include <optional>

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/EaseCodec.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiEvent.h"

namespace Vesmark {

struct TweenRules {
  enum class InCompletion {
    ListThenTrigger,  // onInComplete, then Out() when triggerOutWhenInComplete
    TriggerThenList,  // Out() when triggerOutWhenInComplete, then onInComplete
    ListOnly,
  };
  enum class OutCompletion {
    DestroyDeactivateThenList,  // destroy, deactivate (each when asked), then onOutComplete
    ListThenDestroyDeactivate,
    ListOnly,
  };
  enum class Start {
    FirstFrame,           // the initial state is applied before the first frame
    FirstFrameUnlessSet,  // ... unless State was written before
    Created,              // when the component is created
  };

  bool guard = false;                // writing the current state again does nothing
  bool activateOnAnyChange = false;  // activeWhenIn activates on every change, towards Out too
  bool jumpWhenInactive = false;     // on an inactive object: jump to the end, no events
  bool delays = true;
  bool followsTimeScale = false;  // always scaled time, whatever ignoreTimeScale says
  bool externalDuration = false;  // externalTimeIn / externalTimeOut supply the durations
  Start start = Start::FirstFrame;
  InCompletion in = InCompletion::ListThenTrigger;
  OutCompletion out = OutCompletion::DestroyDeactivateThenList;
};

template <typename V, typename Base>
class TwoStateTween : public Base {
 public:
  V valueIn{};
  V valueOut{};
  float timeIn = 0;
  float timeOut = 0;
  Ember::Ease easeIn = Ember::Ease::OutCubic;
  Ember::Ease easeOut = Ember::Ease::OutCubic;
  float delayIn = 0;
  float delayOut = 0;
  bool activeWhenIn = false;
  bool disactiveWhenOut = false;
  bool triggerOutWhenInComplete = false;
  bool destroyWhenOut = false;
  bool ignoreTimeScale = true;
  Ember::UiEvent<> onInComplete;
  Ember::UiEvent<> onOutComplete;
  // Set from code; used only by the components whose rules take external durations.
  std::function<float()> externalTimeIn;
  std::function<float()> externalTimeOut;

  bool state = false;
  V curValue{};
  bool ignoreStartState = false;

  bool State() const { return state; }
  void State(bool in) {
    ignoreStartState = true;
    if (rules_.guard && in == state) return;
    state = in;
    tween_.Kill();
    OnStateChange(in);
    if (rules_.jumpWhenInactive && !this->GetGameObject().ActiveInHierarchy()) {
      ForceSetState(in);
      return;
    }
    StartTween(in);
  }
  // When already In, nothing; otherwise from the Out value all the way to In.
  void In() {
    if (state) return;
    Jump(false);
    State(true);
  }
  void Out() {
    if (!state) return;
    Jump(true);
    State(false);
  }
  void ForceIn() {
    ForceSetState(false);
    In();
  }
  void ForceOut() {
    ForceSetState(true);
    Out();
  }
  // The state and its value at once: no animation, no events.
  void ForceSetState(bool in) {
    state = in;
    Jump(in);
  }
  void SetValue(const V& v) {
    curValue = v;
    Write(v);
  }
  float TimeIn() const { return rules_.externalDuration && externalTimeIn ? externalTimeIn() : timeIn; }
  float TimeOut() const { return rules_.externalDuration && externalTimeOut ? externalTimeOut() : timeOut; }
  // Whether a state change is still animating (for tests and tools).
  bool IsAnimating() const { return tween_.IsActive(); }

  void Awake() {
    Base::Awake();
    if (rules_.start == TweenRules::Start::Created) ApplyInitialState();
  }
  void Start() {
    if (rules_.start == TweenRules::Start::FirstFrame ||
        (rules_.start == TweenRules::Start::FirstFrameUnlessSet && !ignoreStartState))
      ApplyInitialState();
  }
  void OnDestroy() { tween_.Kill(); }

 protected:
  explicit TwoStateTween(TweenRules rules) : rules_(rules) {}

  // Out when In, else In; the components that offer it make it public.
  void Switch() {
    if (state)
      Out();
    else
      In();
  }

  // Applies a value to the target; a missing target is skipped (curValue still remembers it).
  virtual void Write(const V& v) = 0;
  virtual std::optional<bool> InitialState() const = 0;

  // Step two of a state change: the object is activated when asked.
  virtual void OnStateChange(bool in) {
    if (activeWhenIn && (in || rules_.activateOnAnyChange)) this->GetGameObject().SetActive(true);
  }
  virtual void CompleteIn() {
    state = true;
    switch (rules_.in) {
      case TweenRules::InCompletion::ListThenTrigger:
        onInComplete.Invoke();
        if (triggerOutWhenInComplete && this->IsAlive()) Out();
        break;
      case TweenRules::InCompletion::TriggerThenList:
        if (triggerOutWhenInComplete) Out();
        onInComplete.Invoke();
        break;
      case TweenRules::InCompletion::ListOnly:
        onInComplete.Invoke();
        break;
    }
  }
  virtual void CompleteOut() {
    state = false;
    switch (rules_.out) {
      case TweenRules::OutCompletion::DestroyDeactivateThenList:
        DestroyOrDeactivate();
        onOutComplete.Invoke();
        break;
      case TweenRules::OutCompletion::ListThenDestroyDeactivate:
        onOutComplete.Invoke();
        if (this->IsAlive()) DestroyOrDeactivate();
        break;
      case TweenRules::OutCompletion::ListOnly:
        onOutComplete.Invoke();
        break;
    }
  }
  void DestroyOrDeactivate() {
    Ember::GameObject& o = this->GetGameObject();
    if (destroyWhenOut) this->GetEngine().Destroy(&o);
    if (disactiveWhenOut) o.SetActive(false);
  }

 private:
  void Jump(bool in) { SetValue(in ? valueIn : valueOut); }

  void ApplyInitialState() {
    if (std::optional<bool> in = InitialState()) ForceSetState(*in);
  }

  void StartTween(bool in) {
    const bool realTime = !rules_.followsTimeScale && ignoreTimeScale;
    const float delay = rules_.delays ? (in ? delayIn : delayOut) : 0;
    tween_ = Ember::Tween::To(std::function<V()>([this] { return curValue; }),
                              std::function<void(V)>([this](V v) { SetValue(v); }), in ? valueIn : valueOut,
                              in ? TimeIn() : TimeOut())
                 .SetEase(in ? easeIn : easeOut)
                 .SetDelay(delay)
                 .SetUpdate(realTime)
                 .SetTarget(this)
                 .OnComplete([this, in] {
                   if (in)
                     CompleteIn();
                   else
                     CompleteOut();
                 });
  }

  TweenRules rules_;
  Ember::Tween tween_;
};

}  // namespace Vesmark
