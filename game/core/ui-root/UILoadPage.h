#pragma once
// The load page shown while a level or the start scene loads: a random tip, a loading text typed
// over and over, and the progress bar. The first update of a showing sets the page up (showTip);
// hiding it clears that, so the next showing picks a new tip and starts typing again.
#include "engine/content/ComponentRegistry.h"
#include "engine/object/Ref.h"
#include "game/foundation/ui/UIPage.h"

namespace Ember {
class Label;
class Slider;
}  // namespace Ember

namespace Vesmark {

class UILoadPage : public UIPage {
  EMBER_COMPONENT(UILoadPage)
 public:
  static void Fields(Ember::FieldList<UILoadPage>& f);

  static constexpr float kTypeSeconds = 2.0f;  // one typing of the loading text

  Ember::Ref<Ember::Label> loadTMP;  // the typed loading text
  Ember::Ref<Ember::Label> tipTMP;   // a random entry of PrefabCategory::loadTipList
  Ember::Ref<Ember::Slider> loadSlider;
  bool showTip = false;  // the current showing has been set up

  // Sets the showing up on its first call; every call moves the bar to `progress` (0 to 1).
  void UpdateUI(float progress, const std::string& text);
  // Ends the showing: the typing stops and the page hides.
  void CloseLoadPage();
};

}  // namespace Vesmark
