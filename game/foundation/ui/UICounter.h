#pragma once
// A number with an icon that pops up when the count grows (with a sound) and pops down when it
// shrinks. The pops are the first and second scale tweens on its label's object.
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Ember {
class Image;
class Label;
}  // namespace Ember

namespace Vesmark {

class TweenScale;

class UICounter : public Ember::Component {
  EMBER_COMPONENT(UICounter)
 public:
  static void Fields(Ember::FieldList<UICounter>& f);

  Ember::Ref<Ember::Image> icon;
  Ember::Ref<Ember::Label> text;
  std::string audioAdd;  // sound asset played when the count grows
  Ember::Ref<TweenScale> tweenScale_up;
  Ember::Ref<TweenScale> tweenScale_Down;

  int Count() const { return count; }
  // Pops up or down by the change, stores the count and shows it with thousands separators.
  void Count(int value);

  void Awake() override;

 private:
  int count = 0;
};

}  // namespace Vesmark
