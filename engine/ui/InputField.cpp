/*
 * Edits a UTF-8 string from key, text and pointer events while the field is focused. Typed text
 * passes through Append, which filters it, and then through Set, which stores it, refreshes the
 * display and notifies. Focus starts on selection or a left click and ends in
 * DeactivateInputField, whichever event caused it.
 */
#include "engine/ui/InputField.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextMetrics.h"

namespace Ember {

namespace {

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void AppendUtf8(std::string& out, std::string_view source, std::size_t begin, std::size_t end) {
  out.append(source.substr(begin, end - begin));
}

}  // namespace

std::string InputField::Append(std::string base, std::string_view text) const {
  std::size_t count = CodePointCount(base);
  for (std::size_t i = 0; i < text.size();) {
    std::size_t begin = i;
    char32_t c = NextCodePoint(text, i);
    if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
    bool ok;
    switch (contentType) {
      case InputContentType::IntegerNumber:
        // base is the text kept so far, so a minus counts as leading once rejected characters are
        // gone: "a-5" gives "-5", while "5-3" gives "53".
        ok = IsDigit(c) || (c == '-' && base.empty());
        break;
      case InputContentType::DecimalNumber:
        ok = IsDigit(c) || (c == '-' && base.empty()) || (c == '.' && base.find('.') == std::string::npos);
        break;
      case InputContentType::Alphanumeric:
        ok = IsDigit(c) || IsAsciiLetter(c);
        break;
      default:
        ok = c == '\n' ? lineType == InputLineType::MultiLineNewline : c >= 0x20 && c != 0x7F;
        break;
    }
    if (!ok) continue;
    AppendUtf8(base, text, begin, i);
    ++count;
  }
  return base;
}

void InputField::SetText(std::string text) { Set(std::move(text), true); }

void InputField::SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

void InputField::Set(std::string text, bool notify) {
  // Filtering restarts from an empty base, so the limit and content type apply to the whole
  // string. Input that leaves the text as it was raises no event.
  std::string next = Append({}, text);
  if (next == text_) return;
  text_ = std::move(next);
  UpdateDisplay();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateDisplay() {
  if (Label* label = textComponent.Get()) {
    if (contentType == InputContentType::Password)
      label->SetText(std::string(CodePointCount(text_), '*'));
    else
      label->SetText(text_);
  }
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsInteractable() || readOnly) return;
  EventSystem& events = Events();
  if (events.CurrentSelectedGameObject() != &GetGameObject()) Select();
  // After "back" the object can still be selected without being focused, so focus is set here and
  // not left to OnSelect.
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates the field again does not raise
  // onEndEdit twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  // The authored text obeys the same rules as typed text.
  text_ = Append({}, text_);
  UpdateDisplay();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::OnSelect(BaseEventData& e) {
  Selectable::OnSelect(e);
  if (IsInteractable() && !readOnly) focused_ = true;
}

void InputField::OnDeselect(BaseEventData& e) {
  DeactivateInputField();
  Selectable::OnDeselect(e);
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button == PointerButton::Left) ActivateInputField();
}

void InputField::OnKeyDown(KeyEventData& e) {
  if (!focused_) return;
  if (e.key == "backspace") {
    e.Use();
    if (text_.empty()) return;
    // Steps back over UTF-8 continuation bytes to the character's first byte: for C3 A9 the cut
    // moves from A9 to C3 and both bytes go.
    std::size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    Set(text_.substr(0, cut), true);
  } else if (e.key == "enter") {
    e.Use();
    if (lineType == InputLineType::MultiLineNewline) {
      Set(Append(text_, "\n"), true);
      return;
    }
    onSubmit.Invoke(text_);
    DeactivateInputField();
    // The edit has already ended, so the OnDeselect this may cause finds focused_ false and raises
    // no second onEndEdit.
    if (Events().CurrentSelectedGameObject() == &GetGameObject()) Events().SetSelectedGameObject(nullptr);
  } else if (e.key == "back") {
    e.Use();
    DeactivateInputField();
  }
}

void InputField::OnTextInput(TextEventData& e) {
  if (!focused_ || readOnly) return;
  e.Use();
  Set(Append(text_, e.text), true);
}

}  // namespace Ember
