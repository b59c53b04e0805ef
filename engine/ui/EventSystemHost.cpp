/*
 * Pushes this component's settings into the shared event system each time it is enabled, replacing
 * a negative drag threshold with the default first. Later edits to the fields reach the system
 * only on the next enable.
 */
#include "engine/ui/EventSystemHost.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/EventSystem.h"

namespace Ember {

EventSystem& EventSystemHost::System() const { return GetEngine().GetModule<EventSystem>(); }

void EventSystemHost::OnEnable() {
  EventSystem& system = System();
  if (pixelDragThreshold < 0) {
    Log::Warningf("ui: \"{}\" EventSystemHost field \"pixelDragThreshold\": {} is below 0; using {}",
                  GetGameObject().Path(), pixelDragThreshold, EventSystem::kDefaultDragThreshold);
    pixelDragThreshold = EventSystem::kDefaultDragThreshold;
  }
  system.pixelDragThreshold = pixelDragThreshold;
  system.sendNavigationEvents = sendNavigationEvents;
  // An unset reference leaves the current selection alone instead of clearing it.
  if (GameObject* first = firstSelected.Get()) system.SetSelectedGameObject(first);
}

}  // namespace Ember
