#pragma once
// An on/off switch. A click flips it (when interactable); its check mark graphic shows while
// it is on. In a toggle group, turning one on turns the others off, and when the group does not
// allow switching off, the one that is on cannot be clicked off.
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiEvent.h"

namespace Ember {

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  EMBER_COMPONENT(Toggle)
 public:
  static void Fields(FieldList<Toggle>& f) {
    AddSelectableFields(f);
    f.Add("isOn", &Toggle::isOn_);
    f.Add("group", &Toggle::group_);
    f.Add("graphic", &Toggle::graphic);
  }

  Ref<Graphic> graphic;  // the check mark
  UiEvent<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  // Notifies onValueChanged when the value changes (the group's rules may refuse "off").
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  ToggleGroup* Group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowCheckMark();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

}  // namespace Ember
