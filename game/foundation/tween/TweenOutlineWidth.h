#pragma once
// Animates the width of its object's outline highlight, always in scaled time (a paused battle
// freezes it) and without delays. enableWhenIn switches the outline on at every state change;
// disableWhenOut switches it off when Out completes. An Out trigger runs before the In list.
// Guarded; a State written before the first frame wins over startState; durations may come from
// externalTimeIn / externalTimeOut.
#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/foundation/tween/TwoStateTween.h"

namespace Ember {
class Outline;
}

namespace Vesmark {

class TweenOutlineWidth : public TwoStateTween<float, Ember::Component> {
  EMBER_COMPONENT(TweenOutlineWidth)
 public:
  static void Fields(Ember::FieldList<TweenOutlineWidth>& f);

  TweenOutlineWidth();

  bool enableWhenIn = true;
  bool disableWhenOut = true;
  bool startState = false;

 protected:
  void Write(const float& v) override;
  std::optional<bool> InitialState() const override { return startState; }
  void OnStateChange(bool in) override;
  void CompleteOut() override;

 private:
  Ember::Outline* FindOutline();

  Ember::Ref<Ember::Outline> outline_;
};

}  // namespace Vesmark
