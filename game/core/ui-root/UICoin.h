#pragma once
// A currency counter: the amount of one currency with thousands separators, following every
// change the currency facade publishes until the counter is destroyed; its plus button opens the
// coin shop and its icon explains the currency in the detail popup.
#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/core/config/ConfigEnums.h"

namespace Ember {
class GameObject;
class Label;
}  // namespace Ember

namespace Vesmark {

class UIButton;

class UICoin : public Ember::Component {
  EMBER_COMPONENT(UICoin)
 public:
  static void Fields(Ember::FieldList<UICoin>& f);

  CurrencyType currencyType = CurrencyType::金币;
  Ember::Ref<Ember::Label> countText;
  Ember::Ref<UIButton> addCountBTN;
  Ember::Ref<UIButton> showDetailBTN;
  Ember::Ref<Ember::GameObject> showDetailPos;  // where the explanation is shown

  void Start() override;

 private:
  void Show(int value);
};

}  // namespace Vesmark
