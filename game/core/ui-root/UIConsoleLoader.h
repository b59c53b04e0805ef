#pragma once
// The hidden tap area that opens the developer console: triggerCount presses, each second that
// passes taking one back, so only a quick run of taps opens it. It opens in every build.
#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/ui/EventHandlers.h"

namespace Vesmark {

class UIConsoleLoader : public Ember::Component, public Ember::IPointerDownHandler {
  EMBER_COMPONENT(UIConsoleLoader)
 public:
  static void Fields(Ember::FieldList<UIConsoleLoader>& f);

  int triggerCount = 10;
  int count = 0;
  float timer = 0;  // seconds (scaled) towards the next decay

  void OnPointerDown(Ember::PointerEventData& e) override;
  void Update() override;
};

}  // namespace Vesmark
