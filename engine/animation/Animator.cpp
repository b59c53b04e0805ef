/*
 * Holds an animator's named parameters, current state name and speed, and journals the calls that
 * set them. Setters go through Parameter, which finds or makes the entry, then Record, which
 * stamps the frame; getters only look up and never create an entry. Setting a parameter does not
 * change the state; Play does that.
 */
#include "engine/animation/Animator.h"

#include <fmt/format.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"

namespace Ember {

namespace {

const char* ParameterTypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Int:
      return "integer";
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "bool";
}

}  // namespace

// The document's state lands in authoredState_, so that Awake can start it through Play, with a
// frame stamp and a journal entry; speed_ is bound directly and leaves no entry.
void Animator::Fields(FieldList<Animator>& f) {
  f.Add("state", &Animator::authoredState_);
  f.Add("speed", &Animator::speed_);
}

void Animator::Awake() {
  // A Play made before Awake wins, as state_ is then no longer empty.
  if (!authoredState_.empty() && state_.empty()) Play(authoredState_);
}

void Animator::Record(std::string_view method, std::string_view name, std::string value) {
  // The oldest entry makes room for the new one, so Calls sees at most the last kJournalLimit
  // calls.
  if (journal_.size() >= kJournalLimit) journal_.pop_front();
  journal_.push_back({GetEngine().GetTime().FrameCount(), std::string(method), std::string(name), std::move(value)});
}

AnimatorParameter& Animator::Parameter(std::string_view name, AnimatorParameterType type, std::string_view method) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) {
    it = parameters_.emplace(std::string(name), AnimatorParameter{}).first;
    it->second.type = type;
  } else if (it->second.type != type) {
    Log::Warningf("animator on \"{}\": {} on parameter \"{}\", which is a {}; it becomes a {}", GetGameObject().Path(),
                  method, name, ParameterTypeName(it->second.type), ParameterTypeName(type));
    // Drops the old type's value: after SetInteger("hp", 3), a SetBool on "hp" leaves no 3 for
    // GetInteger to find. The warning names the old type, so it has to come before this.
    it->second = AnimatorParameter{};
    it->second.type = type;
  }
  return it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
  Parameter(name, AnimatorParameterType::Bool, "SetBool").boolValue = value;
  Record("SetBool", name, value ? "true" : "false");
}

bool Animator::GetBool(std::string_view name) const {
  const AnimatorParameter* p = FindParameter(name);
  // The type is not checked: a set trigger also reads true here, since both use boolValue.
  return p && p->boolValue;
}

void Animator::SetInteger(std::string_view name, int value) {
  Parameter(name, AnimatorParameterType::Int, "SetInteger").intValue = value;
  Record("SetInteger", name, fmt::format("{}", value));
}

int Animator::GetInteger(std::string_view name) const {
  const AnimatorParameter* p = FindParameter(name);
  return p ? p->intValue : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
  Parameter(name, AnimatorParameterType::Float, "SetFloat").floatValue = value;
  // The journal text keeps six significant digits, so 0.1234567 is recorded as 0.123457; the
  // parameter keeps the float itself.
  Record("SetFloat", name, fmt::format("{:g}", value));
}

float Animator::GetFloat(std::string_view name) const {
  const AnimatorParameter* p = FindParameter(name);
  return p ? p->floatValue : 0;
}

void Animator::SetTrigger(std::string_view name) {
  Parameter(name, AnimatorParameterType::Trigger, "SetTrigger").boolValue = true;
  Record("SetTrigger", name, {});
}

void Animator::ResetTrigger(std::string_view name) {
  Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger").boolValue = false;
  Record("ResetTrigger", name, {});
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const AnimatorParameter* p = FindParameter(name);
  return p && p->type == AnimatorParameterType::Trigger && p->boolValue;
}

bool Animator::ConsumeTrigger(std::string_view name) {
  auto it = parameters_.find(name);
  if (it == parameters_.end() || it->second.type != AnimatorParameterType::Trigger || !it->second.boolValue)
    return false;
  // Clearing it here means that one SetTrigger, or several in a row, yields true once; consuming
  // leaves no journal entry.
  it->second.boolValue = false;
  return true;
}

bool Animator::HasParameter(std::string_view name) const { return parameters_.find(name) != parameters_.end(); }

const AnimatorParameter* Animator::FindParameter(std::string_view name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? nullptr : &it->second;
}

void Animator::Play(std::string_view stateName) {
  state_ = std::string(stateName);
  // Playing the current state again restamps the frame, as the names are not compared.
  stateFrame_ = GetEngine().GetTime().FrameCount();
  Record("Play", stateName, {});
}

void Animator::SetSpeed(float speed) {
  speed_ = speed;
  Record("SetSpeed", {}, fmt::format("{:g}", speed));
}

std::vector<AnimatorCall> Animator::Calls(std::string_view method, std::string_view name) const {
  std::vector<AnimatorCall> out;
  // An empty name matches every entry of the method; the copies come out oldest first.
  for (const AnimatorCall& c : journal_)
    if (c.method == method && (name.empty() || c.name == name)) out.push_back(c);
  return out;
}

}  // namespace Ember
