#pragma once
// Fades the first of its object's canvas group, image or label between two alphas. The reference
// two-state tween: no guard (writing the state again restarts from the current value), and on
// an inactive object a state change jumps to the end without events.
#include "engine/content/ComponentRegistry.h"
#include "engine/object/Ref.h"
#include "game/foundation/tween/Tweenable.h"
#include "game/foundation/tween/TwoStateTween.h"

namespace Ember {
class CanvasGroup;
class Image;
class Label;
}  // namespace Ember

namespace Vesmark {

class TweenAlpha : public TwoStateTween<float, Tweenable> {
  EMBER_COMPONENT(TweenAlpha)
 public:
  static void Fields(Ember::FieldList<TweenAlpha>& f);

  TweenAlpha();
  using TwoStateTween::Switch;

  bool multiplier = false;  // the written alpha is the value times originValue
  StartStateType startState = StartStateType::None;
  float originValue = 1;  // the target's alpha when the component was created

  void Awake() override;

 protected:
  void Write(const float& v) override;
  std::optional<bool> InitialState() const override { return Requested(startState); }

 private:
  // The first target present, found when first needed and again once it is destroyed.
  bool FindTarget();
  float ReadAlpha() const;

  Ember::Ref<Ember::CanvasGroup> canvasGroup_;
  Ember::Ref<Ember::Image> image_;
  Ember::Ref<Ember::Label> text_;
};

}  // namespace Vesmark
