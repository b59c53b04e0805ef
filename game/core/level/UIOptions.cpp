#include "game/core/level/UIOptions.h"

#include <string>

#include "game/core/config/QualityData.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/PlayerManager.h"
#include "game/foundation/ui/UIButtonSelector.h"
#include "game/foundation/ui/UIButtonSwitch.h"

namespace Vesmark {

void UIOptions::Fields(Ember::FieldList<UIOptions>& f) {
  f.Add("buttonSound", &UIOptions::buttonSound)
      .Add("buttonHaptic", &UIOptions::buttonHaptic)
      .Add("buttonQuality", &UIOptions::buttonQuality);
}

void UIOptions::Start() {
  // A control the page does not name is left out, as a page without it would be.
  if (UIButtonSwitch* sound = buttonSound.Get()) sound->State(PlayerManager::GetHasSound());
  if (UIButtonSwitch* haptic = buttonHaptic.Get()) haptic->State(PlayerManager::GetHasHaptic());
  if (UIButtonSelector* quality = buttonQuality.Get())
    quality->Value(std::string(EnumName(DataManager::PlayerData().qualityLevel)));
}

}  // namespace Vesmark
