#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TextReveal.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenMath.h"

namespace Ember {

using TweenDetail::Kind;
using TweenDetail::SequenceEntry;
using TweenDetail::State;
using TweenDetail::ValueMode;

namespace {

// Shorter loops than this count as instant: they would otherwise spin through millions of loop
// ends in one frame.
constexpr double kMinDuration = 1e-6;
// A frame that crosses more loop ends than this runs the callbacks of the last ones only.
constexpr long long kMaxLoopEndsPerStep = 1000;

}  // namespace

TweenManager::TweenManager(Engine& engine) : engine_(engine), life_(std::make_shared<LifeToken>()) {
  systemId_ = engine_.AddSystem(FrameStage::Tweens, "Tweens", [this] { Update(); });
}

TweenManager::~TweenManager() {
  life_->alive = false;
  engine_.RemoveSystem(systemId_);
}

TweenManager& TweenManager::Get() {
  Engine* engine = Engine::Current();
  assert(engine && "tweens need a running engine");
  return engine->GetModule<TweenManager>();
}

void TweenManager::SetDefaultEase(Ease ease) {
  if (!EaseFromNumber(static_cast<int>(ease))) {
    Log::Warningf("tween default ease {} is not an ease number (0 to {}); keeping {}", static_cast<int>(ease),
                  kEaseCount - 1, EaseName(defaultEase_));
    return;
  }
  defaultEase_ = ease == Ease::Unset ? kDefaultEase : ease;
}

// ---- records ----------------------------------------------------------------------------------

TweenManager::Core& TweenManager::Acquire(Kind kind, float duration) {
  Core* c;
  if (free_.empty()) {
    records_.push_back(std::make_unique<Core>());
    c = records_.back().get();
    free_.reserve(records_.capacity());  // returning every record later never grows the free list
  } else {
    c = free_.back();
    free_.pop_back();
  }
  c->state = State::Alive;
  c->kind = kind;
  // A typewriter, a path at constant speed and a punch's even swings all want linear time.
  c->ease = kind == Kind::Value ? defaultEase_ : Ease::Linear;
  if (duration < 0 || !std::isfinite(duration)) {
    Log::Warningf("tween duration {} is not a length of time; using 0", duration);
    duration = 0;
  }
  c->duration = duration;
  active_.push_back(c);
  return *c;
}

Tween TweenManager::NewValue(ValueMode mode, std::function<Vec4()> get, std::function<void(const Vec4&)> set, Vec4 end,
                             float duration, TweenTarget target) {
  Core& c = Acquire(Kind::Value, duration);
  c.mode = mode;
  c.get = std::move(get);
  c.set = std::move(set);
  c.rawEnd = end;
  c.target = std::move(target);
  return Tween(*this, c);
}

Tween TweenManager::NewPunch(std::function<Vec4()> get, std::function<void(const Vec4&)> set, Vec4 punch,
                             float duration, int vibrato, float elasticity, TweenTarget target) {
  Tween t = NewValue(ValueMode::Punch, std::move(get), std::move(set), punch, duration, std::move(target));
  Core& c = *t.core_;
  c.ease = Ease::Linear;
  c.vibrato = std::max(1, vibrato);
  c.elasticity = Clamp01(elasticity);
  return t;
}

Tween TweenManager::NewText(std::function<std::string()> get, std::function<void(const std::string&)> set,
                            std::string endText, float duration, bool richText, TweenTarget target) {
  Core& c = Acquire(Kind::Text, duration);
  c.getText = std::move(get);
  c.setText = std::move(set);
  c.rawEndText = std::move(endText);
  c.richText = richText;
  c.target = std::move(target);
  return Tween(*this, c);
}

Tween TweenManager::NewPath(std::function<Vec3()> get, std::function<void(Vec3)> set, std::vector<Vec3> points,
                            float duration, bool closed, int resolution, TweenTarget target) {
  if (points.empty()) Log::Warning("path tween has no points; it only waits out its time");
  if (resolution < 1) {
    Log::Warningf("path tween resolution {} is below 1; using 10", resolution);
    resolution = 10;
  }
  Core& c = Acquire(Kind::Path, duration);
  c.getPoint = std::move(get);
  c.setPoint = std::move(set);
  c.rawPoints = std::move(points);
  c.pathClosed = closed;
  c.pathResolution = resolution;
  c.target = std::move(target);
  return Tween(*this, c);
}

Sequence TweenManager::NewSequence() {
  Core& c = Acquire(Kind::Sequence, 0);
  return Sequence(*this, c);
}

void TweenManager::Release(Core& c) {
  for (SequenceEntry& e : c.entries)
    if (e.tween) Release(*e.tween);
  // Field by field rather than assigning a fresh record, so strings and vectors keep their storage.
  ++c.generation;
  c.state = State::Free;
  c.kind = Kind::Value;
  c.parent = nullptr;
  c.target = {};
  c.delay = c.delayElapsed = c.duration = c.position = 0;
  c.loops = 1;
  c.loopIndex = 0;
  c.loopType = LoopType::Restart;
  c.realTime = c.delayDone = c.started = c.atEnd = c.relative = c.from = c.captured = false;
  c.playing = true;
  c.ease = kDefaultEase;
  c.easeParams = {};
  c.curve = nullptr;
  c.onStart = c.onUpdate = c.onStepComplete = c.onComplete = c.onKill = nullptr;
  c.mode = ValueMode::Lerp;
  c.get = nullptr;
  c.set = nullptr;
  c.rawEnd = c.capture = c.startValue = c.endValue = {};
  c.vibrato = 10;
  c.elasticity = 1;
  c.getText = nullptr;
  c.setText = nullptr;
  c.rawEndText.clear();
  c.capturedText.clear();
  c.startText.clear();
  c.endText.clear();
  c.shown.clear();
  c.revealFrom = c.revealTotal = 0;
  c.lastRevealed = -1;
  c.richText = true;
  c.getPoint = nullptr;
  c.setPoint = nullptr;
  c.rawPoints.clear();
  c.scratchPoints.clear();
  c.pathClosed = true;
  c.pathResolution = 10;
  c.path.Clear();
  c.entries.clear();
  c.lastAddedStart = 0;
  c.playhead = -1;
  free_.push_back(&c);
}

// ---- the frame --------------------------------------------------------------------------------

void TweenManager::Update() {
  const Time& time = engine_.GetTime();
  double scaled = time.DeltaTime();
  double real = time.UnscaledDeltaTime();
  // Tweens started by callbacks during the walk land past `count` and move from the next frame.
  std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Core& c = *active_[i];
    if (c.state != State::Alive || c.parent) continue;
    if (!c.target.IsAlive()) {
      KillCore(c);
      continue;
    }
    if (c.playing) Advance(c, c.realTime ? real : scaled);
  }
  Compact();
}

