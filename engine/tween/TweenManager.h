#pragma once
// The engine's tween player: owns every tween and sequence, advances them in the Tweens stage of
// each frame (engine.GetModule<TweenManager>()), and finds them by target.
//
// Callbacks may start, kill or complete any tween, the one calling back included: the frame walks
// its list by index, tweens started inside it move from the next frame, and ended records go back
// to the pool only after the walk. A steady frame of running tweens allocates nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTarget.h"

namespace Ember {

namespace TweenDetail {
struct SequenceEntry;
enum class Kind : std::uint8_t;
enum class ValueMode : std::uint8_t;
}  // namespace TweenDetail

class TweenManager : public EngineModule {
 public:
  explicit TweenManager(Engine& engine);
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The running engine's manager, for the starters in Tween.h.
  static TweenManager& Get();

  // Operations by target count top-level tweens and sequences whose target matches, and return
  // how many they touched. Killing by target also stops the tweens with that target inside
  // sequences (the sequence plays on without them); a none target matches nothing.
  int Kill(const TweenTarget& target, bool complete = false);
  int KillAll(bool complete = false);
  // Jumps to the end and runs OnComplete once each (tweens started by those callbacks are left).
  int Complete(const TweenTarget& target);
  int CompleteAll();
  int Pause(const TweenTarget& target);
  int Play(const TweenTarget& target);
  int PauseAll();
  int PlayAll();
  // Any live tween with this target, nested ones included; with `playing`, only unpaused ones.
  bool IsTweening(const TweenTarget& target, bool playing = false) const;

  // What Ease::Unset stands for in tweens started from now on.
  Ease DefaultEase() const { return defaultEase_; }
  void SetDefaultEase(Ease ease);

  // For tests and benchmarks.
  int ActiveCount() const;                                               // live top-level tweens and sequences
  int PlayingCount() const;                                              // of those, the unpaused ones
  int RecordCount() const { return static_cast<int>(records_.size()); }  // pooled records made
  int FreeRecordCount() const { return static_cast<int>(free_.size()); }

 private:
  friend class TweenHandle;
  friend class Tween;
  friend class Sequence;
  using Core = TweenDetail::TweenCore;

  // The starters in Tween.h end here.
  Tween NewValue(TweenDetail::ValueMode mode, std::function<Vec4()> get, std::function<void(const Vec4&)> set, Vec4 end,
                 float duration, TweenTarget target);
  Tween NewPunch(std::function<Vec4()> get, std::function<void(const Vec4&)> set, Vec4 punch, float duration,
                 int vibrato, float elasticity, TweenTarget target);
  Tween NewText(std::function<std::string()> get, std::function<void(const std::string&)> set, std::string endText,
                float duration, bool richText, TweenTarget target);
  Tween NewPath(std::function<Vec3()> get, std::function<void(Vec3)> set, std::vector<Vec3> points, float duration,
                bool closed, int resolution, TweenTarget target);
  Sequence NewSequence();

  Core& Acquire(TweenDetail::Kind kind, float duration);
  void Release(Core& c);
  void Update();
  void Compact();

  void Advance(Core& c, double dt);
  void Startup(Core& c);
  void Resolve(Core& c);     // start and end values from the captured value and the options
  void ApplyStart(Core& c);  // writes the start value (From)
  // Puts the playhead at `position` (loops included), renders and runs the loop callbacks;
  // `toEnd` lands on the end of the last loop (or the current one when endless). True at the end.
  bool Goto(Core& c, double position, bool toEnd);
  void Render(Core& c, long long loop, double within);
  void RenderValue(Core& c, float progress, long long increments);
  void RenderText(Core& c, float progress);
  float Progress(const Core& c, float t) const;

  void MoveSequence(Core& sequence, double playhead);
  // Places the nested tweens of entries [begin, end) at timeline time `at`; false once the
  // sequence ended in one of their callbacks.
  bool MoveNested(Core& sequence, double at, std::size_t begin, std::size_t end, bool forward);
  void PlaceEntry(Core& sequence, TweenDetail::SequenceEntry& entry, double local);
  void RewindSequence(Core& sequence);

  void ForceComplete(Core& c);
  void Finish(Core& c);  // OnComplete, then killed
  void KillCore(Core& c);
  // Runs a callback of `c` (which may replace or end it) and says whether `c` is still live.
  bool Fire(Core& c, std::function<void()>& fn);

  template <typename Fn>
  int ForEachTopLevel(const TweenTarget* target, Fn&& fn);
  void KillNestedByTarget(Core& sequence, const TweenTarget& target, int& count);

  Engine& engine_;
  std::shared_ptr<LifeToken> life_;  // handles check it, so one that outlives the engine is inert
  std::vector<std::unique_ptr<Core>> records_;
  std::vector<Core*> free_;
  std::vector<Core*> active_;  // top level, in starting order; ended and nested ones leave after the walk
  Ease defaultEase_ = kDefaultEase;
  int systemId_ = 0;
};

}  // namespace Ember
