/*
 * Moves its object a step nearer to a goal point each frame until the remaining distance is within
 * the threshold. OnEnable only resets the flight state; the first Update after it calls
 * BeginFlight to capture the start, and each Update then refreshes the goal, steps the transform
 * by the chosen mode and measures what is left. That distance drives both the optional scale and
 * the arrival.
 */
#include "game/foundation/fx/FXMoveTo.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/base/Bezier.h"

namespace Vesmark {

namespace {
// Returns the goal itself once the step would reach or pass it, so a linear flight cannot
// overshoot. With 10 units to go and a step of 2, the delta is scaled by 0.2.
Ember::Vec3 MoveTowards(Ember::Vec3 from, Ember::Vec3 to, float maxStep) {
  Ember::Vec3 delta = to - from;
  float length = delta.Length();
  if (length <= maxStep || length == 0) return to;
  return from + delta * (maxStep / length);
}
}  // namespace

void FXMoveTo::Fields(Ember::FieldList<FXMoveTo>& f) {
  f.Add("moveType", &FXMoveTo::moveType);
  f.Add("linearSpeed", &FXMoveTo::linearSpeed);
  f.Add("lerpSpeed", &FXMoveTo::lerpSpeed);
  f.Add("bezierOffset", &FXMoveTo::bezierOffset);
  f.Add("bezierSpeed", &FXMoveTo::bezierSpeed);
  f.Add("threshold", &FXMoveTo::threshold);
  f.Add("enableScaleCurve", &FXMoveTo::enableScaleCurve);
  f.Add("scaleCurve", &FXMoveTo::scaleCurve);
  f.Add("target", &FXMoveTo::target);
  f.Add("targetPos", &FXMoveTo::targetPos);
}

void FXMoveTo::OnEnable() {
  reached = false;
  bezier_t = 0;
  begun_ = false;  // the start is read at the first frame, once the taker has placed the object
}

void FXMoveTo::BeginFlight() {
  begun_ = true;
  if (Ember::GameObject* goal = target.Get())
    p = goal->GetTransform().Position();
  else
    p = targetPos;
  startPos = GetTransform().Position();
  startDistance = Ember::Vec3::Distance(startPos, p);
}

void FXMoveTo::Update() {
  if (reached) return;
  if (!begun_) BeginFlight();
  const float dt = GetEngine().GetTime().DeltaTime();
  if (Ember::GameObject* goal = target.Get()) p = goal->GetTransform().Position();

  Ember::Transform& tr = GetTransform();
  switch (moveType) {
    case MoveType::Linear:
      tr.SetPosition(MoveTowards(tr.Position(), p, linearSpeed * dt));
      break;
    case MoveType::Lerp:
      // Unclamped, a long frame would overshoot: speed 5 over 0.3 s gives 1.5, held to 1.
      tr.SetPosition(Ember::Vec3::Lerp(tr.Position(), p, std::clamp(lerpSpeed * dt, 0.0f, 1.0f)));
      break;
    case MoveType::Bezier:
      bezier_t = std::min(bezier_t + bezierSpeed * dt, 1.0f);
      m = (startPos + p) * 0.5f;
      tr.SetPosition(Bezier::Quad(startPos, m + bezierOffset, p, bezier_t));
      break;
  }

  d = Ember::Vec3::Distance(tr.Position(), p);
  if (enableScaleCurve) {
    // A flight that starts on its target has nothing to measure progress by: it is complete.
    t = startDistance > 0 ? 1 - std::clamp(d / startDistance, 0.0f, 1.0f) : 1;
    s = scaleCurve.Evaluate(t);
    tr.SetLocalScale({s, s, s});
  }

  if (d <= threshold) {
    // Both changes precede the event, so a listener that enables the mover again is not switched
    // off afterwards.
    reached = true;
    SetEnabled(false);
    onReachTarget.Invoke();
  }
}

}  // namespace Vesmark
