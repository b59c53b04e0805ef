#pragma once
// The haptics service: plays vibration patterns through the engine's haptics while its component
// is enabled (the haptics switch). Made on first use from the template "SYS Haptic Manager" and
// kept for the whole run; the device vibrates once right after it is made, whatever the switch
// says, because the saved setting is applied only afterwards (at log-in). Until then it is enabled.
#include "engine/object/Component.h"
#include "game/foundation/base/ResourceService.h"
#include "game/foundation/device/HapticType.h"

namespace Vesmark {

class HapticManager : public Ember::Component {
  EMBER_COMPONENT(HapticManager)

 public:
  // The service, made (and the device vibrated) when there is none; none when it cannot be made.
  static HapticManager* Instance();
  static HapticManager* Registered();

  // Plays the pattern when enabled; None, or a disabled service, plays nothing.
  void Trigger(HapticType type);

 private:
  static void OnCreated(HapticManager& made);
  static inline ResourceService<HapticManager> service{"Haptic Manager", ServiceLifetime::KeptAcrossLoads,
                                                       &HapticManager::OnCreated};
};

}  // namespace Vesmark
