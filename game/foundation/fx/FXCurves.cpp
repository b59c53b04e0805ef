/*
 * Drives alpha, light intensity, rotation and scale through one cycle: advance the timer, evaluate
 * the curve, apply the value. Awake has to run before the first Apply, because it captures the
 * authored value that Apply multiplies or falls back to. Alpha and scale start over whenever they
 * are enabled, while intensity and rotation show their first value in Start and afterwards go on
 * from where the timer stands.
 */
#include "game/foundation/fx/FXCurves.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/Light.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace Vesmark {

namespace {
float ScaledDelta(const Ember::Component& c) { return c.GetEngine().GetTime().DeltaTime(); }
}  // namespace

// ---- shared timer ---------------------------------------------------------------------------

bool FXCurveBase::Advance(float dt) {
  // The step that crosses the end is not cut short; the next call wraps or clamps. With duration 1
  // and dt 0.4 the timer goes 0.4, 0.8, 1.2, and the fourth call sets it to 0 when looping, or to
  // 1 and returns true.
  if (timer < duration) {
    timer += dt;
    return false;
  }
  if (loop) {
    timer = 0;
    return false;
  }
  // Later calls land here again, so true is returned on every further frame, not just once.
  timer = duration;
  return true;
}

float FXCurveBase::Evaluate() {
  float t = duration > 0 ? timer / duration : 1;
  curValue = curve.Evaluate(t);
  return curValue;
}

// The template body is visible in this source file alone, so a curve class defined in another file
// could not instantiate it from the header.
template <typename T>
void FXCurveBase::AddCurveFields(Ember::FieldList<T>& f) {
  f.Add("curve", &FXCurveBase::curve);
  f.Add("duration", &FXCurveBase::duration);
  f.Add("loop", &FXCurveBase::loop);
}

// ---- alpha ----------------------------------------------------------------------------------

void FXAlphaCurve::Fields(Ember::FieldList<FXAlphaCurve>& f) {
  AddCurveFields(f);
  f.Add("mutiplier", &FXAlphaCurve::mutiplier);
  f.Add("ignoreTimeScale", &FXAlphaCurve::ignoreTimeScale);
  f.Add("destroyWhenComplete", &FXAlphaCurve::destroyWhenComplete);
}

void FXAlphaCurve::Awake() {
  Ember::GameObject& o = GetGameObject();
  // A reference that is already set is kept; the lookup fills in empty ones.
  if (!canvasGrounp) canvasGrounp = o.GetComponent<Ember::CanvasGroup>();
  if (!image) image = o.GetComponent<Ember::Image>();
  if (auto* group = canvasGrounp.Get()) baseAlpha_ = group->alpha;
  if (auto* img = image.Get()) baseAlpha_ = img->color.a;
}

void FXAlphaCurve::OnEnable() { Reset(); }

void FXAlphaCurve::Reset() {
  timer = 0;
  Apply(Evaluate());
}

void FXAlphaCurve::Update() {
  const auto& time = GetEngine().GetTime();
  bool ranOut = Advance(ignoreTimeScale ? time.UnscaledDeltaTime() : time.DeltaTime());
  Apply(Evaluate());
  // With a positive duration ranOut comes a frame after the timer first reached the end, so the
  // end value has been applied before the object is destroyed.
  if (ranOut && destroyWhenComplete) GetEngine().Destroy(&GetGameObject());
}

void FXAlphaCurve::Apply(float value) {
  // With a base alpha of 0.5, a curve value of 0.8 gives 0.4; with mutiplier off it gives 0.8.
  float alpha = value * (mutiplier ? baseAlpha_ : 1);
  if (auto* group = canvasGrounp.Get()) group->alpha = alpha;
  if (auto* img = image.Get()) img->color.a = alpha;  // the image keeps its colour
}

// ---- intensity ------------------------------------------------------------------------------

void FXIntensityCurve::Fields(Ember::FieldList<FXIntensityCurve>& f) {
  AddCurveFields(f);
  f.Add("mutiplier", &FXIntensityCurve::mutiplier);
}

void FXIntensityCurve::Awake() {
  if (!light) light = GetGameObject().GetComponent<Ember::Light>();
  if (auto* l = light.Get()) baseIntensity_ = l->intensity;
}

void FXIntensityCurve::Start() { Apply(Evaluate()); }

void FXIntensityCurve::Update() {
  Advance(ScaledDelta(*this));
  Apply(Evaluate());
}

void FXIntensityCurve::Apply(float value) {
  if (auto* l = light.Get()) l->intensity = value * (mutiplier ? baseIntensity_ : 1);
}

// ---- rotation -------------------------------------------------------------------------------

void FXRotationCurve::Fields(Ember::FieldList<FXRotationCurve>& f) {
  AddCurveFields(f);
  f.Add("x", &FXRotationCurve::x);
  f.Add("y", &FXRotationCurve::y);
  f.Add("z", &FXRotationCurve::z);
}

void FXRotationCurve::Awake() { initialEuler_ = GetTransform().LocalEulerAngles(); }

void FXRotationCurve::Start() { Apply(Evaluate()); }

void FXRotationCurve::Update() {
  Advance(ScaledDelta(*this));
  Apply(Evaluate());
}

void FXRotationCurve::Apply(float value) {
  // The unswitched axes are written back to their initial angle each frame, so a rotation set
  // elsewhere on this object does not last while the component updates.
  Ember::Vec3 angles{x ? value : initialEuler_.x, y ? value : initialEuler_.y, z ? value : initialEuler_.z};
  GetTransform().SetLocalEulerAngles(angles);
}

// ---- scale ----------------------------------------------------------------------------------

void FXScaleCurve::Fields(Ember::FieldList<FXScaleCurve>& f) {
  AddCurveFields(f);
  f.Add("mutiplier", &FXScaleCurve::mutiplier);
}

void FXScaleCurve::Awake() { baseScale_ = GetTransform().LocalScale(); }

void FXScaleCurve::OnEnable() {
  timer = 0;
  Apply(Evaluate());
}

void FXScaleCurve::Update() {
  Advance(ScaledDelta(*this));
  Apply(Evaluate());
}

void FXScaleCurve::Apply(float value) {
  // With mutiplier on, a base scale of (2, 1, 1) and a value of 0.5 give (1, 0.5, 0.5); with it
  // off the result is (0.5, 0.5, 0.5).
  Ember::Vec3 base = mutiplier ? baseScale_ : Ember::Vec3::One();
  GetTransform().SetLocalScale(base * value);
}

}  // namespace Vesmark
