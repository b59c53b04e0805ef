#pragma once
// The ring that marks a touch: UIClickCircleArea, on a hit area (an image, transparent or not),
// moves its UIClickCircle to every press on it, restarts the ring's fade and growth and vibrates.
#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "game/foundation/device/HapticType.h"

namespace Ember {
class RectTransform;
}

namespace Vesmark {

class TweenAlpha;
class TweenScale;

class UIClickCircle : public Ember::Component {
  EMBER_COMPONENT(UIClickCircle)
 public:
  static void Fields(Ember::FieldList<UIClickCircle>& f);

  Ember::Ref<TweenAlpha> tweenAlpha;  // the circle's own when not named
  Ember::Ref<TweenScale> tweenScale;

  // Both tweens from their Out values to their In values again.
  void Show();

  void Awake() override;
};

class UIClickCircleArea : public Ember::Component, public Ember::IPointerDownHandler {
  EMBER_COMPONENT(UIClickCircleArea)
 public:
  static void Fields(Ember::FieldList<UIClickCircleArea>& f);

  Ember::Ref<UIClickCircle> clickCircle;
  HapticType hapticType = HapticType::None;
  Ember::Ref<Ember::RectTransform> rectTransform;  // the area's own

  void Awake() override;
  void OnPointerDown(Ember::PointerEventData& e) override;
};

}  // namespace Vesmark
