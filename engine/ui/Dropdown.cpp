/*
 * Keeps options and a chosen index, mirrors the choice on a caption, and builds a temporary list
 * of toggles to pick from. The setters end in RefreshShownValue, so the caption follows the index.
 * Show creates two objects, a blocker below the root canvas and a list below the dropdown. Both
 * are held as Refs, and the list's Ref doubles as the open flag. Item and blocker callbacks lead
 * back to Hide, which takes both down together.
 */
#include "engine/ui/Dropdown.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace Ember {

void from_json(const nlohmann::json& j, DropdownOption& out) {
  if (j.is_string()) {
    out = {j.get<std::string>(), {}};
    return;
  }
  if (!j.is_object()) throw std::invalid_argument("expected a string or an object with \"text\" and \"image\"");
  // Filled aside and moved into out at the end, so an unknown key or a non-string value throws
  // with out unchanged. Both keys are optional; a missing one stays empty.
  DropdownOption option;
  for (const auto& [key, value] : j.items()) {
    if (!value.is_string()) throw std::invalid_argument("option \"" + key + "\" must be a string");
    if (key == "text")
      option.text = value.get<std::string>();
    else if (key == "image")
      option.image = value.get<std::string>();
    else
      throw std::invalid_argument("unknown option key \"" + key + "\" (known: text, image)");
  }
  out = std::move(option);
}

int Dropdown::ClampValue(int v) const {
  // std::clamp needs its low bound not above its high one, and with no options the high bound
  // would be -1.
  if (options_.empty()) return 0;
  return std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
}

int Dropdown::Value() const { return ClampValue(value_); }

void Dropdown::SetValue(int value) { Set(value, true); }

void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

void Dropdown::Set(int value, bool notify) {
  int next = ClampValue(value);
  // Clamped indices are compared: with three options and value 2, setting 9 clamps to 2 and fires
  // nothing.
  int previous = Value();
  value_ = next;
  RefreshShownValue();
  if (notify && next != previous) onValueChanged.Invoke(next);
}

void Dropdown::SetOptions(std::vector<DropdownOption> options) {
  options_ = std::move(options);
  // A shorter list can pull the index in: value 4 with three new options becomes 2, without
  // onValueChanged.
  value_ = ClampValue(value_);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options_.push_back({t, {}});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  const DropdownOption* shown = options_.empty() ? nullptr : &options_[static_cast<std::size_t>(Value())];
  if (Label* caption = captionText.Get()) caption->SetText(shown ? shown->text : std::string());
  if (Image* image = captionImage.Get()) {
    image->SetSprite(shown ? shown->image : std::string());
    image->SetEnabled(shown && !shown->image.empty());
  }
}

void Dropdown::Show() {
  if (IsExpanded() || !IsInteractable() || options_.empty()) return;
  Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
  Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
  if (!root) return;
  Engine& engine = GetEngine();

  // Under the list, over everything else: a click that misses the list closes it.
  RectTransform& blocker = CreateUiObject(engine, "Blocker", &root->GetGameObject());
  blocker.SetAnchors({0, 0}, {1, 1});
  blocker.SetSizeDelta({0, 0});
  auto* blockerCanvas = blocker.GetGameObject().AddComponent<Canvas>();
  blockerCanvas->overrideSorting = true;
  blockerCanvas->sortingOrder = kListSortingOrder - 1;
  blocker.GetGameObject().AddComponent<Image>()->color = Color::Clear();
  blocker.GetGameObject().AddComponent<Button>()->onClick.AddListener(*this, [this] { Hide(); });
  blocker_ = &blocker.GetGameObject();

  RectTransform& list = CreateUiObject(engine, "Dropdown List", &GetGameObject());
  // Anchored to the dropdown's bottom edge with the pivot on the list's top, so it hangs below at
  // the dropdown's width; three items of height 80 make it 240 tall.
  list.SetAnchors({0, 0}, {1, 0});
  list.SetPivot({0.5f, 1});
  list.SetAnchoredPosition({0, 0});
  list.SetSizeDelta({0, itemHeight * static_cast<float>(options_.size())});
  auto* listCanvas = list.GetGameObject().AddComponent<Canvas>();
  listCanvas->overrideSorting = true;
  listCanvas->sortingOrder = kListSortingOrder;
  list.GetGameObject().AddComponent<Image>();
  list_ = &list.GetGameObject();

  for (std::size_t i = 0; i < options_.size(); ++i) {
    RectTransform& item =
        CreateUiObject(engine, fmt::format("Item {}: {}", i, options_[i].text), &list.GetGameObject());
    item.SetAnchors({0, 1}, {1, 1});
    item.SetPivot({0.5f, 1});
    // Counts down from the list's top edge: at height 80, item 2 sits at -160.
    item.SetAnchoredPosition({0, -itemHeight * static_cast<float>(i)});
    item.SetSizeDelta({0, itemHeight});
    auto* background = item.GetGameObject().AddComponent<Image>();
    background->SetSprite(options_[i].image);
    auto* toggle = item.GetGameObject().AddComponent<Toggle>();
    toggle->targetGraphic = background;
    toggle->SetIsOnWithoutNotify(static_cast<int>(i) == Value());
    int index = static_cast<int>(i);
    // The toggle's new state is ignored, so picking the item that is already chosen also closes
    // the list, with no change event.
    toggle->onValueChanged.AddListener(*this, [this, index](bool) {
      SetValue(index);
      Hide();
    });
    RectTransform& text = CreateUiObject(engine, "Item Label", &item.GetGameObject());
    text.SetAnchors({0, 0}, {1, 1});
    text.SetSizeDelta({0, 0});
    auto* label = text.GetGameObject().AddComponent<Label>();
    label->SetText(options_[i].text);
    label->SetFontSize(itemFontSize);
    label->SetAlignment(TextAnchor::MiddleLeft);
    label->raycastTarget = false;
  }
}

void Dropdown::Hide() {
  Engine& engine = GetEngine();
  // Out of sight at once, so no later event this frame lands on them; gone at the frame's end.
  for (Ref<GameObject>* part : {&list_, &blocker_}) {
    if (GameObject* o = part->Get()) {
      o->SetActive(false);
      engine.Destroy(o);
    }
    // Clears the open flag at once, so Show can build a new list before the old one is gone.
    part->Reset();
  }
}

void Dropdown::OnEnable() {
  Selectable::OnEnable();
  // A value loaded through Fields bypasses Set, so it is brought into range here.
  value_ = ClampValue(value_);
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  // The blocker hangs under the root canvas, not the dropdown, so without this it would stay up
  // and keep taking clicks.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::OnPointerClick(PointerEventData& e) {
  if (e.button == PointerButton::Left) Show();
}

void Dropdown::OnSubmit(BaseEventData&) { Show(); }

void Dropdown::OnCancel(BaseEventData&) { Hide(); }

}  // namespace Ember
