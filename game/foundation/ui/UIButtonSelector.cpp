/*
 * Cycles a button through a list of texts and reports the choice. Clicks and Value(text) both go
 * through Index(int), the one place where index, value and label change together. Until its first
 * call with a filled list, value is empty.
 */
#include "game/foundation/ui/UIButtonSelector.h"

#include <algorithm>

#include "engine/events/EventBus.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Label.h"
#include "game/foundation/ui/UIFeedback.h"

namespace Vesmark {

namespace {

// Latin letters only: other bytes (a Chinese value's UTF-8) pass unchanged.
std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

void UIButtonSelector::Fields(Ember::FieldList<UIButtonSelector>& f) {
  f.Add("textValue", &UIButtonSelector::textValue);
  f.Add("eventName", &UIButtonSelector::eventName);
  f.Add("values", &UIButtonSelector::values);
  f.Add("audioClick", &UIButtonSelector::audioClick);
  f.Add("hapticType", &UIButtonSelector::hapticType);
  f.Add("index", &UIButtonSelector::index);
}

void UIButtonSelector::Index(int newIndex) {
  const int count = static_cast<int>(values.size());
  if (count == 0) return;
  // The remainder keeps its sign in C++, so count is added and the remainder taken again: with 3
  // values, -1 gives -1, then 2, and 3 gives 0.
  index = ((newIndex % count) + count) % count;
  value = values[static_cast<std::size_t>(index)];
  // Only the label is upper-cased; value keeps the spelling of the list.
  if (Ember::Label* label = textValue.Get()) label->SetText(UpperAscii(value));
}

void UIButtonSelector::Value(const std::string& text) {
  // The match is exact, case included, and the first of several equal texts wins.
  auto it = std::find(values.begin(), values.end(), text);
  if (it != values.end()) Index(static_cast<int>(it - values.begin()));
}

void UIButtonSelector::OnPointerDown(Ember::PointerEventData&) {
  UIFeedback::Haptic(hapticType);
  UIFeedback::PlaySound(audioClick);
  PointerDown.Invoke();
}

void UIButtonSelector::OnPointerClick(Ember::PointerEventData&) {
  Index(index + 1);
  if (!eventName.empty() && IsAlive()) {
    Ember::EventBus& bus = GetEngine().Events();
    // The data goes in before the event, so a listener that reads it by name finds the new value.
    bus.SetData(eventName, value);
    bus.Emit(eventName);
  }
}

}  // namespace Vesmark
