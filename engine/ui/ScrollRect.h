#pragma once
// A viewport over a larger content box, moved by dragging and the scroll wheel.
//
// Normalised positions run from 0 to 1 along each axis: horizontal 0 shows the content's left
// edge, vertical 0 its bottom edge (so 1 is the top of a list). Content no bigger than the
// viewport reads 0 or 1 by which side it overhangs. The content must be a child of the viewport
// without scale, so its anchored position moves in viewport units.
//
// Movement: unrestricted lets the content go anywhere; elastic lets a drag pull it past its
// edges with growing resistance and springs it back (elasticity is the spring's smoothing
// time); clamped never lets it leave. With inertia, a released drag keeps moving at its
// velocity, which decays by decelerationRate per second. Movement runs in LateUpdate, on
// unscaled time, so a paused game can still scroll its menus.
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace Ember {

enum class ScrollMovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  EMBER_COMPONENT(ScrollRect)
 public:
  static void Fields(FieldList<ScrollRect>& f) {
    f.Add("content", &ScrollRect::content);
    f.Add("viewport", &ScrollRect::viewport);
    f.Add("horizontal", &ScrollRect::horizontal);
    f.Add("vertical", &ScrollRect::vertical);
    f.Add("movementType", &ScrollRect::movementType);
    f.Add("elasticity", &ScrollRect::elasticity);
    f.Add("inertia", &ScrollRect::inertia);
    f.Add("decelerationRate", &ScrollRect::decelerationRate);
    f.Add("scrollSensitivity", &ScrollRect::scrollSensitivity);
  }

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // this object's box when none is named
  bool horizontal = true;
  bool vertical = true;
  ScrollMovementType movementType = ScrollMovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;

  // Published in LateUpdate when the content moved or the boxes changed.
  UiEvent<Vec2> onValueChanged;

  Vec2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vec2 p);
  float HorizontalNormalizedPosition() const { return NormalizedPosition(0); }
  float VerticalNormalizedPosition() const { return NormalizedPosition(1); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

  // Canvas units per second.
  Vec2 Velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool IsDragging() const { return dragging_; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 Size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
  };

  RectTransform* ViewRect() const;
  // The viewport's box and the content's bounds in viewport space, the content widened to the
  // view where it is smaller (about its pivot).
  void UpdateBounds() const;
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(float value, int axis);
  // How far the content must move to be back inside, if it moved by `delta` first.
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 position);
  void UpdatePrevious();

  mutable Bounds viewBounds_;
  mutable Bounds contentBounds_;
  Vec2 velocity_;
  bool dragging_ = false;
  Vec2 pointerStartLocal_;
  Vec2 contentStartPosition_;
  Bounds prevViewBounds_;
  Bounds prevContentBounds_;
  Vec2 prevPosition_;
  bool hasPrevious_ = false;
};

}  // namespace Ember
