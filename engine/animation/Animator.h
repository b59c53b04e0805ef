#pragma once
// The game's side of character and prop animation: named parameters and the state to play. There
// is no state machine: nothing in the game reads animation state back, so the animator keeps what
// the game asked for (parameters, the current state, speed) and a journal of every call with its
// frame number, which the renderer's animation player will read and which tests and headless
// reports read today. The journal keeps the latest kJournalLimit calls, so an animator fed every
// frame through a long run holds a bounded amount. Switch it with the component's enabled flag (a
// ragdoll takes the body over that way); a disabled animator still keeps what it is told.
//
// Parameters come into being when first set. Reading one that was never set gives false / 0 and
// logs nothing (games poll optional parameters). Setting a parameter under a different type than
// it has logs one warning and changes its type, since that is almost always a typo'd name.
//
// Content fields: state (played when the animator wakes; empty plays nothing), speed.
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"

namespace Ember {

template <typename T>
class FieldList;

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

struct AnimatorParameter {
  AnimatorParameterType type = AnimatorParameterType::Bool;
  bool boolValue = false;  // also a trigger's set flag
  int intValue = 0;
  float floatValue = 0;
};

// One call the game made: "SetBool", "SetInteger", "SetFloat", "SetTrigger", "ResetTrigger",
// "Play" (name is the state) or "SetSpeed" (name empty). value is the text of the value set:
// "true"/"false", "3", "0.5"; empty for triggers and Play.
struct AnimatorCall {
  long long frame = 0;
  std::string method;
  std::string name;
  std::string value;
  bool operator==(const AnimatorCall&) const = default;
};

class Animator : public Component {
  EMBER_COMPONENT(Animator)

 public:
  static void Fields(FieldList<Animator>& f);

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // Set and not yet reset or consumed.
  bool IsTriggerSet(std::string_view name) const;
  // Reads and clears a trigger, as a state machine takes one; true if it was set.
  bool ConsumeTrigger(std::string_view name);

  bool HasParameter(std::string_view name) const;
  const AnimatorParameter* FindParameter(std::string_view name) const;
  const std::map<std::string, AnimatorParameter, std::less<>>& Parameters() const { return parameters_; }

  // Starts a state from its beginning (the same state again restarts it).
  void Play(std::string_view stateName);
  const std::string& CurrentState() const { return state_; }
  // Frame of the last Play; -1 before any.
  long long StateStartFrame() const { return stateFrame_; }

  float Speed() const { return speed_; }
  void SetSpeed(float speed);

  static constexpr std::size_t kJournalLimit = 4096;
  // Oldest first.
  const std::deque<AnimatorCall>& Journal() const { return journal_; }
  // Calls of one method, optionally for one parameter or state name only.
  std::vector<AnimatorCall> Calls(std::string_view method, std::string_view name = {}) const;
  void ClearJournal() { journal_.clear(); }

  void Awake() override;

 private:
  AnimatorParameter& Parameter(std::string_view name, AnimatorParameterType type, std::string_view method);
  void Record(std::string_view method, std::string_view name, std::string value);

  std::map<std::string, AnimatorParameter, std::less<>> parameters_;
  std::deque<AnimatorCall> journal_;
  std::string authoredState_;
  std::string state_;
  long long stateFrame_ = -1;
  float speed_ = 1;
};

}  // namespace Ember
