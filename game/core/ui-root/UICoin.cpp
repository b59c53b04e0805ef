/*
 * Keeps one label in step with one of two currencies: Start reads the type, shows the current
 * amount and lets Show run on later publishes, while the two buttons pass their presses on to the
 * UI root. The root is looked up at the moment of a press, so the counter can start before the
 * root exists.
 */
#include "game/core/ui-root/UICoin.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Label.h"
#include "game/core/config/PrefabCategory.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/PlayerManager.h"
#include "game/core/ui-root/UIGame.h"
#include "game/foundation/base/TextUtils.h"
#include "game/foundation/ui/UIButton.h"

namespace Vesmark {

void UICoin::Fields(Ember::FieldList<UICoin>& f) {
  f.Add("currencyType", &UICoin::currencyType);
  f.Add("countText", &UICoin::countText);
  f.Add("addCountBTN", &UICoin::addCountBTN);
  f.Add("showDetailBTN", &UICoin::showDetailBTN);
  f.Add("showDetailPos", &UICoin::showDetailPos);
}

void UICoin::Start() {
  // Read once: the subscription and the detail text keep this choice even if currencyType changes
  // after Start.
  const bool gold = currencyType == CurrencyType::金币;
  Show(gold ? PlayerManager::GetCoin() : PlayerManager::GetDevelopPoint());
  Ember::Subject<int>& subject = gold ? PlayerManager::coinSubject : PlayerManager::developPointSubject;
  OwnSubscription(subject.Subscribe([this](int value) { Show(value); }));

  if (UIButton* add = addCountBTN.Get()) {
    add->PointerDown.AddListener(*this, [] {
      if (UIGame* root = UIGame::Instance()) root->GoToShopPage();
    });
  }
  if (UIButton* detail = showDetailBTN.Get()) {
    detail->PointerDown.AddListener(*this, [this, gold] {
      UIGame* root = UIGame::Instance();
      if (!root) return;
      const PrefabCategory& texts = DataManager::PrefabCategory();
      // Worked out at each press, so the popup follows a counter that has moved.
      const Ember::Vec3 at = showDetailPos ? showDetailPos->GetTransform().Position() : GetTransform().Position();
      root->ShowDetailPopup(gold ? texts.goldCoinName : texts.developPointName,
                            gold ? texts.goldCoinEffect : texts.developPointEffect, at);
    });
  }
}

void UICoin::Show(int value) {
  if (Ember::Label* label = countText.Get()) label->SetText(TextUtils::Comma(value));
}

}  // namespace Vesmark
