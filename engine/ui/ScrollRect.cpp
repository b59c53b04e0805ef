/*
 * Moves a content box behind a viewport and reports when its position or bounds change. Drag and
 * wheel handlers set the content's anchored position directly, while LateUpdate adds spring and
 * inertia and raises onValueChanged. They share cached bounds, both in viewport space, which must
 * be refreshed with UpdateBounds before CalculateOffset or a position is worked out from them.
 * SetContentAnchoredPosition refreshes them again after a move. Velocity is measured during a drag
 * and carries the content on after it.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransformUtility.h"

namespace Ember {

namespace {

// Resistance of an elastic edge: the further past it, the less the content follows.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // Grows with the overshoot but stays below viewSize. An overshoot of 100 in a view of 200 gives
  // (1 - 1 / 1.275) * 200, about 43. The sign follows overStretching.
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` that takes about `smoothTime` to get there.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite when the smoothing time is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = (output - target) / dt;
  }
  return output;
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetGameObject().GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() const {
  RectTransform* view = ViewRect();
  RectTransform* c = content.Get();
  if (!view) {
    viewBounds_ = contentBounds_ = {};
    return;
  }
  Rect vr = view->GetRect();
  viewBounds_ = {vr.Min(), vr.Max()};
  if (!c) {
    contentBounds_ = {};
    return;
  }
  // Going through world corners takes the content's own placement into account; the result is the
  // upright box around the four corners in viewport space.
  std::array<Vec3, 4> corners = c->WorldCorners();
  const Transform& vt = view->GetTransform();
  Vec2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec2 max = -min;
  for (const Vec3& corner : corners) {
    Vec3 p = vt.InverseTransformPoint(corner);
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  Vec2 size = max - min;
  Vec2 centre = (min + max) * 0.5f;
  Vec2 viewSize = viewBounds_.Size();
  Vec2 pivot = c->Pivot();
  for (int axis = 0; axis < 2; ++axis) {
    float excess = AxisOf(viewSize, axis) - AxisOf(size, axis);
    // Widens small content to the view, growing away from its pivot. In a view of 0 to 100,
    // content from 40 to 100 with pivot 1 has an excess of 40: the centre goes from 70 to 50 and
    // the bounds become 0 to 100, the pivot edge staying put.
    if (excess > 0) {
      AxisOf(centre, axis) -= excess * (AxisOf(pivot, axis) - 0.5f);
      AxisOf(size, axis) = AxisOf(viewSize, axis);
    }
  }
  contentBounds_ = {centre - size * 0.5f, centre + size * 0.5f};
}

float ScrollRect::NormalizedPosition(int axis) const {
  UpdateBounds();
  float contentSize = AxisOf(contentBounds_.Size(), axis);
  float viewSize = AxisOf(viewBounds_.Size(), axis);
  float viewMin = AxisOf(viewBounds_.min, axis), contentMin = AxisOf(contentBounds_.min, axis);
  // With nothing hidden the division below would be by zero or nearly so; the answer is then just
  // which side overhangs.
  if (contentSize <= viewSize || Approximately(contentSize, viewSize, 1e-3f)) return viewMin > contentMin ? 1.0f : 0.0f;
  // The hidden part before the view's edge over the whole hidden part: content of 300 starting at
  // -50 in a view of 0 to 100 gives 50 / 200 = 0.25.
  return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  SetNormalizedPosition(p.x, 0);
  SetNormalizedPosition(p.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  float hidden = AxisOf(contentBounds_.Size(), axis) - AxisOf(viewBounds_.Size(), axis);
  // The inverse of NormalizedPosition: 0.25 with 200 hidden puts the content's minimum 50 before
  // the view's.
  float contentMinWanted = AxisOf(viewBounds_.min, axis) - value * hidden;
  Vec2 position = c->AnchoredPosition();
  // The anchored position and the bounds shift by the same amount, so the difference in minimum
  // can be added directly.
  float wanted = AxisOf(position, axis) + contentMinWanted - AxisOf(contentBounds_.min, axis);
  if (std::abs(AxisOf(position, axis) - wanted) > 0.01f) {
    AxisOf(position, axis) = wanted;
    c->SetAnchoredPosition(position);
    // Otherwise leftover inertia would carry the content away from the position just set.
    AxisOf(velocity_, axis) = 0;
    UpdateBounds();
  }
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == ScrollMovementType::Unrestricted) return offset;
  Vec2 min = contentBounds_.min + delta, max = contentBounds_.max + delta;
  if (horizontal) {
    // A negative toMin is a gap at the left, a positive toMax one at the right. With the view at 0
    // to 100 and content at 20 to 220, toMin is -20 and the content must move by -20. The small
    // tolerances keep rounding from counting as a gap.
    float toMin = viewBounds_.min.x - min.x, toMax = viewBounds_.max.x - max.x;
    if (toMin < -0.001f)
      offset.x = toMin;
    else if (toMax > 0.001f)
      offset.x = toMax;
  }
  if (vertical) {
    float toMin = viewBounds_.min.y - min.y, toMax = viewBounds_.max.y - max.y;
    if (toMax > 0.001f)
      offset.y = toMax;
    else if (toMin < -0.001f)
      offset.y = toMin;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  Vec2 current = c->AnchoredPosition();
  // An axis that is switched off keeps its current coordinate, whatever the caller worked out.
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (!(position == current)) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

void ScrollRect::UpdatePrevious() {
  prevPosition_ = content ? content->AnchoredPosition() : Vec2{};
  prevViewBounds_ = viewBounds_;
  prevContentBounds_ = contentBounds_;
  hasPrevious_ = true;
}

void ScrollRect::OnEnable() {
  // Takes a first snapshot, so that LateUpdate reports only what changes from here on.
  UpdateBounds();
  UpdatePrevious();
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  float dt = GetEngine().GetTime().UnscaledDeltaTime();
  Vec2 offset = CalculateOffset({});
  // During a drag OnDrag owns the position. dt must be positive because the spring divides by it.
  if (dt > 0 && !dragging_ && (!(offset == Vec2{}) || !(velocity_ == Vec2{}))) {
    Vec2 position = c->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& v = AxisOf(velocity_, axis);
      if (movementType == ScrollMovementType::Elastic && AxisOf(offset, axis) != 0) {
        float current = AxisOf(position, axis);
        // The target is the nearest position back inside; `v` keeps the spring's speed between
        // frames.
        AxisOf(position, axis) = SmoothDamp(current, current + AxisOf(offset, axis), v, elasticity, dt);
        if (std::abs(v) < 1) v = 0;
      } else if (inertia) {
        // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a speed of
        // 100 falls to 13.5 after one second. Decay alone never reaches 0, hence the cut-off below
        // 1.
        v *= std::pow(decelerationRate, dt);
        if (std::abs(v) < 1) v = 0;
        AxisOf(position, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    // The content has not moved yet, so the cached bounds still match its current position and the
    // planned step is passed as the delta.
    if (movementType == ScrollMovementType::Clamped) position += CalculateOffset(position - c->AnchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    // Measures speed from the position at the last snapshot and blends it in to smooth jitter: a
    // frame of 0.02 s takes 20% of the new value, one of 0.1 s or more takes it all.
    Vec2 newVelocity = (c->AnchoredPosition() - prevPosition_) / dt;
    velocity_ = Vec2::Lerp(velocity_, newVelocity, std::min(1.0f, dt * 10));
  }
  Vec2 position = c->AnchoredPosition();
  if (!hasPrevious_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
      !(position == prevPosition_)) {
    // The snapshot comes before the event, so a listener that moves the content is noticed in the
    // next LateUpdate.
    UpdatePrevious();
    onValueChanged.Invoke(NormalizedPosition());
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  // Pressing stops gliding content even if no drag follows.
  if (e.button == PointerButton::Left) velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* view = ViewRect();
  if (e.button != PointerButton::Left || !content || !view) return;
  UpdateBounds();
  // Uses the viewport's space, which does not move with the content. OnDrag measures from this
  // start point, so errors do not add up over the drag.
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position, pointerStartLocal_)) return;
  contentStartPosition_ = content->AnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* view = ViewRect();
  if (!dragging_ || e.button != PointerButton::Left || !content || !view) return;
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position, local)) return;
  UpdateBounds();
  Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
  Vec2 offset = CalculateOffset(position - content->AnchoredPosition());
  // First puts the content back at the edge, then lets an elastic one out by the damped amount.
  // Pulled 100 too far right in a view of 200, offset.x is -100 and the content ends about 43 past
  // the edge.
  position += offset;
  if (movementType == ScrollMovementType::Elastic) {
    Vec2 viewSize = viewBounds_.Size();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  // The velocity is kept, so LateUpdate can carry the content on.
  if (e.button == PointerButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  RectTransform* c = content.Get();
  if (!c || !IsActiveAndEnabled()) return;
  UpdateBounds();
  Vec2 delta = e.scrollDelta;
  // The wheel turned up shows what is above: the content moves down.
  delta.y = -delta.y;
  if (vertical && !horizontal) {
    // With one axis enabled, the stronger wheel direction drives it, so a plain wheel also moves a
    // horizontal list: (0, 1) is flipped to (0, -1) and becomes (-1, 0).
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vec2 position = c->AnchoredPosition() + delta * scrollSensitivity;
  // Only clamped content is held here; an elastic one may pass its edge and is sprung back by
  // LateUpdate.
  if (movementType == ScrollMovementType::Clamped) position += CalculateOffset(position - c->AnchoredPosition());
  SetContentAnchoredPosition(position);
  e.Use();
}

}  // namespace Ember