void TweenManager::Compact() {
  std::size_t kept = 0;
  for (Core* c : active_) {
    if (c->parent) continue;  // its sequence holds it now
    // Released just now with the sequence that held it (it was listed after the sequence, so
    // its parent link was already cleared): back in the pool, not a tween of ours any more.
    if (c->state == State::Free) continue;
    if (c->state == State::Dead) {
      Release(*c);
      continue;
    }
    active_[kept++] = c;
  }
  active_.resize(kept);
}

void TweenManager::Advance(Core& c, double dt) {
  if (!c.delayDone) {
    c.delayElapsed += dt;
    if (c.delayElapsed < c.delay) return;
    dt = c.delayElapsed - c.delay;  // the part of this frame after the delay
    c.delayDone = true;
  }
  if (!c.started) {
    Startup(c);
    if (c.state != State::Alive) return;
  }
  bool done = Goto(c, c.position + dt, false);
  if (done && c.state == State::Alive) Finish(c);
}

void TweenManager::Startup(Core& c) {
  switch (c.kind) {
    case Kind::Value:
      if (!c.captured) {
        c.capture = c.get();
        c.captured = true;
      }
      Resolve(c);
      break;
    case Kind::Text:
      if (!c.captured) {
        c.capturedText = c.getText();
        c.captured = true;
      }
      Resolve(c);
      break;
    case Kind::Path:
      if (c.relative) {
        Vec3 origin = c.getPoint();
        c.scratchPoints.clear();
        for (const Vec3& p : c.rawPoints) c.scratchPoints.push_back(origin + p);
        c.path.Build(c.scratchPoints, c.pathClosed, c.pathResolution);
      } else {
        c.path.Build(c.rawPoints, c.pathClosed, c.pathResolution);
      }
      break;
    case Kind::Sequence:
      break;  // nested tweens start when the playhead reaches them
  }
  c.started = true;
  Fire(c, c.onStart);
}

