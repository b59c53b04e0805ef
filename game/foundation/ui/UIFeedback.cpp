#include "game/foundation/ui/UIFeedback.h"

#include "game/foundation/audio/AudioData.h"
#include "game/foundation/audio/AudioUnit.h"
#include "game/foundation/device/HapticManager.h"

namespace Vesmark::UIFeedback {

void PlaySound(std::string_view assetName) {
  if (assetName.empty()) return;
  // A missing asset is logged once by Find; the press goes on silently.
  if (std::shared_ptr<const AudioData> data = AudioData::Find(assetName)) data->Play();
}

void Haptic(HapticType type) {
  if (type == HapticType::None) return;
  if (HapticManager* haptics = HapticManager::Instance()) haptics->Trigger(type);
}

}  // namespace Vesmark::UIFeedback
