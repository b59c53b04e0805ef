#pragma once
// The sound and vibration every widget gives on a press. Sounds are asset names (AudioData);
// an empty name is "no sound". Haptics go through the haptics service; None plays nothing, so the
// service is not even looked up for it (a widget's default must not create it).
#include <string_view>

#include "game/foundation/device/HapticType.h"

namespace Vesmark::UIFeedback {

// Plays the sound asset at the world origin with volume 1.
void PlaySound(std::string_view assetName);
void Haptic(HapticType type);

}  // namespace Vesmark::UIFeedback