void TweenManager::Resolve(Core& c) {
  if (c.kind == Kind::Text) {
    // Non-relative: the end text types over the start text. Relative: it types after it.
    c.startText.assign(c.capturedText);
    c.endText.assign(c.relative ? c.capturedText : std::string_view{});
    c.endText.append(c.rawEndText);
    if (c.from) std::swap(c.startText, c.endText);
    c.revealFrom = c.relative && !c.from ? CountVisibleCharacters(c.startText, c.richText) : 0;
    c.revealTotal = CountVisibleCharacters(c.endText, c.richText);
    c.lastRevealed = -1;
    return;
  }
  c.startValue = c.capture;
  switch (c.mode) {
    case ValueMode::Lerp:
      c.endValue = c.relative ? TweenMath::Add(c.capture, c.rawEnd) : c.rawEnd;
      break;
    case ValueMode::Slerp:
      c.endValue = c.relative
                       ? TweenMath::QuatToVec4(TweenMath::Vec4ToQuat(c.capture) * TweenMath::Vec4ToQuat(c.rawEnd))
                       : c.rawEnd;
      break;
    case ValueMode::Punch:
      c.endValue = c.capture;
      return;  // a punch always returns to where it started
  }
  if (c.from) std::swap(c.startValue, c.endValue);
}

void TweenManager::ApplyStart(Core& c) {
  if (c.kind == Kind::Text) {
    c.shown = c.startText;
    c.setText(c.shown);
  } else if (c.kind == Kind::Value) {
    c.set(c.startValue);
  }
}

// ---- playback ---------------------------------------------------------------------------------

bool TweenManager::Goto(Core& c, double position, bool toEnd) {
  const double d = c.duration;
  const bool endless = c.loops < 0;
  long long loop;
  double within;
  bool done = false;
  if (d < kMinDuration || toEnd || (!endless && position >= d * c.loops)) {
    done = true;
    if (endless) {
      loop = d < kMinDuration ? c.loopIndex : std::max<long long>(c.loopIndex, static_cast<long long>(position / d));
    } else {
      loop = c.loops - 1;
    }
    within = d;
    c.position = d * static_cast<double>(loop + 1);
  } else {
    loop = static_cast<long long>(std::floor(position / d));
    within = position - static_cast<double>(loop) * d;
    c.position = position;
  }

  // Loop ends crossed on the way: each gets its OnStepComplete, and a sequence plays out the
  // rest of the loop (its callbacks included) before it turns or starts over.
  if (loop > c.loopIndex) {
    long long first = std::max<long long>(c.loopIndex, loop - kMaxLoopEndsPerStep);
    for (long long l = first; l < loop; ++l) {
      if (c.kind == Kind::Sequence) {
        bool backwards = c.loopType == LoopType::Yoyo && (l % 2 == 1);
        MoveSequence(c, backwards ? 0 : d);
        if (!c.IsLive()) return false;
      }
      c.loopIndex = l + 1;
      if (!Fire(c, c.onStepComplete)) return false;
      if (c.kind == Kind::Sequence && c.loopType != LoopType::Yoyo) RewindSequence(c);
    }
  }
  c.loopIndex = loop;

  Render(c, c.loopIndex, within);
  if (!c.IsLive()) return false;
  if (!Fire(c, c.onUpdate)) return false;
  if (done && !Fire(c, c.onStepComplete)) return false;
  return done;
}

