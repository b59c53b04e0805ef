#pragma once
// Switches its object's active flag after a wait: activated when In completes, deactivated when
// Out completes; the tween only measures the time. Guarded. On an inactive object a state change
// takes effect at once, without events. ForceSetState only activates or deactivates the object
// and leaves the state, so ForceIn on a component that is already In deactivates its object and
// leaves it so.
#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiEvent.h"
#include "game/foundation/tween/Tweenable.h"

namespace Vesmark {

class TweenActive : public Tweenable {
  EMBER_COMPONENT(TweenActive)
 public:
  static void Fields(Ember::FieldList<TweenActive>& f);

  float timeIn = 1;
  float timeOut = 1;
  bool activeWhenIn = false;
  bool ignoreTimeScale = true;
  Ember::UiEvent<> onInComplete;
  Ember::UiEvent<> onOutComplete;
  bool state = false;

  bool State() const override { return state; }
  void State(bool in) override;
  void In() override;
  void Out() override;
  void ForceIn() override;
  void ForceOut() override;
  void ForceSetState(bool in);
  void Switch();
  bool IsAnimating() const { return tween_.IsActive(); }

  void Start() override;
  void OnDestroy() override { tween_.Kill(); }

 private:
  void Complete(bool in);

  Ember::Tween tween_;
  float dummy_ = 0;
};

}  // namespace Vesmark
