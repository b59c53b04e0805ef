#pragma once
// Components that animate one property of their object from a curve over normalised time 0..1:
// alpha (canvas group and image), light intensity, local Euler angles, local scale.
//
// They share one timer rule, run once per frame in scaled time (FXAlphaCurve may ignore the
// time scale): while the timer is below `duration` it grows by the frame time; once there it
// restarts at 0 when looping and otherwise stays at `duration`. The value curve(timer / duration)
// is applied after every step, so a looping curve shows its end value for one frame before it
// starts over. A zero or negative duration counts as already run out (the end value), instead of
// dividing by zero.
//
// Base values (alpha, intensity, scale, angles) are read once, when the component wakes, so
// restarting never mistakes a value the curve wrote for the authored one.
//
// Content fields: curve, duration, loop; FXAlphaCurve adds mutiplier, ignoreTimeScale,
// destroyWhenComplete; FXIntensityCurve and FXScaleCurve add mutiplier; FXRotationCurve adds the
// axis switches x, y, z.
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Ember {
template <typename T>
class FieldList;
class CanvasGroup;
class Image;
class Light;
}  // namespace Ember

namespace Vesmark {

class FXCurveBase : public Ember::Component {
 public:
  Ember::Curve curve;
  float duration = 1;  // seconds
  bool loop = false;
  float timer = 0;  // seconds into the curve
  float curValue = 0;

  // The timer rule above for one frame of `dt` seconds; true when a non-looping curve has run out.
  bool Advance(float dt);
  // curve(timer / duration), stored as curValue.
  float Evaluate();

 protected:
  template <typename T>
  static void AddCurveFields(Ember::FieldList<T>& f);
};

class FXAlphaCurve : public FXCurveBase {
  EMBER_COMPONENT(FXAlphaCurve)
 public:
  static void Fields(Ember::FieldList<FXAlphaCurve>& f);

  bool mutiplier = true;  // the value scales the base alpha instead of replacing it
  bool ignoreTimeScale = false;
  bool destroyWhenComplete = false;  // a non-looping curve that has run out destroys its object
  // Found on the object when it wakes. The base alpha is the canvas group's, replaced by the
  // image's when there is an image.
  Ember::Ref<Ember::CanvasGroup> canvasGrounp;
  Ember::Ref<Ember::Image> image;
  float BaseAlpha() const { return baseAlpha_; }

  // Starts over: the timer at 0 and the curve's start value shown at once.
  void Reset();

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Apply(float value);
  float baseAlpha_ = 1;
};

class FXIntensityCurve : public FXCurveBase {
  EMBER_COMPONENT(FXIntensityCurve)
 public:
  static void Fields(Ember::FieldList<FXIntensityCurve>& f);

  bool mutiplier = true;
  Ember::Ref<Ember::Light> light;  // found on the object when it wakes
  float BaseIntensity() const { return baseIntensity_; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Apply(float value);
  float baseIntensity_ = 1;
};

class FXRotationCurve : public FXCurveBase {
  EMBER_COMPONENT(FXRotationCurve)
 public:
  static void Fields(Ember::FieldList<FXRotationCurve>& f);

  // Axes that take the value as their Euler angle in degrees; the others keep their initial angle.
  bool x = false;
  bool y = false;
  bool z = false;
  Ember::Vec3 InitialEulerAngles() const { return initialEuler_; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Apply(float value);
  Ember::Vec3 initialEuler_;
};

class FXScaleCurve : public FXCurveBase {
  EMBER_COMPONENT(FXScaleCurve)
 public:
  static void Fields(Ember::FieldList<FXScaleCurve>& f);

  bool mutiplier = true;  // the value scales the base local scale instead of a unit scale
  Ember::Vec3 BaseScale() const { return baseScale_; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Apply(float value);
  Ember::Vec3 baseScale_ = Ember::Vec3::One();
};

}  // namespace Vesmark
