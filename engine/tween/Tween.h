#pragma once
// Handles to tweens and sequences, and the functions that start them.
//
//   Tween::To([&] { return alpha; }, [&](float a) { alpha = a; }, 1.0f, 0.3f)
//       .SetEase(Ease::OutBack).SetDelay(0.1f).SetTarget(this).OnComplete([&] { ... });
//
// A handle is weak: once its tween has completed or been killed (or the engine is gone), every
// operation on it does nothing and the queries read as ended. Starting a tween needs a running
// engine (Engine::Current()); the tween moves from the next Tweens stage of the frame, which
// comes after Update, delayed calls and routines, so a tween started there moves this frame.
//
// Timing: a tween waits its delay, then starts (reads its start value, OnStart), then plays its
// loops; it completes (OnComplete, then OnKill) at the end of its last loop. Set options in the
// chain that starts it: SetRelative and From are refused once it has started. Each frame it
// runs OnUpdate after writing its value. A tween keeps running while its target object is
// inactive, and is killed (OnKill, no further setter call) once its target object or component
// is destroyed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTarget.h"

namespace Ember {

class ITextTarget;
class Transform;
class TweenManager;
namespace TweenDetail {
struct TweenCore;
}

enum class LoopType {
  Restart,      // each loop starts over from the start value
  Yoyo,         // every other loop plays backwards, ease mirrored in time
  Incremental,  // each loop continues from where the last one ended (sequences: as Restart)
};

// The operations every tween and sequence has.
class TweenHandle {
 public:
  TweenHandle() = default;

  // Not yet completed or killed. A tween inside a sequence is active while its sequence is.
  bool IsActive() const;
  // Active, not paused, and (inside a sequence) its sequence is playing.
  bool IsPlaying() const;
  // Owned by a sequence: the sequence drives its time, so timing options and Complete, Pause
  // and Play on it are refused with a warning.
  bool IsNested() const;
  // Seconds played since the delay ended: over all loops, or within the current loop.
  float Elapsed(bool includeLoops = true) const;
  // One loop, or all loops (infinite for endless loops). Sequences: the length of their timeline.
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;

  // Ends the tween where it is (OnKill only), or, with `complete`, as Complete does.
  void Kill(bool complete = false);
  // Jumps to the end (the end of the current loop for endless loops), runs OnComplete, then kills.
  void Complete();

  bool operator==(const TweenHandle& o) const { return core_ == o.core_ && generation_ == o.generation_; }

 protected:
  friend class TweenManager;
  friend class Sequence;
  enum class Hook { Start, Update, StepComplete, Complete, Kill };

  TweenHandle(TweenManager& manager, TweenDetail::TweenCore& core);
  // The tween behind the handle, or null once it ended or its manager is gone.
  TweenDetail::TweenCore* Live() const;
  TweenDetail::TweenCore* LiveForTiming(const char* option) const;  // refuses nested tweens

  void DoSetDelay(float seconds);
  void DoSetLoops(int loops, LoopType type);
  void DoSetUpdate(bool realTime);
  void DoSetTarget(TweenTarget target);
  void DoSetHook(Hook hook, std::function<void()> fn);
  void DoPause();
  void DoPlay();

  TweenManager* manager_ = nullptr;
  std::shared_ptr<LifeToken> managerLife_;
  TweenDetail::TweenCore* core_ = nullptr;
  std::uint32_t generation_ = 0;
};

// The chainable options shared by tweens and sequences.
template <typename Self>
class TweenOptions : public TweenHandle {
 public:
  // Seconds to wait before starting (once, not per loop).
  Self& SetDelay(float seconds) {
    DoSetDelay(seconds);
    return Me();
  }
  // `loops` plays in all; -1 loops for ever. 0 reads as 1.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    DoSetLoops(loops, type);
    return Me();
  }
  // Real time ignores the time scale (a pause menu animating at time scale 0); the default
  // follows scaled time.
  Self& SetUpdate(bool realTime) {
    DoSetUpdate(realTime);
    return Me();
  }
  Self& SetTarget(TweenTarget target) {
    DoSetTarget(std::move(target));
    return Me();
  }
  Self& OnStart(std::function<void()> fn) {
    DoSetHook(Hook::Start, std::move(fn));
    return Me();
  }
  Self& OnUpdate(std::function<void()> fn) {
    DoSetHook(Hook::Update, std::move(fn));
    return Me();
  }
  // At the end of each loop, the last one included.
  Self& OnStepComplete(std::function<void()> fn) {
    DoSetHook(Hook::StepComplete, std::move(fn));
    return Me();
  }
  Self& OnComplete(std::function<void()> fn) {
    DoSetHook(Hook::Complete, std::move(fn));
    return Me();
  }
  // When it ends for any reason: completed, killed, its target destroyed, its sequence ended.
  Self& OnKill(std::function<void()> fn) {
    DoSetHook(Hook::Kill, std::move(fn));
    return Me();
  }
  Self& Pause() {
    DoPause();
    return Me();
  }
  Self& Play() {
    DoPlay();
    return Me();
  }

 protected:
  TweenOptions() = default;
  TweenOptions(TweenManager& manager, TweenDetail::TweenCore& core) : TweenHandle(manager, core) {}

 private:
  Self& Me() { return static_cast<Self&>(*this); }
};

// A tween of one value through a getter and a setter.
class Tween : public TweenOptions<Tween> {
 public:
  Tween() = default;

