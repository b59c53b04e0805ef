#pragma once
// The tween manager's record of one tween or sequence. Internal to engine/tween: game code holds
// handles (Tween.h). Records are pooled and reused, so their strings and vectors keep their
// storage between uses.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTarget.h"

namespace Ember::TweenDetail {

enum class Kind : std::uint8_t { Value, Text, Path, Sequence };
// How a value tween turns progress into a value.
enum class ValueMode : std::uint8_t { Lerp, Slerp, Punch };
enum class State : std::uint8_t {
  Free,        // in the pool
  Alive,       // playing or waiting
  Completing,  // inside its completion callbacks
  Dead,        // ended; back to the pool at the end of the manager's update
};

struct TweenCore;

// One slot of a sequence's timeline: a nested tween or a callback.
struct SequenceEntry {
  TweenCore* tween = nullptr;  // null: a callback
  std::function<void()> callback;
  double start = 0;
  double length = 0;  // the nested tween's delay plus all its loops
  double local = -1;  // where its playhead was last put; below 0: not reached
};

struct TweenCore {
  std::uint32_t generation = 1;  // bumped on every return to the pool, so old handles miss
  State state = State::Free;
  Kind kind = Kind::Value;
  TweenCore* parent = nullptr;  // the sequence that owns it

  TweenTarget target;

  // Timing.
  double delay = 0;
  double delayElapsed = 0;
  double duration = 0;      // one loop; for a sequence the length of its timeline
  double position = 0;      // played since the delay, loops included
  int loops = 1;            // -1: endless
  long long loopIndex = 0;  // the loop the playhead is in
  LoopType loopType = LoopType::Restart;
  bool realTime = false;
  bool playing = true;
  bool delayDone = false;
  bool started = false;  // start values read and OnStart run
  bool atEnd = false;    // nested: sitting at its end, so OnComplete ran for this pass
  bool relative = false;
  bool from = false;
  bool captured = false;  // the start value was read early (by From)

  // Easing.
  Ease ease = kDefaultEase;
  EaseParams easeParams;
  EaseFunction curve;  // when set, replaces `ease`

  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // Value tweens: float, Vec2, Vec3 and Color travel as the first 1 to 4 floats of a Vec4; a
  // rotation as quaternion x, y, z, w.
  ValueMode mode = ValueMode::Lerp;
  std::function<Vec4()> get;
  std::function<void(const Vec4&)> set;
  Vec4 rawEnd;   // as the game gave it
  Vec4 capture;  // the getter's value when the tween started (or From ran)
  Vec4 startValue;
  Vec4 endValue;
  int vibrato = 10;
  float elasticity = 1;

  // Text tweens.
  std::function<std::string()> getText;
  std::function<void(const std::string&)> setText;
  std::string rawEndText, capturedText, startText, endText, shown;
  int revealFrom = 0;   // visible characters shown at progress 0
  int revealTotal = 0;  // visible characters of the end text
  int lastRevealed = -1;
  bool richText = true;  // tags are kept whole and do not count as characters

  // Path tweens.
  std::function<Vec3()> getPoint;
  std::function<void(Vec3)> setPoint;
  std::vector<Vec3> rawPoints;
  std::vector<Vec3> scratchPoints;
  bool pathClosed = true;
  int pathResolution = 10;
  CatmullRomPath path;

  // Sequences.
  std::vector<SequenceEntry> entries;  // ordered by start, then by order of adding
  double lastAddedStart = 0;
  double playhead = -1;  // where the timeline stands within the loop; below 0 before its start

  bool IsLive() const { return state == State::Alive || state == State::Completing; }
  // Delay, then every loop; endless loops count as one.
  double FullLength() const { return delay + duration * (loops < 0 ? 1 : loops); }
};

}  // namespace Ember::TweenDetail
