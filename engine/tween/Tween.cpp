/*
 * The calls a game makes to start tweens, set their options and build sequences. A starter wraps
 * its getter and setter (value and punch tweens carry them as Vec4), passes them to TweenManager
 * and returns a handle. A handle does not keep its tween alive: its methods look the core up
 * through Live, and on a dead tween they do nothing or return a neutral value. Sequences hold
 * their children as entries sorted by start time, and a child gives up control of its own timing
 * when it is added. Options that change a tween's ends must come before it starts.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/tween/TextTarget.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenMath.h"

namespace Ember {

using TweenDetail::Kind;
using TweenDetail::SequenceEntry;
using TweenDetail::State;
using TweenDetail::TweenCore;
using TweenDetail::ValueMode;

// ---- handles ----------------------------------------------------------------------------------

TweenHandle::TweenHandle(TweenManager& manager, TweenCore& core)
    : manager_(&manager), managerLife_(manager.life_), core_(&core), generation_(core.generation) {}

// The manager's life token is tested before the core is read, because the handle holds plain
// pointers to both. The generation must still equal the one copied when the handle was made;
// otherwise the core no longer stands for this handle's tween.
TweenCore* TweenHandle::Live() const {
  if (!core_ || !managerLife_ || !managerLife_->alive) return nullptr;
  if (core_->generation != generation_ || !core_->IsLive()) return nullptr;
  return core_;
}

// For options that affect when a tween runs. A dead tween gives null silently, a nested one gives
// null with a warning that names `option`. Add has already recorded the child's length in the
// sequence, so a later change here would disagree with that entry.
TweenCore* TweenHandle::LiveForTiming(const char* option) const {
  TweenCore* c = Live();
  if (c && c->parent) {
    Log::Warningf("tween {} ignored: the tween belongs to a sequence, which drives its time", option);
    return nullptr;
  }
  return c;
}

bool TweenHandle::IsActive() const { return Live() != nullptr; }

// The whole chain of parents has to be playing: a tween whose own flag is set still reads as not
// playing while a sequence around it is paused.
bool TweenHandle::IsPlaying() const {
  const TweenCore* c = Live();
  if (!c || c->state != State::Alive) return false;
  for (; c; c = c->parent)
    if (!c->playing) return false;
  return true;
}

bool TweenHandle::IsNested() const {
  const TweenCore* c = Live();
  return c && c->parent;
}

float TweenHandle::Elapsed(bool includeLoops) const {
  const TweenCore* c = Live();
  if (!c) return 0;
  double played = includeLoops ? c->position : c->position - c->duration * static_cast<double>(c->loopIndex);
  return static_cast<float>(std::max(0.0, played));
}

// The delay is not part of the result. Endless loops give infinity, so callers should not use the
// value as a plain number of seconds without checking.
float TweenHandle::Duration(bool includeLoops) const {
  const TweenCore* c = Live();
  if (!c) return 0;
  if (!includeLoops) return static_cast<float>(c->duration);
  if (c->loops < 0) return std::numeric_limits<float>::infinity();
  return static_cast<float>(c->duration * c->loops);
}

// The small addition keeps a position that rounding left just under a whole loop from counting one
// loop too few. A duration of zero returns 0 early, which also avoids dividing by it.
int TweenHandle::CompletedLoops() const {
  const TweenCore* c = Live();
  if (!c || c->duration <= 0) return 0;
  int whole = static_cast<int>(c->position / c->duration + 1e-9);
  return c->loops < 0 ? whole : std::min(whole, c->loops);
}

// A plain kill uses Live, so it also works on a tween inside a sequence; completing goes through
// Complete and its timing check.
void TweenHandle::Kill(bool complete) {
  TweenCore* c = Live();
  if (!c) return;
  if (complete) {
    Complete();
    return;
  }
  manager_->KillCore(*c);
}

void TweenHandle::Complete() {
  if (TweenCore* c = LiveForTiming("Complete")) manager_->ForceComplete(*c);
}

void TweenHandle::DoSetDelay(float seconds) {
  if (TweenCore* c = LiveForTiming("SetDelay")) c->delay = std::max(0.0f, seconds);
}

// A negative count is stored as -1, the mark for endless, and 0 becomes 1, so the stored count is
// never 0.
void TweenHandle::DoSetLoops(int loops, LoopType type) {
  TweenCore* c = LiveForTiming("SetLoops");
  if (!c) return;
  c->loops = loops < 0 ? -1 : std::max(1, loops);
  c->loopType = type;
}

void TweenHandle::DoSetUpdate(bool realTime) {
  if (TweenCore* c = LiveForTiming("SetUpdate")) c->realTime = realTime;
}

// Not a timing option, so unlike the delay or loops it can still be changed once the tween is
// inside a sequence. The same holds for the hooks.
void TweenHandle::DoSetTarget(TweenTarget target) {
  if (TweenCore* c = Live()) c->target = std::move(target);
}

// There is one function per hook: setting a hook again replaces the earlier function instead of
// adding to it.
void TweenHandle::DoSetHook(Hook hook, std::function<void()> fn) {
  TweenCore* c = Live();
  if (!c) return;
  switch (hook) {
    case Hook::Start:
      c->onStart = std::move(fn);
      break;
    case Hook::Update:
      c->onUpdate = std::move(fn);
      break;
    case Hook::StepComplete:
      c->onStepComplete = std::move(fn);
      break;
    case Hook::Complete:
      c->onComplete = std::move(fn);
      break;
    case Hook::Kill:
      c->onKill = std::move(fn);
      break;
  }
}

// Clears this tween's own flag only. Children of a paused sequence keep theirs, and IsPlaying
// finds the pause by climbing the parents.
void TweenHandle::DoPause() {
  if (TweenCore* c = LiveForTiming("Pause")) c->playing = false;
}

void TweenHandle::DoPlay() {
  if (TweenCore* c = LiveForTiming("Play")) c->playing = true;
}

// ---- tween options ----------------------------------------------------------------------------

namespace {
bool IsElastic(Ease e) { return e == Ease::InElastic || e == Ease::OutElastic || e == Ease::InOutElastic; }
}  // namespace

// Passes default parameters, so an overshoot, amplitude or period from an earlier call is reset.
Tween& Tween::SetEase(Ease ease) { return UseEase(ease, {}); }

// The single number means amplitude for the elastic eases and overshoot for the rest: 3 with
// OutElastic sets amplitude 3 and leaves the period at its default, while 3 with OutBack sets
// overshoot 3.
Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude) {
  EaseParams params;
  if (IsElastic(ease)) {
    params.amplitude = overshootOrAmplitude;
  } else {
    params.overshoot = overshootOrAmplitude;
  }
  return UseEase(ease, params);
}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
  EaseParams params;
  params.amplitude = amplitude;
  params.period = period;
  return UseEase(ease, params);
}

// A number outside the table is refused before anything is written, so the previous ease,
// parameters and custom curve all stay in force.
Tween& Tween::UseEase(Ease ease, const EaseParams& params) {
  TweenCore* c = Live();
  if (!c) return *this;
  if (!EaseFromNumber(static_cast<int>(ease))) {
    Log::Warningf("tween ease {} is not an ease number (0 to {}); keeping {}", static_cast<int>(ease), kEaseCount - 1,
                  EaseName(c->ease));
    return *this;
  }
  // Unset is resolved here because EvaluateEase would read it as the fixed kDefaultEase, not the
  // manager's default. A default changed later does not reach this tween.
  c->ease = ease == Ease::Unset ? manager_->DefaultEase() : ease;
  c->easeParams = params;
  // Drops a custom curve from an earlier call, so that the ease just chosen is not left beside it.
  c->curve = nullptr;
  return *this;
}

Tween& Tween::SetEase(EaseFunction curve) {
  if (TweenCore* c = Live()) c->curve = std::move(curve);
  return *this;
}

// Allowed only before the start. After From it can still be called, because the captured value is
// kept and the ends are worked out from it again.
Tween& Tween::SetRelative(bool relative) {
  TweenCore* c = Live();
  if (!c) return *this;
  if (c->started) {
    Log::Warning("tween SetRelative ignored: the tween has already started");
    return *this;
  }
  c->relative = relative;
  if (c->captured) {  // From already read the value: work the ends out again and show the new start
    manager_->Resolve(*c);
    manager_->ApplyStart(*c);
  }
  return *this;
}

// Makes the tween run from the given value. Unlike the other options it acts at once: it reads the
// current value, works out the ends and shows the start without waiting for the tween to play.
Tween& Tween::From() {
  TweenCore* c = Live();
  if (!c) return *this;
  if (c->kind == Kind::Path || c->mode == ValueMode::Punch) {
    Log::Warning("tween From ignored: punch and path tweens always start where they are");
    return *this;
  }
  if (c->started) {
    Log::Warning("tween From ignored: the tween has already started");
    return *this;
  }
  c->from = true;
  // Read once only. ApplyStart below puts the start value on the target, so reading again on a
  // second From would capture that instead of the original value.
  if (!c->captured) {
    if (c->kind == Kind::Text) {
      c->capturedText = c->getText();
    } else {
      c->capture = c->get();
    }
    c->captured = true;
  }
  // Resolve has to come first, since ApplyStart shows the start that it works out from the
  // captured value.
  manager_->Resolve(*c);
  manager_->ApplyStart(*c);
  return *this;
}

// ---- starters ---------------------------------------------------------------------------------

namespace {

// Pack and Unpack must agree on which component holds what. Types with fewer than four components
// leave the rest at 0, and Unpack ignores those.
Vec4 Pack(float v) { return {v, 0, 0, 0}; }
Vec4 Pack(Vec2 v) { return {v.x, v.y, 0, 0}; }
Vec4 Pack(Vec3 v) { return {v.x, v.y, v.z, 0}; }
Vec4 Pack(Color c) { return {c.r, c.g, c.b, c.a}; }
Vec4 Pack(Quat q) { return {q.x, q.y, q.z, q.w}; }
template <typename T>
T Unpack(const Vec4& v);
template <>
float Unpack<float>(const Vec4& v) {
  return v.x;
}
template <>
Vec2 Unpack<Vec2>(const Vec4& v) {
  return {v.x, v.y};
}
template <>
Vec3 Unpack<Vec3>(const Vec4& v) {
  return {v.x, v.y, v.z};
}
template <>
Color Unpack<Color>(const Vec4& v) {
  return {v.x, v.y, v.z, v.w};
}
template <>
Quat Unpack<Quat>(const Vec4& v) {
  // Mixing two rotations component by component can leave a length other than 1, so the result is
  // normalised before a setter sees it.
  return Quat{v.x, v.y, v.z, v.w}.Normalized();
}

// The typed getter and setter a game gives, carried as the Vec4 the player works in.
template <typename T>
std::function<Vec4()> PackGetter(std::function<T()> getter) {
  return [g = std::move(getter)] { return Pack(g()); };
}
template <typename T>
std::function<void(const Vec4&)> PackSetter(std::function<void(T)> setter) {
  // The setter is moved into the closure, which then carries it for as long as the tween keeps the
  // function.
  return [s = std::move(setter)](const Vec4& v) { s(Unpack<T>(v)); };
}

}  // namespace

// The empty target at the end ties the tween to no object, so whatever the two functions capture
// must outlive it, unless an owner is named afterwards through DoSetTarget. The other overloads
// that take a getter and a setter work the same way.
Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
  return TweenManager::Get().NewValue(ValueMode::Lerp, PackGetter(std::move(getter)), PackSetter(std::move(setter)),
                                      Pack(endValue), duration, {});
}

Tween Tween::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 endValue, float duration) {
  return TweenManager::Get().NewValue(ValueMode::Lerp, PackGetter(std::move(getter)), PackSetter(std::move(setter)),
                                      Pack(endValue), duration, {});
}

Tween Tween::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue, float duration) {
  return TweenManager::Get().NewValue(ValueMode::Lerp, PackGetter(std::move(getter)), PackSetter(std::move(setter)),
                                      Pack(endValue), duration, {});
}

Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration) {
  return TweenManager::Get().NewValue(ValueMode::Lerp, PackGetter(std::move(getter)), PackSetter(std::move(setter)),
                                      Pack(endValue), duration, {});
}

// Both ends are brought to unit length, which spherical interpolation relies on. The getter does
// it too, as a game's value may have drifted.
Tween Tween::To(std::function<Quat()> getter, std::function<void(Quat)> setter, Quat endValue, float duration) {
  auto get = [g = std::move(getter)] { return Pack(g().Normalized()); };
  return TweenManager::Get().NewValue(ValueMode::Slerp, std::move(get), PackSetter(std::move(setter)),
                                      Pack(endValue.Normalized()), duration, {});
}

// Interpolates the three angles as plain numbers. Going from 0 to 360 degrees is therefore a full
// turn, whereas the same end given as a Quat would be the starting orientation again.
Tween Tween::ToEuler(std::function<Quat()> getter, std::function<void(Quat)> setter, Vec3 endEulerDegrees,
                     float duration) {
  auto get = [g = std::move(getter)] { return Pack(g().EulerAngles()); };
  auto set = [s = std::move(setter)](const Vec4& v) { s(Quat::Euler(v.x, v.y, v.z)); };
  return TweenManager::Get().NewValue(ValueMode::Lerp, std::move(get), std::move(set), Pack(endEulerDegrees), duration,
                                      {});
}

// `punch` is packed like a value but is passed to NewPunch as the strength of the punch; there is
// no end value to give.
Tween Tween::Punch(std::function<float()> getter, std::function<void(float)> setter, float punch, float duration,
                   int vibrato, float elasticity) {
  return TweenManager::Get().NewPunch(PackGetter(std::move(getter)), PackSetter(std::move(setter)), Pack(punch),
                                      duration, vibrato, elasticity, {});
}

Tween Tween::Punch(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 punch, float duration,
                   int vibrato, float elasticity) {
  return TweenManager::Get().NewPunch(PackGetter(std::move(getter)), PackSetter(std::move(setter)), Pack(punch),
                                      duration, vibrato, elasticity, {});
}

Tween Tween::Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
                   int vibrato, float elasticity) {
  return TweenManager::Get().NewPunch(PackGetter(std::move(getter)), PackSetter(std::move(setter)), Pack(punch),
                                      duration, vibrato, elasticity, {});
}

Tween Tween::Text(std::function<std::string()> getter, std::function<void(const std::string&)> setter,
                  std::string endText, float duration, bool richText) {
  return TweenManager::Get().NewText(std::move(getter), std::move(setter), std::move(endText), duration, richText, {});
}

// Whether tags count as styling is asked once, here; a later change of the text's RichText does
// not reach the running tween.
Tween Tween::Text(ITextTarget& text, std::string endText, float duration) {
  // The target holds the object's life token: once it reads as dead the text is never touched.
  TweenTarget target(&text.TextObject());
  // A plain pointer, usable only while `target` reads as alive, so both functions test that before
  // each use. The getter then falls back to an empty string and the setter does nothing.
  ITextTarget* t = &text;
  auto get = [target, t] { return target.IsAlive() ? t->Text() : std::string(); };
  auto set = [target, t](const std::string& shown) {
    if (target.IsAlive()) t->SetText(shown);
  };
  return TweenManager::Get().NewText(std::move(get), std::move(set), std::move(endText), duration, text.RichText(),
                                     target);
}

// Path functions stay in Vec3, as NewPath takes them without packing.
Tween Tween::Path(std::function<Vec3()> getter, std::function<void(Vec3)> setter, std::vector<Vec3> points,
                  float duration, bool closed, int resolution) {
  return TweenManager::Get().NewPath(std::move(getter), std::move(setter), std::move(points), duration, closed,
                                     resolution, {});
}

// ---- transform starters -----------------------------------------------------------------------

namespace {

// Getter and setter of one transform property. They hold the object weakly and check it, though
// the manager already kills a tween whose target object is gone before it could call them.
struct TransformAccess {
  std::function<Vec4()> get;
  std::function<void(const Vec4&)> set;
  Ref<GameObject> owner;
};

// Builds both functions from a pair of plain read and write functions. They reach the transform
// through the weakly held object on each call instead of keeping `t`, so no reference outlives
// this function. When the object is gone, reading gives zeros and writing is skipped.
template <typename Read, typename Write>
TransformAccess Access(Transform& t, Read read, Write write) {
  Ref<GameObject> owner(&t.GetGameObject());
  auto get = [owner, read] {
    GameObject* o = owner.Get();
    return o ? read(o->GetTransform()) : Vec4{};
  };
  auto set = [owner, write](const Vec4& v) {
    if (GameObject* o = owner.Get()) write(o->GetTransform(), v);
  };
  return {std::move(get), std::move(set), owner};
}

// One read and write pair per property. A pair must use the same space and the same units, or the
// value captured at the start would not match what is written back.
Vec4 ReadPosition(const Transform& t) { return Pack(t.Position()); }
void WritePosition(Transform& t, const Vec4& v) { t.SetPosition(Unpack<Vec3>(v)); }
Vec4 ReadLocalPosition(const Transform& t) { return Pack(t.LocalPosition()); }
void WriteLocalPosition(Transform& t, const Vec4& v) { t.SetLocalPosition(Unpack<Vec3>(v)); }
Vec4 ReadScale(const Transform& t) { return Pack(t.LocalScale()); }
void WriteScale(Transform& t, const Vec4& v) { t.SetLocalScale(Unpack<Vec3>(v)); }
Vec4 ReadRotation(const Transform& t) { return Pack(t.Rotation()); }
void WriteRotation(Transform& t, const Vec4& v) { t.SetRotation(Unpack<Quat>(v)); }
Vec4 ReadLocalRotation(const Transform& t) { return Pack(t.LocalRotation()); }
void WriteLocalRotation(Transform& t, const Vec4& v) { t.SetLocalRotation(Unpack<Quat>(v)); }
Vec4 ReadEuler(const Transform& t) { return Pack(t.EulerAngles()); }
void WriteEuler(Transform& t, const Vec4& v) { t.SetEulerAngles(Unpack<Vec3>(v)); }
Vec4 ReadLocalEuler(const Transform& t) { return Pack(t.LocalEulerAngles()); }
void WriteLocalEuler(Transform& t, const Vec4& v) { t.SetLocalEulerAngles(Unpack<Vec3>(v)); }

}  // namespace

// The owner is also passed as the tween's target, which is how the manager can kill the tween
// along with the object. The other transform starters do the same.
Tween Tween::Move(Transform& transform, Vec3 endPosition, float duration) {
  auto a = Access(transform, ReadPosition, WritePosition);
  return TweenManager::Get().NewValue(ValueMode::Lerp, std::move(a.get), std::move(a.set), Pack(endPosition), duration,
                                      a.owner);
}

Tween Tween::LocalMove(Transform& transform, Vec3 endLocalPosition, float duration) {
  auto a = Access(transform, ReadLocalPosition, WriteLocalPosition);
  return TweenManager::Get().NewValue(ValueMode::Lerp, std::move(a.get), std::move(a.set), Pack(endLocalPosition),
                                      duration, a.owner);
}

Tween Tween::Scale(Transform& transform, Vec3 endLocalScale, float duration) {
  auto a = Access(transform, ReadScale, WriteScale);
  return TweenManager::Get().NewValue(ValueMode::Lerp, std::move(a.get), std::move(a.set), Pack(endLocalScale),
                                      duration, a.owner);
}

Tween Tween::Scale(Transform& transform, float endUniformScale, float duration) {
  return Scale(transform, Vec3{endUniformScale, endUniformScale, endUniformScale}, duration);
}

// Goes from one orientation to the other with Slerp, so extra whole turns cannot be expressed; the
// overload taking Euler angles can do that.
Tween Tween::Rotate(Transform& transform, Quat endRotation, float duration) {
  auto a = Access(transform, ReadRotation, WriteRotation);
  return TweenManager::Get().NewValue(ValueMode::Slerp, std::move(a.get), std::move(a.set),
                                      Pack(endRotation.Normalized()), duration, a.owner);
}

// Starts from the angles EulerAngles reports, which may be a different set of numbers than was
// last written for the same orientation.
Tween Tween::Rotate(Transform& transform, Vec3 endEulerDegrees, float duration) {
  auto a = Access(transform, ReadEuler, WriteEuler);
  return TweenManager::Get().NewValue(ValueMode::Lerp, std::move(a.get), std::move(a.set), Pack(endEulerDegrees),
                                      duration, a.owner);
}

Tween Tween::LocalRotate(Transform& transform, Quat endLocalRotation, float duration) {
  auto a = Access(transform, ReadLocalRotation, WriteLocalRotation);
  return TweenManager::Get().NewValue(ValueMode::Slerp, std::move(a.get), std::move(a.set),
                                      Pack(endLocalRotation.Normalized()), duration, a.owner);
}

Tween Tween::LocalRotate(Transform& transform, Vec3 endLocalEulerDegrees, float duration) {
  auto a = Access(transform, ReadLocalEuler, WriteLocalEuler);
  return TweenManager::Get().NewValue(ValueMode::Lerp, std::move(a.get), std::move(a.set), Pack(endLocalEulerDegrees),
                                      duration, a.owner);
}

Tween Tween::PunchScale(Transform& transform, Vec3 punch, float duration, int vibrato, float elasticity) {
  auto a = Access(transform, ReadScale, WriteScale);
  return TweenManager::Get().NewPunch(std::move(a.get), std::move(a.set), Pack(punch), duration, vibrato, elasticity,
                                      a.owner);
}

// Works on the local position, unlike Move, so the punch is measured in the parent's space.
Tween Tween::PunchPosition(Transform& transform, Vec3 punch, float duration, int vibrato, float elasticity) {
  auto a = Access(transform, ReadLocalPosition, WriteLocalPosition);
  return TweenManager::Get().NewPunch(std::move(a.get), std::move(a.set), Pack(punch), duration, vibrato, elasticity,
                                      a.owner);
}

// Does not use Access, whose functions carry Vec4, but follows the same pattern: a weak owner,
// zeros when it is gone, no write after that.
Tween Tween::Path(Transform& transform, std::vector<Vec3> points, float duration, bool closed, int resolution) {
  Ref<GameObject> owner(&transform.GetGameObject());
  auto get = [owner] {
    GameObject* o = owner.Get();
    return o ? o->GetTransform().Position() : Vec3{};
  };
  auto set = [owner](Vec3 p) {
    if (GameObject* o = owner.Get()) o->GetTransform().SetPosition(p);
  };
  return TweenManager::Get().NewPath(std::move(get), std::move(set), std::move(points), duration, closed, resolution,
                                     owner);
}

Tween Tween::LocalPath(Transform& transform, std::vector<Vec3> points, float duration, bool closed, int resolution) {
  Ref<GameObject> owner(&transform.GetGameObject());
  auto get = [owner] {
    GameObject* o = owner.Get();
    return o ? o->GetTransform().LocalPosition() : Vec3{};
  };
  auto set = [owner](Vec3 p) {
    if (GameObject* o = owner.Get()) o->GetTransform().SetLocalPosition(p);
  };
  return TweenManager::Get().NewPath(std::move(get), std::move(set), std::move(points), duration, closed, resolution,
                                     owner);
}

// ---- sequences --------------------------------------------------------------------------------

Sequence Sequence::Create() { return TweenManager::Get().NewSequence(); }

// Shared by Append, Join and Insert; `what` names the caller in the warnings. A refusal leaves
// both the sequence and the tween as they were. A sequence already nested in another is refused by
// LiveForTiming, so it must be filled before it is added.
Sequence& Sequence::Add(double at, const TweenHandle& tween, const char* what) {
  TweenCore* seq = LiveForTiming(what);
  if (!seq) return *this;
  if (seq->started || seq->delayDone) {
    Log::Warningf("sequence {} refused: the sequence has already started playing", what);
    return *this;
  }
  TweenCore* child = tween.Live();
  if (!child) {
    Log::Warningf("sequence {} refused: the tween is no longer active", what);
    return *this;
  }
  if (child->parent) {
    Log::Warningf("sequence {} refused: the tween already belongs to a sequence", what);
    return *this;
  }
  // Climbs from this sequence to the outermost one. Without the check the parent links could form
  // a ring, and loops that follow them, such as the one in IsPlaying, would not end.
  for (TweenCore* s = seq; s; s = s->parent)
    if (s == child) {
      Log::Warningf("sequence {} refused: a sequence cannot hold itself", what);
      return *this;
    }
  // Even a partly elapsed delay counts as started, since the sequence has to drive the child's
  // time from the very beginning.
  if (child->started || child->delayDone || child->delayElapsed > 0) {
    Log::Warningf("sequence {} refused: the tween has already started playing", what);
    return *this;
  }
  // An endless child has no finite length to add to the sequence, so the count is cut to 1 before
  // FullLength is asked for.
  if (child->loops < 0) {
    Log::Warningf("sequence {}: a tween with endless loops plays once inside a sequence", what);
    child->loops = 1;
  }
  // From here on LiveForTiming refuses changes to the child's delay, loops and pausing.
  child->parent = seq;
  at = std::max(0.0, at);
  SequenceEntry entry;
  entry.tween = child;
  entry.start = at;
  entry.length = child->FullLength();
  // upper_bound finds the place after entries with an equal start, so the list stays sorted and
  // tweens that start together keep the order they were added in.
  auto pos = std::upper_bound(seq->entries.begin(), seq->entries.end(), at,
                              [](double t, const SequenceEntry& e) { return t < e.start; });
  seq->entries.insert(pos, std::move(entry));
  seq->lastAddedStart = at;
  // The duration grows only when the child ends later than everything so far. After a child of
  // length 2 at 0, joining one of length 3 gives 3, and the next Append starts there.
  seq->duration = std::max(seq->duration, at + child->FullLength());
  return *this;
}

// Same placing rules as Add, but a callback takes no time: it extends the sequence only up to its
// own start.
Sequence& Sequence::AddCallback(double at, std::function<void()> fn, const char* what) {
  TweenCore* seq = LiveForTiming(what);
  if (!seq) return *this;
  if (seq->started || seq->delayDone) {
    Log::Warningf("sequence {} refused: the sequence has already started playing", what);
    return *this;
  }
  at = std::max(0.0, at);
  SequenceEntry entry;
  entry.callback = std::move(fn);
  entry.start = at;
  auto pos = std::upper_bound(seq->entries.begin(), seq->entries.end(), at,
                              [](double t, const SequenceEntry& e) { return t < e.start; });
  seq->entries.insert(pos, std::move(entry));
  // A callback counts as the last thing added, so a Join after it starts at the callback's time.
  seq->lastAddedStart = at;
  seq->duration = std::max(seq->duration, at);
  return *this;
}

// Live is enough here, because it is only needed to read the duration; Add makes the timing check
// and logs any refusal under this name.
Sequence& Sequence::Append(const TweenHandle& tween) {
  TweenCore* seq = Live();
  return seq ? Add(seq->duration, tween, "Append") : *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
  TweenCore* seq = Live();
  return seq ? Add(seq->lastAddedStart, tween, "Join") : *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenHandle& tween) { return Add(atSeconds, tween, "Insert"); }

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  TweenCore* seq = Live();
  return seq ? AddCallback(seq->duration, std::move(fn), "AppendCallback") : *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  return AddCallback(atSeconds, std::move(fn), "InsertCallback");
}

// Adds no entry, it only moves the end. With a duration of 2, an interval of 0.5 makes the next
// Append start at 2.5, while Join still lines up with the last thing added.
Sequence& Sequence::AppendInterval(float seconds) {
  TweenCore* seq = LiveForTiming("AppendInterval");
  if (seq && !seq->started) seq->duration += std::max(0.0f, seconds);
  return *this;
}

// Shifts every entry by the same amount, so their order holds. lastAddedStart has to move along,
// or a following Join would start too early by the length of the interval.
Sequence& Sequence::PrependInterval(float seconds) {
  TweenCore* seq = LiveForTiming("PrependInterval");
  if (!seq || seq->started) return *this;
  double s = std::max(0.0f, seconds);
  for (SequenceEntry& e : seq->entries) e.start += s;
  seq->lastAddedStart += s;
  seq->duration += s;
  return *this;
}

}  // namespace Ember
