#pragma once
// Carries an effect to a target (a reward spark flying to a counter, a shell to its mark) along a
// straight line at a speed, an easing approach that covers a fraction of the remaining way each
// second, or a quadratic Bezier arc bent by an offset from the midpoint. A target object is
// followed while it moves; without one the mover heads for `targetPos`. Once within `threshold`
// it disables itself and raises onReachTarget. Scaled time.
//
// Each enabling starts a new flight, measured from where the object stands at its first frame
// live: the pool activates an object before the taker places it and sets its target, so the
// start is read after that, not in OnEnable.
//
// A target destroyed in flight is no longer followed: the mover finishes at the last point it
// saw. The arc's parameter stops at its end (1), where the arc meets the target, so a fast arc
// cannot step past the arrival distance and fly on for ever.
//
// Content fields: moveType (0 Linear, 1 Lerp, 2 Bezier), linearSpeed, lerpSpeed, bezierOffset,
// bezierSpeed, threshold, enableScaleCurve, scaleCurve, target (reference), targetPos.
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/UiEvent.h"

namespace Ember {
template <typename T>
class FieldList;
class GameObject;
}  // namespace Ember

namespace Vesmark {

class FXMoveTo : public Ember::Component {
  EMBER_COMPONENT(FXMoveTo)
 public:
  enum class MoveType { Linear = 0, Lerp = 1, Bezier = 2 };

  static void Fields(Ember::FieldList<FXMoveTo>& f);

  MoveType moveType = MoveType::Linear;
  float linearSpeed = 1;              // units per second
  float lerpSpeed = 1;                // fraction of the remaining way per second
  Ember::Vec3 bezierOffset{0, 1, 0};  // the control point's offset from the midpoint
  float bezierSpeed = 1;              // curve parameter per second
  float threshold = 0.1f;             // arrival distance
  bool enableScaleCurve = false;      // uniform scale by progress 0..1
  Ember::Curve scaleCurve;
  Ember::UiEvent<> onReachTarget;
  Ember::Ref<Ember::GameObject> target;
  Ember::Vec3 targetPos;  // used when there is no target

  bool reached = false;
  float startDistance = 0;
  Ember::Vec3 startPos;
  Ember::Vec3 p;  // the point being flown to
  Ember::Vec3 m;  // midpoint of startPos and p
  float d = 0;    // distance left
  float t = 0;    // progress 0..1 by distance
  float s = 0;    // scale from the curve
  float bezier_t = 0;

  void OnEnable() override;
  void Update() override;

 private:
  void BeginFlight();
  bool begun_ = false;
};

}  // namespace Vesmark
