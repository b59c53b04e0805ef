/*
 * Keeps one number within a range and mirrors it in the anchors of a fill box and a handle. Value
 * setters, pointer input and key moves along the axis end in Set, which clamps, stores, redraws
 * and then tells listeners. Reads pass through the same clamp, so callers do not see an authored
 * value outside the range even before OnEnable stores the clamped one.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/RectTransformUtility.h"

namespace Ember {

int Slider::AxisIndex() const {
  return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
  return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

float Slider::ClampValue(float v) const {
  // minValue may be the larger end: with 10 and 0, a value of 12 becomes 10.
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  float clamped = Clamp(v, lo, hi);
  return wholeNumbers_ ? std::round(clamped) : clamped;
}

float Slider::Value() const { return ClampValue(value_); }

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  float next = ClampValue(v);
  float previous = Value();
  value_ = next;
  UpdateVisuals();
  if (notify && next != previous) onValueChanged.Invoke(next);
}

float Slider::NormalizedValue() const {
  // Equal ends would divide by zero. A backwards range needs no special case: from 10 to 0, a
  // value of 4 gives -6 / -10 = 0.6.
  if (Approximately(minValue_, maxValue_)) return 0;
  return Clamp01((Value() - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float v) { SetValue(Lerp(minValue_, maxValue_, Clamp01(v))); }

void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
}

void Slider::SetDirection(SliderDirection d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
  fillRect_ = r;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
  handleRect_ = r;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  int axis = AxisIndex();
  float n = NormalizedValue();
  if (RectTransform* fill = fillRect_.Get()) {
    Vec2 min = fill->AnchorMin(), max = fill->AnchorMax();
    // At 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed; anchors on the other axis are
    // kept.
    AxisOf(min, axis) = Reversed() ? 1 - n : 0;
    AxisOf(max, axis) = Reversed() ? 1 : n;
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handleRect_.Get()) {
    Vec2 min = handle->AnchorMin(), max = handle->AnchorMax();
    AxisOf(min, axis) = AxisOf(max, axis) = Reversed() ? 1 - n : n;
    handle->SetAnchors(min, max);
  }
}

// Measures in the parent box because the anchors are fractions of it. On a track from -100 to 100,
// a pointer at 50 gives 0.75, or 0.25 when reversed.
void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* track = nullptr;
  if (RectTransform* handle = handleRect_.Get()) track = handle->ParentRect();
  if (!track)
    if (RectTransform* fill = fillRect_.Get()) track = fill->ParentRect();
  if (!track) return;
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, e.position, local)) return;
  Rect r = track->GetRect();
  int axis = AxisIndex();
  float size = AxisOf(r.Size(), axis);
  if (size <= 0) return;
  float t = Clamp01((AxisOf(local, axis) - AxisOf(r.Min(), axis)) / size);
  SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // An authored value outside the range is brought in silently, as setting it would.
  Set(value_, false);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  UpdateDrag(e);
}

// A slider follows the pointer from the first pixel.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  UpdateDrag(e);
}

// Moves across the axis go to the base for navigation. One along it is used up even at the end of
// the range, so the selection stays here.
void Slider::OnMove(AxisEventData& e) {
  if (!IsInteractable()) return Selectable::OnMove(e);
  float step = wholeNumbers_ ? 1.0f : (maxValue_ - minValue_) * 0.1f;
  float along = AxisIndex() == 0 ? e.moveVector.x : e.moveVector.y;
  if (along == 0) return Selectable::OnMove(e);
  float sign = (along > 0) != Reversed() ? 1.0f : -1.0f;
  SetValue(Value() + sign * step);
  e.Use();
}

}  // namespace Ember
