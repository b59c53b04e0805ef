#pragma once
// Authored field groups the tween components share, listed in the order of their declaration.
#include "engine/content/ComponentRegistry.h"
#include "engine/tween/EaseCodec.h"

namespace Vesmark {

template <typename T>
void AddValueFields(Ember::FieldList<T>& f) {
  f.Add("valueIn", &T::valueIn);
  f.Add("valueOut", &T::valueOut);
}

template <typename T>
void AddTimeAndEaseFields(Ember::FieldList<T>& f) {
  f.Add("timeIn", &T::timeIn);
  f.Add("timeOut", &T::timeOut);
  f.Add("easeIn", &T::easeIn);
  f.Add("easeOut", &T::easeOut);
}

template <typename T>
void AddDelayFields(Ember::FieldList<T>& f) {
  f.Add("delayIn", &T::delayIn);
  f.Add("delayOut", &T::delayOut);
}

// Values, durations, eases and delays.
template <typename T>
void AddTweenFields(Ember::FieldList<T>& f) {
  AddValueFields(f);
  AddTimeAndEaseFields(f);
  AddDelayFields(f);
}

template <typename T>
void AddActivationFields(Ember::FieldList<T>& f) {
  f.Add("activeWhenIn", &T::activeWhenIn);
  f.Add("disactiveWhenOut", &T::disactiveWhenOut);
  f.Add("triggerOutWhenInComplete", &T::triggerOutWhenInComplete);
  f.Add("destroyWhenOut", &T::destroyWhenOut);
}

// activeWhenIn, disactiveWhenOut and destroyWhenOut, for the components without an Out trigger.
template <typename T>
void AddActivationFieldsWithoutTrigger(Ember::FieldList<T>& f) {
  f.Add("activeWhenIn", &T::activeWhenIn);
  f.Add("disactiveWhenOut", &T::disactiveWhenOut);
  f.Add("destroyWhenOut", &T::destroyWhenOut);
}

}  // namespace Vesmark