void TweenManager::Render(Core& c, long long loop, double within) {
  // A callback of this frame (a start, a loop end, another tween's) may have destroyed the
  // target since the walk checked it: end the tween rather than write into a dead object.
  if (!c.target.IsAlive()) {
    KillCore(c);
    return;
  }
  const double d = c.duration;
  bool backwards = c.loopType == LoopType::Yoyo && (loop % 2 == 1);
  if (c.kind == Kind::Sequence) {
    MoveSequence(c, backwards ? d - within : within);
    return;
  }
  float t = d < kMinDuration ? 1.0f : static_cast<float>(within / d);
  if (backwards) t = 1 - t;
  float progress = Progress(c, t);
  switch (c.kind) {
    case Kind::Value:
      RenderValue(c, progress, c.loopType == LoopType::Incremental ? loop : 0);
      break;
    case Kind::Text:
      RenderText(c, progress);
      break;
    case Kind::Path:
      if (!c.path.Empty()) c.setPoint(c.path.PointAtFraction(progress));
      break;
    case Kind::Sequence:
      break;
  }
}

float TweenManager::Progress(const Core& c, float t) const {
  return c.curve ? c.curve(t) : EvaluateEase(c.ease, t, c.easeParams);
}

void TweenManager::RenderValue(Core& c, float progress, long long increments) {
  using namespace TweenMath;
  switch (c.mode) {
    case ValueMode::Lerp: {
      // Weighted this way the ends come out exactly: progress 1 gives the end value to the bit.
      Vec4 v = Add(Scale(c.startValue, 1 - progress), Scale(c.endValue, progress));
      if (increments > 0) v = Add(v, Scale(Sub(c.endValue, c.startValue), static_cast<float>(increments)));
      c.set(v);
      break;
    }
    case ValueMode::Slerp: {
      Quat a = Vec4ToQuat(c.startValue);
      Quat b = Vec4ToQuat(c.endValue);
      Quat q = Slerp(a, b, progress);
      if (increments > 0) q = (Power(b * a.Inverse(), static_cast<float>(increments)) * q).Normalized();
      c.set(QuatToVec4(q));
      break;
    }
    case ValueMode::Punch:
      c.set(Add(c.startValue, Scale(c.rawEnd, PunchWave(progress, c.vibrato, c.elasticity))));
      break;
  }
}

void TweenManager::RenderText(Core& c, float progress) {
  int span = c.revealTotal - c.revealFrom;
  int shown = c.revealFrom + static_cast<int>(std::lround(static_cast<double>(span) * progress));
  shown = std::clamp(shown, 0, c.revealTotal);
  if (shown == c.lastRevealed) return;
  c.lastRevealed = shown;
  c.shown.clear();
  if (shown >= c.revealTotal) {
    c.shown.append(c.endText);
  } else if (c.relative && !c.from) {
    AppendVisiblePrefix(c.endText, shown, c.shown, c.richText);
  } else if (shown == 0) {
    c.shown.append(c.startText);
  } else {
    AppendVisiblePrefix(c.endText, shown, c.shown, c.richText);
    AppendWithoutVisiblePrefix(c.startText, shown, c.shown, c.richText);
  }
  c.setText(c.shown);
}

// ---- sequences --------------------------------------------------------------------------------