  // Unset picks the manager's default (OutQuad unless the game changed it). Text, path and punch
  // tweens start Linear. A number outside the ease table logs a warning and keeps the ease.
  Tween& SetEase(Ease ease);
  // Back: the overshoot (1.70158 by default). Elastic: the amplitude.
  Tween& SetEase(Ease ease, float overshootOrAmplitude);
  // Elastic: amplitude and period (0: the usual period).
  Tween& SetEase(Ease ease, float amplitude, float period);
  // A designer's curve from normalised time to progress.
  Tween& SetEase(EaseFunction curve);
  // The end value is an offset from the start value (a rotation: composed on the right, so about
  // the value's own axes). For a text tween the end text is typed after the start text; for a
  // path, the points are offsets from the start value.
  Tween& SetRelative(bool relative = true);
  // Plays from the given value to the current one: the value jumps there at once and waits
  // through the delay. Not for punch or path tweens (refused with a warning).
  Tween& From();

  // Values: float, Vec2, Vec3, Color (every channel), Quat (shortest-arc slerp).
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
  static Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 endValue, float duration);
  static Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue, float duration);
  static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);
  static Tween To(std::function<Quat()> getter, std::function<void(Quat)> setter, Quat endValue, float duration);
  // A rotation through Euler angles (degrees) taken literally, so 0 to 720 spins twice; the start
  // angles are read from the current rotation, in 0..360.
  static Tween ToEuler(std::function<Quat()> getter, std::function<void(Quat)> setter, Vec3 endEulerDegrees,
                       float duration);

  // Shakes out to `punch` from the start value and back, `vibrato` swings in all with shrinking
  // size; `elasticity` (0..1) scales the swings past the start (0: never past it). Ends exactly
  // on the start value.
  static Tween Punch(std::function<float()> getter, std::function<void(float)> setter, float punch, float duration,
                     int vibrato = 10, float elasticity = 1);
  static Tween Punch(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 punch, float duration,
                     int vibrato = 10, float elasticity = 1);
  static Tween Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
                     int vibrato = 10, float elasticity = 1);

  // Types `endText` over the start text, character by character (see TextReveal.h for what a
  // character is); the setter runs only when the shown text changes. With `richText` off, tags
  // are typed out like any other characters.
  static Tween Text(std::function<std::string()> getter, std::function<void(const std::string&)> setter,
                    std::string endText, float duration, bool richText = true);
  // The same into a text such as a label, whose tween it is (killed with it, found by
  // Kill(&label)); tags are kept whole when it shows rich text.
  static Tween Text(ITextTarget& text, std::string endText, float duration);

  // Moves along a Catmull-Rom spline through `points` at constant speed (arc length measured with
  // `resolution` samples per segment). Closed: a loop back to the first point. The getter is read
  // only for SetRelative.
  static Tween Path(std::function<Vec3()> getter, std::function<void(Vec3)> setter, std::vector<Vec3> points,
                    float duration, bool closed = true, int resolution = 10);
  // A transform along such a path, through world or local positions; the target is its GameObject.
  static Tween Path(Transform& transform, std::vector<Vec3> points, float duration, bool closed = true,
                    int resolution = 10);
  static Tween LocalPath(Transform& transform, std::vector<Vec3> points, float duration, bool closed = true,
                         int resolution = 10);

  // A transform's pose; the target is its GameObject.
  static Tween Move(Transform& transform, Vec3 endPosition, float duration);
  static Tween LocalMove(Transform& transform, Vec3 endLocalPosition, float duration);
  static Tween Scale(Transform& transform, Vec3 endLocalScale, float duration);
  static Tween Scale(Transform& transform, float endUniformScale, float duration);
  static Tween Rotate(Transform& transform, Quat endRotation, float duration);
  static Tween Rotate(Transform& transform, Vec3 endEulerDegrees, float duration);  // literal angles
  static Tween LocalRotate(Transform& transform, Quat endLocalRotation, float duration);
  static Tween LocalRotate(Transform& transform, Vec3 endLocalEulerDegrees, float duration);
  static Tween PunchScale(Transform& transform, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
  static Tween PunchPosition(Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                             float elasticity = 1);  // local position

 private:
  friend class TweenManager;
  Tween(TweenManager& manager, TweenDetail::TweenCore& core) : TweenOptions(manager, core) {}
  Tween& UseEase(Ease ease, const EaseParams& params);
};

// A timeline of tweens, intervals and callbacks that plays as one. Nested tweens belong to it:
// it drives their time and ends them when it ends. It is built before it first plays; adding to
// a sequence that has started is refused with a warning. A nested tween's delay shifts it within
// its slot; endless loops inside a sequence play once.
class Sequence : public TweenOptions<Sequence> {
 public:
  Sequence() = default;
  static Sequence Create();

  // At the end of the timeline so far.
  Sequence& Append(const TweenHandle& tween);
  // At the start of the last thing added (appended, joined or inserted), so they play together.
  Sequence& Join(const TweenHandle& tween);
  // At `atSeconds` from the sequence's start, leaving the end of the timeline as it was unless
  // this one runs past it.
  Sequence& Insert(float atSeconds, const TweenHandle& tween);
  Sequence& AppendInterval(float seconds);
  // Pushes everything added so far later by `seconds`.
  Sequence& PrependInterval(float seconds);
  // Runs when the playhead passes this point, forwards or (in a yoyo loop) backwards.
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

 private:
  friend class TweenManager;
  Sequence(TweenManager& manager, TweenDetail::TweenCore& core) : TweenOptions(manager, core) {}
  Sequence& Add(double at, const TweenHandle& tween, const char* what);
  Sequence& AddCallback(double at, std::function<void()> fn, const char* what);
};

}  // namespace Ember
