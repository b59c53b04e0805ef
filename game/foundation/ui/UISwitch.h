#pragma once
// The settings page's on/off switch. Two separate values: `current` is what the player toggles
// (each click flips it, shows its picture and publishes it on currentSubject), `State` drives the
// switch's animation (the indicator slides, the On and Off texts change colour). Writing Current
// from code shows the picture without publishing, so a page can show a saved flag quietly.
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/events/Subject.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Vesmark {

class TweenColor;
class TweenPosition;

class UISwitch : public Ember::Component {
  EMBER_COMPONENT(UISwitch)
 public:
  static void Fields(Ember::FieldList<UISwitch>& f);

  Ember::Ref<TweenPosition> indicator;
  Ember::Ref<TweenColor> textOn;
  Ember::Ref<TweenColor> textOff;
  std::string onSprite;  // sprite names shown on the object's image
  std::string offSprite;
  Ember::Subject<bool> currentSubject;

  bool Current() const { return current; }
  void Current(bool on);
  bool State() const { return state; }
  void State(bool on);

  void Start() override;

 private:
  bool current = true;
  bool state = false;
};

}  // namespace Vesmark
