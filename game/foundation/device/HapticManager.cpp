/*
 * Turns a haptic kind into a pattern name and plays it through the engine's haptics module, while
 * the shared service object handles lookup and creation.
 */
#include "game/foundation/device/HapticManager.h"

#include "engine/haptics/Haptics.h"
#include "engine/runtime/Engine.h"

namespace Vesmark {

HapticManager* HapticManager::Instance() { return service.Instance(); }
HapticManager* HapticManager::Registered() { return service.Registered(); }

void HapticManager::OnCreated(HapticManager& made) { made.GetEngine().GetModule<Ember::Haptics>().Vibrate(); }

void HapticManager::Trigger(HapticType type) {
  if (!Enabled()) return;
  const std::string_view pattern = HapticPatternName(type);
  if (pattern.empty()) return;
  GetEngine().GetModule<Ember::Haptics>().Play(pattern);
}

}  // namespace Vesmark
