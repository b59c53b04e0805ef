/*
 * Tracks pointer and selection flags for a control and shows the resulting state as a tint on its
 * target graphic. Event handlers change a flag and call ApplyState, which works the state out
 * afresh through CurrentSelectionState. While enabled, the control is registered with UiModule,
 * whose list FindSelectable searches when a move event asks for a neighbour. Selecting goes
 * through the EventSystem; hasSelection_ is set in OnSelect, not by Select itself.
 */
#include "engine/ui/Selectable.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiModule.h"

namespace Ember {

bool FieldCodec<ColorBlock>::Read(const nlohmann::json& j, ColorBlock& out, FieldReader& r) {
  if (!j.is_object()) return r.Expected("an object of colours", j);
  // Filled apart from `out`, so a failed read leaves the caller's block as it was. Keys that are
  // absent keep the values a new ColorBlock starts with.
  ColorBlock block;
  for (const auto& [key, value] : j.items()) {
    Color* color = key == "normal"        ? &block.normalColor
                   : key == "highlighted" ? &block.highlightedColor
                   : key == "pressed"     ? &block.pressedColor
                   : key == "selected"    ? &block.selectedColor
                   : key == "disabled"    ? &block.disabledColor
                                          : nullptr;
    if (color) {
      // Puts the key in front of the inner error, so the message names the entry that failed.
      if (!detail::ReadColor(value, *color, r)) return r.Fail(fmt::format("\"{}\": {}", key, r.Error()));
    } else if (key == "multiplier" || key == "fadeDuration") {
      float& number = key == "multiplier" ? block.colorMultiplier : block.fadeDuration;
      if (!FieldCodec<float>::Read(value, number, r)) return r.Fail(fmt::format("\"{}\": {}", key, r.Error()));
    } else {
      return r.Fail(fmt::format(
          "unknown key \"{}\" (known: normal, highlighted, pressed, selected, disabled, multiplier, fadeDuration)",
          key));
    }
  }
  out = block;
  return true;
}

EventSystem& Selectable::Events() const { return GetEngine().GetModule<EventSystem>(); }

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  // A control that is switched off gives up the selection.
  if (!on && hasSelection_) Events().SetSelectedGameObject(nullptr);
  ApplyState();
}

bool Selectable::IsInteractable() const {
  // Needs its own switch, an active and enabled component, and the consent of the canvas groups.
  return interactable_ && IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetGameObject());
}

SelectionState Selectable::CurrentSelectionState() const {
  // The order of the tests is the priority. Disabled hides everything else, and Pressed needs the
  // pointer still inside: sliding off a held control shows Selected or Normal, and sliding back
  // shows Pressed again.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::ApplyState() {
  // Other transitions leave the graphic's tint alone.
  if (transition != SelectableTransition::ColorTint) return;
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  Color c;
  switch (CurrentSelectionState()) {
    case SelectionState::Normal:
      c = colors.normalColor;
      break;
    case SelectionState::Highlighted:
      c = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      c = colors.pressedColor;
      break;
    case SelectionState::Selected:
      c = colors.selectedColor;
      break;
    case SelectionState::Disabled:
      c = colors.disabledColor;
      break;
  }
  float m = colors.colorMultiplier;
  // The multiplier applies to alpha too, and each channel is capped: 0.8 * 1.5 = 1.2 becomes 1.
  g->SetTint({Clamp01(c.r * m), Clamp01(c.g * m), Clamp01(c.b * m), Clamp01(c.a * m)});
}

void Selectable::Select() {
  EventSystem& events = Events();
  // Does nothing while a selection change is already under way, so that one change does not start
  // another inside it.
  if (!events.AlreadySelecting()) events.SetSelectedGameObject(&GetGameObject());
}

Selectable* Selectable::FindSelectable(Vec2 direction) const {
  const RectTransform* self = GetGameObject().GetComponent<RectTransform>();
  if (!self) return nullptr;
  Vec2 dir = direction.Normalized();
  // Centres are compared on screen, so controls under different canvases or cameras share one
  // space.
  Vec2 from = RectTransformUtility::ScreenCenter(*self);
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* other : GetEngine().GetModule<UiModule>().Selectables()) {
    if (other == this || !other->IsInteractable() || other->navigation == NavigationMode::None) continue;
    const RectTransform* rect = other->GetGameObject().GetComponent<RectTransform>();
    if (!rect) continue;
    Vec2 to = RectTransformUtility::ScreenCenter(*rect) - from;
    float along = Vec2::Dot(dir, to);
    // Skips what lies behind or exactly to the side. A control with the same centre also gives 0
    // and is skipped, which keeps the division below from being 0 / 0.
    if (along <= 0) continue;
    // Favours what is straight ahead and near: the projection over the squared distance.
    float score = along / to.SqrLength();
    if (score > bestScore) {
      bestScore = score;
      best = other;
    }
  }
  return best;
}

void Selectable::Awake() {
  // A graphic that was assigned is kept; otherwise the one on this object is used, if there is
  // one.
  if (!targetGraphic) targetGraphic = GetGameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  GetEngine().GetModule<UiModule>().RegisterSelectable(*this);
  ApplyState();
}

void Selectable::OnDisable() {
  // Looks the modules up with a null check, unlike OnEnable, so disabling also works when one of
  // them is absent.
  if (auto* ui = GetEngine().FindModule<UiModule>()) ui->UnregisterSelectable(*this);
  pointerInside_ = pointerDown_ = false;
  if (hasSelection_)
    if (auto* events = GetEngine().FindModule<EventSystem>(); events && !events->AlreadySelecting())
      events->SetSelectedGameObject(nullptr);
  // Cleared here as well, because the branch above may be skipped and no OnDeselect would then
  // reset it.
  hasSelection_ = false;
  ApplyState();
}

// Canvas groups above can change without telling us; the state shown follows each frame.
void Selectable::LateUpdate() { ApplyState(); }

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  ApplyState();
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  // With navigation None a press does not take the selection, though it still shows as pressed.
  if (IsInteractable() && navigation != NavigationMode::None) Select();
  // Recorded even when not interactable: a control enabled while held, with the pointer inside,
  // shows Pressed at once.
  pointerDown_ = true;
  ApplyState();
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  pointerDown_ = false;
  ApplyState();
}

void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
  ApplyState();
}

void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  ApplyState();
}

void Selectable::OnMove(AxisEventData& e) {
  Vec2 dir = e.moveVector;
  // A zero vector gives no direction to search in.
  if (dir.SqrLength() == 0) return;
  if (Selectable* next = FindSelectable(dir)) {
    // The event is used only when a neighbour was found; otherwise it is left unused.
    e.Use();
    next->Select();
  }
}

}  // namespace Ember
