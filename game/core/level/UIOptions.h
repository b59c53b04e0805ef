#pragma once
// The settings page's three controls shown as the save has them: once before its first frame the
// sound and haptics switches take the saved flags (their State, which raises their On or Off
// lists) and the quality selector the name of the saved quality level ("Low" ... "Ultra"). It
// applies nothing itself; the switches' lists and the hub's settings do.
#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Vesmark {

class UIButtonSelector;
class UIButtonSwitch;

class UIOptions : public Ember::Component {
  EMBER_COMPONENT(UIOptions)
 public:
  static void Fields(Ember::FieldList<UIOptions>& f);

  Ember::Ref<UIButtonSwitch> buttonSound;
  Ember::Ref<UIButtonSwitch> buttonHaptic;
  Ember::Ref<UIButtonSelector> buttonQuality;

  void Start() override;
};

}  // namespace Vesmark
