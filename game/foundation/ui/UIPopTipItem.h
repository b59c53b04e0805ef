#pragma once
// One shown tip of a UIPopTip: its label, its entry sound and the three tweens (alpha, position,
// scale) that carry it from step to step. The tweens are the item's own components, found on its
// object when the template does not name them; values are the owner's step values (positions are
// offsets from where the item was made, scales factors of its authored scale).
#include <any>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/foundation/ui/UIPopTip.h"

namespace Ember {
class Label;
}

namespace Vesmark {

class TweenAlpha;
class TweenPosition;
class TweenScale;

class UIPopTipItem : public Ember::Component {
  EMBER_COMPONENT(UIPopTipItem)
 public:
  static void Fields(Ember::FieldList<UIPopTipItem>& f);

  Ember::Ref<Ember::Label> text;
  std::string audioIn;  // sound asset played when the item is shown
  int step = 0;         // index into the owner's stepInfos
  bool isActive = false;
  Ember::Ref<UIPopTip> popTip;  // the owner, on the parent
  Ember::Ref<TweenAlpha> tweenAlpha;
  Ember::Ref<TweenScale> tweenScale;
  Ember::Ref<TweenPosition> tweenPosition;
  float stayTimer = 0;

  const std::any& Value() const { return value; }
  void Value(std::any v);
  PopTipType Type() const { return type; }
  void Type(PopTipType t);

  // Step 0 at once: its alpha and position, scale zero.
  void Reset();
  // From the current step to the next over the owner's timeStep; the stay time starts again.
  void Step();
  // Fades out where it is (alpha to 0, scale to half) and leaves the stack.
  void Out();

  void Awake() override;
  void Update() override;

 private:
  void RefreshContent();
  UIPopTip* Owner();

  std::any value;
  PopTipType type = PopTipType::None;
};

}  // namespace Vesmark
