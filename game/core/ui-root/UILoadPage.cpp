/*
 * Runs one showing of the load page at a time. The first UpdateUI picks the tip and starts the
 * typing; later calls only move the bar, so a different text is ignored until CloseLoadPage has
 * cleared showTip.
 */
#include "game/core/ui-root/UILoadPage.h"

#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/core/config/PrefabCategory.h"
#include "game/core/save/DataManager.h"
#include "game/foundation/base/ListUtils.h"

namespace Vesmark {

void UILoadPage::Fields(Ember::FieldList<UILoadPage>& f) {
  AddPageFields(f);
  f.Add("loadTMP", &UILoadPage::loadTMP);
  f.Add("tipTMP", &UILoadPage::tipTMP);
  f.Add("loadSlider", &UILoadPage::loadSlider);
}

void UILoadPage::UpdateUI(float progress, const std::string& text) {
  if (!showTip) {
    showTip = true;
    if (Ember::Label* tip = tipTMP.Get()) tip->SetText(ListUtils::Random(DataManager::PrefabCategory().loadTipList));
    if (Ember::Label* label = loadTMP.Get()) {
      label->SetText("");
      // The callback looks the label up through a Ref at each step, so a label destroyed during
      // the typing is skipped.
      Ember::Ref<Ember::Label> labelRef(label);
      Ember::Tween::Text(*label, text, kTypeSeconds)
          .SetEase(Ember::Ease::Linear)
          .SetLoops(-1)
          // Each typing starts from an empty line.
          .OnStepComplete([labelRef] {
            if (Ember::Label* live = labelRef.Get()) live->SetText("");
          });
    }
  }
  if (Ember::Slider* slider = loadSlider.Get()) slider->SetValue(progress);
}

void UILoadPage::CloseLoadPage() {
  showTip = false;
  // The typing repeats without end, so it has to be killed here, by the label it runs on.
  if (Ember::Label* label = loadTMP.Get()) Ember::TweenManager::Get().Kill(label);
  State(false);
}

}  // namespace Vesmark
