#pragma once
// The scene's "Event System" object: content places it so game code can find it by name, and
// it carries the event system's settings into the engine-wide EventSystem module when enabled.
#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"

namespace Ember {

class EventSystem;

class EventSystemHost : public Component {
  EMBER_COMPONENT(EventSystemHost)
 public:
  static void Fields(FieldList<EventSystemHost>& f) {
    f.Add("pixelDragThreshold", &EventSystemHost::pixelDragThreshold);
    f.Add("sendNavigationEvents", &EventSystemHost::sendNavigationEvents);
    f.Add("firstSelected", &EventSystemHost::firstSelected);
  }

  int pixelDragThreshold = 10;
  bool sendNavigationEvents = true;
  Ref<GameObject> firstSelected;  // selected when the host is enabled

  EventSystem& System() const;

  void OnEnable() override;
};

}  // namespace Ember