// Callbacks split the move: the nested tweens are brought up to each callback's time before it
// runs, so one long step (or Complete) runs everything in the order the timeline shows it.
void TweenManager::MoveSequence(Core& seq, double playhead) {
  double previous = seq.playhead;
  if (playhead == previous) return;
  // Entries cannot be added once a sequence plays, so indexes into them stay valid across callbacks.
  const std::size_t n = seq.entries.size();
  if (playhead > previous) {
    for (std::size_t k = 0; k < n; ++k) {
      SequenceEntry& e = seq.entries[k];
      if (e.start > playhead) break;
      if (e.tween || e.start <= previous) continue;
      if (!MoveNested(seq, e.start, 0, k, true)) return;  // the ones before it in the list
      seq.playhead = e.start;
      if (!Fire(seq, e.callback)) return;
    }
  } else {
    for (std::size_t k = n; k-- > 0;) {
      SequenceEntry& e = seq.entries[k];
      if (e.start < playhead) break;
      if (e.tween || e.start >= previous) continue;
      if (!MoveNested(seq, e.start, k + 1, n, false)) return;  // the ones after it in the list
      seq.playhead = e.start;
      if (!Fire(seq, e.callback)) return;
    }
  }
  seq.playhead = playhead;
  MoveNested(seq, playhead, 0, n, playhead > previous);
}

bool TweenManager::MoveNested(Core& seq, double at, std::size_t begin, std::size_t end, bool forward) {
  if (forward) {
    for (std::size_t i = begin; i < end; ++i) {
      SequenceEntry& e = seq.entries[i];
      if (e.start > at) break;
      if (!e.tween) continue;
      double local = std::min(at - e.start, e.length);
      if (local != e.local) {
        PlaceEntry(seq, e, local);
        if (!seq.IsLive()) return false;
      }
    }
  } else {
    // Backwards in reverse order, so the earliest tween of a property writes last.
    for (std::size_t i = end; i-- > begin;) {
      SequenceEntry& e = seq.entries[i];
      if (!e.tween || e.local < 0) continue;  // not reached yet
      double local = std::clamp(at - e.start, 0.0, e.length);
      if (local != e.local) {
        PlaceEntry(seq, e, local);
        if (!seq.IsLive()) return false;
      }
    }
  }
  return true;
}

void TweenManager::PlaceEntry(Core& seq, SequenceEntry& e, double local) {
  Core& c = *e.tween;
  e.local = local;
  if (!c.IsLive()) return;  // killed on its own: the sequence plays on without it
  if (!c.target.IsAlive()) {
    KillCore(c);
    return;
  }
  if (local < c.delay) {
    if (c.started) Goto(c, 0, false);  // back into its delay: it shows its start
    c.atEnd = false;
    return;
  }
  if (!c.started) {
    Startup(c);
    if (!c.IsLive() || !seq.IsLive()) return;
  }
  bool done = Goto(c, local - c.delay, false);
  if (!c.IsLive()) return;
  if (!done) {
    c.atEnd = false;
  } else if (!c.atEnd) {
    c.atEnd = true;
    Fire(c, c.onComplete);
  }
}

void TweenManager::RewindSequence(Core& seq) {
  for (std::size_t i = seq.entries.size(); i-- > 0;) {
    SequenceEntry& e = seq.entries[i];
    if (e.tween && e.local >= 0) {
      Core& c = *e.tween;
      if (c.IsLive() && c.started && c.target.IsAlive()) {
        if (c.kind == Kind::Sequence) {
          RewindSequence(c);
        } else {
          Render(c, 0, 0);
        }
      }
      c.position = 0;
      c.loopIndex = 0;
      c.atEnd = false;
    }
    e.local = -1;
  }
  seq.playhead = -1;
}

// ---- ending -----------------------------------------------------------------------------------

void TweenManager::ForceComplete(Core& c) {
  if (c.state != State::Alive || c.parent) return;
  if (!c.target.IsAlive()) {
    KillCore(c);
    return;
  }
  c.delayDone = true;
  if (!c.started) {
    Startup(c);
    if (c.state != State::Alive) return;
  }
  Goto(c, c.position, true);
  if (c.state == State::Alive) Finish(c);
}

void TweenManager::Finish(Core& c) {
  c.state = State::Completing;
  Fire(c, c.onComplete);
  KillCore(c);
}

void TweenManager::KillCore(Core& c) {
  if (!c.IsLive()) return;
  c.state = State::Dead;
  for (SequenceEntry& e : c.entries)
    if (e.tween) KillCore(*e.tween);
  Fire(c, c.onKill);
}

