#pragma once
// An engine whose objects carry every target the tween components look for, and a probe that
// drives any of the components through the same few operations.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>

#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/device/PostProcessVolume.h"
#include "game/foundation/tween/Tweenable.h"
#include "tests/support/EngineFixture.h"

namespace Vesmark::Testing {

using Ember::Testing::kFrame;

// What a table row can do with its component, whatever its type.
struct TweenProbe {
  std::function<void(bool)> setState;
  std::function<bool()> state;
  std::function<bool()> animating;
  std::function<void(bool)> forceSetState;
  std::function<void(bool)> setActiveWhenIn;     // none: the component has no such field
  std::function<void(bool)> setIgnoreTimeScale;  // none: its time mode is fixed
  std::function<void()> setStartIn;
  int inCompletions = 0;
  int outCompletions = 0;
};

template <typename T>
void BindProbe(T& c, TweenProbe& p, bool hasActiveWhenIn, bool hasTimeSwitch) {
  p.setState = [&c](bool in) { c.State(in); };
  p.state = [&c] { return c.State(); };
  p.animating = [&c] { return c.IsAnimating(); };
  p.forceSetState = [&c](bool in) { c.ForceSetState(in); };
  if (hasActiveWhenIn) p.setActiveWhenIn = [&c](bool on) { c.activeWhenIn = on; };
  if (hasTimeSwitch) p.setIgnoreTimeScale = [&c](bool on) { c.ignoreTimeScale = on; };
  p.setStartIn = [] {};  // a component without a start state
  if constexpr (requires { c.startState; }) {
    p.setStartIn = [&c] {
      if constexpr (std::is_same_v<decltype(c.startState), bool>)
        c.startState = true;
      else
        c.startState = Tweenable::StartStateType::In;
    };
  }
  c.onInComplete.AddListener([&p] { ++p.inCompletions; });
  c.onOutComplete.AddListener([&p] { ++p.outCompletions; });
}

class TweenComponentFixture : public Ember::Testing::EngineFixture {
 protected:
  Ember::TweenManager& tweens = engine.GetModule<Ember::TweenManager>();

  // An object with every target component; `active` false makes it inactive before anything wakes.
  Ember::GameObject* MakeObject(const std::string& name, bool active = true) {
    Ember::GameObject* o = engine.CreateObject(name);
    if (!active) o->SetActive(false);
    o->AddComponent<Ember::RectTransform>();
    o->AddComponent<Ember::CanvasGroup>();
    o->AddComponent<Ember::Light>();
    o->AddComponent<Ember::AudioSource>();
    o->AddComponent<Ember::ParticleSystem>();
    o->AddComponent<Ember::MeshRenderer>();
    o->AddComponent<Ember::Outline>();
    o->AddComponent<PostProcessVolume>();
    return o;
  }
};

}  // namespace Vesmark::Testing
