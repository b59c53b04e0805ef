#pragma once
// At most one of its toggles is on. Without allowSwitchOff exactly one is: when the group
// starts (or is enabled) with none on, the first registered one is turned on, and with several
// on, only the first of them stays on.
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"

namespace Ember {

class Toggle;

class ToggleGroup : public Component {
  EMBER_COMPONENT(ToggleGroup)
 public:
  static void Fields(FieldList<ToggleGroup>& f) { f.Add("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

  bool allowSwitchOff = false;

  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);
  // Turns the others off; `notify` says whether their onValueChanged hears it.
  void NotifyToggleOn(Toggle& toggle, bool notify = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* FirstActiveToggle() const;
  // Turns every toggle off, the group's rule notwithstanding.
  void SetAllTogglesOff(bool notify = true);
  void EnsureValidState();
  const std::vector<Toggle*>& Toggles() const { return toggles_; }

  void OnEnable() override;
  void Start() override;

 private:
  // Toggles leave in their OnDisable, which runs before they are destroyed.
  std::vector<Toggle*> toggles_;
};

}  // namespace Ember
