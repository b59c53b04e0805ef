#pragma once
// A button showing the chosen option that, when clicked, opens a list of every option over
// everything else. Choosing an item sets the value and closes the list; so does a click anywhere
// outside it (on the full-screen "Blocker" laid under it) or the back key.
//
// The list is built from code, not from a template: "Dropdown List" below the dropdown, one
// "Item N: text" per option (a Toggle on, for the current value, with an "Item Label" child),
// each itemHeight tall, so scenarios can tap "…/Dropdown/Dropdown List/Item 2: Hard".
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace Ember {

// Authored as a string (the text) or {"text": "...", "image": "sprite"}.
struct DropdownOption {
  std::string text;
  std::string image;
  bool operator==(const DropdownOption&) const = default;
};

void from_json(const nlohmann::json& j, DropdownOption& out);

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
  EMBER_COMPONENT(Dropdown)
 public:
  static constexpr int kListSortingOrder = 30000;

  static void Fields(FieldList<Dropdown>& f) {
    AddSelectableFields(f);
    f.Add("options", &Dropdown::options_);
    f.Add("value", &Dropdown::value_);
    f.Add("captionText", &Dropdown::captionText);
    f.Add("captionImage", &Dropdown::captionImage);
    f.Add("itemHeight", &Dropdown::itemHeight);
    f.Add("itemFontSize", &Dropdown::itemFontSize);
  }

  Ref<Label> captionText;
  Ref<Image> captionImage;
  float itemHeight = 80;
  int itemFontSize = 36;
  UiEvent<int> onValueChanged;

  const std::vector<DropdownOption>& Options() const { return options_; }
  void SetOptions(std::vector<DropdownOption> options);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();

  // The chosen option's index, within the options (0 when there are none).
  int Value() const;
  void SetValue(int value);
  void SetValueWithoutNotify(int value);
  // Shows the chosen option on the caption.
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }
  GameObject* List() const { return list_.Get(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;
  void OnCancel(BaseEventData& e) override;

 private:
  int ClampValue(int v) const;
  void Set(int value, bool notify);

  std::vector<DropdownOption> options_;
  int value_ = 0;
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
};

}  // namespace Ember
