#pragma once
// Resizes its object's rectangle transform between two offsets from the size first read; an
// axis switched off keeps its current value. Guarded; activeWhenIn acts on every change;
// animates on inactive objects too; a State written before the first frame wins over startState.
#include <optional>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/foundation/tween/TwoStateTween.h"

namespace Ember {
class RectTransform;
}

namespace Vesmark {

class TweenSize : public TwoStateTween<Ember::Vec2, Ember::Component> {
  EMBER_COMPONENT(TweenSize)
 public:
  static void Fields(Ember::FieldList<TweenSize>& f);

  TweenSize();

  bool x = true;
  bool y = true;
  bool startState = false;

 protected:
  void Write(const Ember::Vec2& v) override;
  std::optional<bool> InitialState() const override { return startState; }

 private:
  Ember::Ref<Ember::RectTransform> rect_;
  std::optional<Ember::Vec2> origin_;
};

}  // namespace Vesmark
