#pragma once
// A line (or block) of text a player types into. A click focuses it (it becomes the selected
// object); typed text arrives through EventSystem::InjectText and keys through InjectKey while
// it is focused: "backspace" deletes the last character, "enter" submits a single-line field
// (onSubmit, then the edit ends) or starts a new line in a multi-line one, "back" ends the edit.
// An edit ends (onEndEdit with the text) whenever the field loses focus. Text that does not suit
// the content type is dropped character by character, and the character limit (0: none) counts
// characters, not bytes. The text component shows the text (stars for passwords); the
// placeholder is enabled while the text is empty.
#include <string>

#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace Ember {

enum class InputContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2, Alphanumeric = 3, Password = 4 };
enum class InputLineType { SingleLine = 0, MultiLineNewline = 1 };

class InputField : public Selectable, public IPointerClickHandler, public IKeyDownHandler, public ITextInputHandler {
  EMBER_COMPONENT(InputField)
 public:
  static void Fields(FieldList<InputField>& f) {
    AddSelectableFields(f);
    f.Add("text", &InputField::text_);
    f.Add("characterLimit", &InputField::characterLimit);
    f.Add("contentType", &InputField::contentType);
    f.Add("lineType", &InputField::lineType);
    f.Add("readOnly", &InputField::readOnly);
    f.Add("textComponent", &InputField::textComponent);
    f.Add("placeholder", &InputField::placeholder);
  }

  int characterLimit = 0;
  InputContentType contentType = InputContentType::Standard;
  InputLineType lineType = InputLineType::SingleLine;
  bool readOnly = false;
  Ref<Label> textComponent;
  Ref<Graphic> placeholder;

  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onSubmit;
  UiEvent<const std::string&> onEndEdit;

  const std::string& Text() const { return text_; }
  // Filtered and limited like typed text; notifies onValueChanged when it changes.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);

  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnEnable() override;
  void OnDisable() override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnKeyDown(KeyEventData& e) override;
  void OnTextInput(TextEventData& e) override;

 private:
  // `text` appended to `base` as far as the content type and the limit allow.
  std::string Append(std::string base, std::string_view text) const;
  void Set(std::string text, bool notify);
  void UpdateDisplay();

  std::string text_;
  bool focused_ = false;
};

}  // namespace Ember