bool TweenManager::Fire(Core& c, std::function<void()>& fn) {
  if (fn) {
    // Called from a local, so a callback that replaces its own slot does not destroy the code
    // that is running; it goes back unless it was replaced.
    std::function<void()> running = std::move(fn);
    fn = nullptr;
    running();
    if (!fn) fn = std::move(running);
  }
  return c.IsLive();
}

// ---- by target --------------------------------------------------------------------------------

template <typename Fn>
int TweenManager::ForEachTopLevel(const TweenTarget* target, Fn&& fn) {
  if (target && target->IsNone()) return 0;
  int count = 0;
  // Walk by index over the tweens that exist now: the callbacks may start new ones.
  std::size_t n = active_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Core& c = *active_[i];
    if (c.state != State::Alive || c.parent) continue;
    if (target && !(c.target == *target)) continue;
    fn(c);
    ++count;
  }
  return count;
}

void TweenManager::KillNestedByTarget(Core& seq, const TweenTarget& target, int& count) {
  for (SequenceEntry& e : seq.entries) {
    if (!e.tween || !e.tween->IsLive()) continue;
    if (e.tween->target == target) {
      KillCore(*e.tween);
      ++count;
    } else if (e.tween->kind == Kind::Sequence) {
      KillNestedByTarget(*e.tween, target, count);
    }
  }
}

int TweenManager::Kill(const TweenTarget& target, bool complete) {
  if (target.IsNone()) return 0;
  if (complete) return Complete(target);
  int count = ForEachTopLevel(&target, [this](Core& c) { KillCore(c); });
  std::size_t n = active_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Core& c = *active_[i];
    if (c.kind == Kind::Sequence && c.state == State::Alive && !c.parent) KillNestedByTarget(c, target, count);
  }
  return count;
}

int TweenManager::KillAll(bool complete) {
  if (complete) return CompleteAll();
  return ForEachTopLevel(nullptr, [this](Core& c) { KillCore(c); });
}

int TweenManager::Complete(const TweenTarget& target) {
  return ForEachTopLevel(&target, [this](Core& c) { ForceComplete(c); });
}

int TweenManager::CompleteAll() {
  return ForEachTopLevel(nullptr, [this](Core& c) { ForceComplete(c); });
}

int TweenManager::Pause(const TweenTarget& target) {
  return ForEachTopLevel(&target, [](Core& c) { c.playing = false; });
}
int TweenManager::Play(const TweenTarget& target) {
  return ForEachTopLevel(&target, [](Core& c) { c.playing = true; });
}
int TweenManager::PauseAll() {
  return ForEachTopLevel(nullptr, [](Core& c) { c.playing = false; });
}
int TweenManager::PlayAll() {
  return ForEachTopLevel(nullptr, [](Core& c) { c.playing = true; });
}

namespace {
bool AnyWithTarget(const TweenDetail::TweenCore& c, const TweenTarget& target) {
  if (!c.IsLive()) return false;
  if (c.target == target && c.target.IsAlive()) return true;
  for (const SequenceEntry& e : c.entries)
    if (e.tween && AnyWithTarget(*e.tween, target)) return true;
  return false;
}
}  // namespace

bool TweenManager::IsTweening(const TweenTarget& target, bool playing) const {
  if (target.IsNone()) return false;
  for (const Core* c : active_) {
    if (c->parent || !c->IsLive() || (playing && !c->playing)) continue;
    if (AnyWithTarget(*c, target)) return true;
  }
  return false;
}

int TweenManager::ActiveCount() const {
  return static_cast<int>(
      std::count_if(active_.begin(), active_.end(), [](const Core* c) { return !c->parent && c->IsLive(); }));
}

int TweenManager::PlayingCount() const {
  return static_cast<int>(std::count_if(active_.begin(), active_.end(), [](const Core* c) {
    return !c->parent && c->state == State::Alive && c->playing;
  }));
}

}  // namespace Ember
